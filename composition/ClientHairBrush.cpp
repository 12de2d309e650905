/*
 * Draws the client-hair layer's fills over the photo view and turns mouse drags into brush
 * strokes. The view callback gives the photo's offset and scale, which place the fills on screen
 * and turn mouse positions into photo pixels. Each fill's picture is built once and cached by
 * patch pointer until SetLayer drops fills the layer no longer has. While the brush is on, a press
 * starts m_drawing, moves extend it, and the release hands the finished stroke to the done
 * callback.
 */
#include "ClientHairBrush.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <cmath>

ClientHairBrush::ClientHairBrush(QWidget *clientArea, ViewOf view, StrokeDone done)
    : QWidget(clientArea), m_view(std::move(view)), m_done(std::move(done))
{
    setObjectName(QStringLiteral("ClientHairBrush"));
    // Starts letting the mouse through; SetBrushOn takes the mouse only while the brush is on.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setMouseTracking(true);
    setGeometry(clientArea->rect());
    // Follows the client area's size.
    clientArea->installEventFilter(this);
    hide();
}

bool ClientHairBrush::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps this widget covering the client area, its parent, whenever that area resizes.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent *>(event)->size()));
    return QWidget::eventFilter(watched, event);
}

void ClientHairBrush::SetLayer(const ClientHairLayer &layer)
{
    m_layer = layer;
    // Only cached pictures of fills still in the new layer are kept, so the cache holds no picture
    // for a fill the layer no longer has.
    QHash<const InpaintPatch *, QImage> kept;
    for (const ClientHairLayer::PatchPtr &p : m_layer.Patches())
        if (p && m_images.contains(p.get()))
            kept.insert(p.get(), m_images.value(p.get()));
    m_images.swap(kept);
    // Shown while the brush is on or while there is a fill to paint.
    setVisible(m_on || !m_layer.IsEmpty());
    update();
}

void ClientHairBrush::SetBrushOn(bool on)
{
    m_on = on;
    // Switching the brush on or off drops any stroke half drawn.
    m_drawing = {};
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    setVisible(m_on || !m_layer.IsEmpty());
    update();
}

void ClientHairBrush::SetRadius(int radius)
{
    m_radius = std::clamp(radius, kMinRadius, kMaxRadius);
    update();
}

StrokePoint ClientHairBrush::toPhoto(const QPointF &at) const
{
    const RenderView v = m_view();
    // Screen to photo: with left 100 and scale 2, screen x 40 gives photo x 100 + 40 / 2 = 120.
    return {v.left + at.x() / v.scale, v.top + at.y() / v.scale};
}

const QImage &ClientHairBrush::imageOf(const InpaintPatch &patch)
{
    auto found = m_images.find(&patch);
    if (found != m_images.end())
        return *found;
    // The fill's pixels are read as three bytes per pixel in B, G, R order; they are opaque where
    // the cover byte is nonzero and fully transparent elsewhere.
    QImage image(patch.box.width, patch.box.height, QImage::Format_ARGB32);
    for (int y = 0; y < patch.box.height; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        const std::uint8_t *src = patch.pixels.scanLine(y);
        const std::uint8_t *cover = patch.cover.data() + std::size_t(y) * std::size_t(patch.box.width);
        for (int x = 0; x < patch.box.width; ++x)
            dst[x] = cover[x] ? qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]) : 0;
    }
    return *m_images.insert(&patch, image);
}

void ClientHairBrush::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const RenderView v = m_view();
    // A scale that is zero, negative or NaN places nothing, so nothing is drawn.
    if (!(v.scale > 0))
        return;
    // Nearest pixels, as the photo view draws the photo.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Strokes and Patches are indexed together: the stroke at i is the one whose fill is at i.
    for (std::size_t i = 0; i < m_layer.Patches().size(); ++i) {
        const ClientHairLayer::PatchPtr &p = m_layer.Patches()[i];
        // A stroke carried onto a new hair lies behind that hair, which the
        // overlay draws above this layer; beside it her own hair shows.
        if (!p || m_layer.Strokes()[i].underHairOnly)
            continue;
        // Photo to screen, the inverse of toPhoto; fills wholly off the widget are skipped.
        const QRectF target((p->box.left - v.left) * v.scale, (p->box.top - v.top) * v.scale,
                            p->box.width * v.scale, p->box.height * v.scale);
        if (target.intersects(rect()))
            painter.drawImage(target, imageOf(*p));
    }
    if (!m_on)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_drawing.points.empty()) {
        // The stroke so far, as a broad translucent line.
        QPainterPath path;
        for (std::size_t i = 0; i < m_drawing.points.size(); ++i) {
            const QPointF at((m_drawing.points[i].x - v.left) * v.scale,
                             (m_drawing.points[i].y - v.top) * v.scale);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        // A single point makes a path with no length; a tiny segment lets the round cap draw a dot
        // the width of the brush.
        if (m_drawing.points.size() == 1)
            path.lineTo(path.currentPosition() + QPointF(0.01, 0));
        // The stroke's radius is in photo pixels, so the diameter is scaled back to screen pixels
        // for the pen.
        painter.setPen(
            QPen(m_strokeColour, 2 * m_drawing.radius * v.scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    // A negative x marks the mouse as outside the widget (set at start and by leaveEvent), so no
    // outline is drawn.
    if (m_mouse.x() >= 0) {
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Light ring inside, dark ring outside, so the outline shows over both dark and light
        // hair; m_radius is in screen pixels, the same width the stroke is drawn at.
        painter.drawEllipse(m_mouse, m_radius, m_radius);
        painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
        painter.drawEllipse(m_mouse, m_radius + 1.5, m_radius + 1.5);
    }
}

void ClientHairBrush::mousePressEvent(QMouseEvent *event)
{
    if (!m_on || event->button() != Qt::LeftButton)
        return;
    const RenderView v = m_view();
    if (!(v.scale > 0))
        return;
    // The radius is stored in photo pixels: a 16-pixel brush at scale 2 makes an 8-pixel stroke.
    // The keep-hair-out choice is fixed for the stroke when it starts.
    m_drawing = BrushStroke{{toPhoto(event->position())}, m_radius / v.scale, m_keepHairOut};
    update();
}

void ClientHairBrush::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse = event->position();
    // A move extends the stroke only while the left button is held; otherwise only the outline
    // follows the mouse.
    if (m_on && !m_drawing.points.empty() && (event->buttons() & Qt::LeftButton)) {
        const StrokePoint p = toPhoto(event->position());
        const StrokePoint &last = m_drawing.points.back();
        // Points closer than a quarter of the radius add nothing to the cover.
        if (std::hypot(p.x - last.x, p.y - last.y) >= m_drawing.radius / 4)
            m_drawing.points.push_back(p);
    }
    update();
}

void ClientHairBrush::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_on || event->button() != Qt::LeftButton || m_drawing.points.empty())
        return;
    const StrokePoint p = toPhoto(event->position());
    const StrokePoint &last = m_drawing.points.back();
    // The release point is added unless it repeats the last one, even when it is nearer than a
    // quarter of the radius.
    if (p.x != last.x || p.y != last.y)
        m_drawing.points.push_back(p);
    // m_drawing is reset after the move so it is empty, not left moved-from, while the callback
    // runs.
    const BrushStroke stroke = std::move(m_drawing);
    m_drawing = {};
    if (m_done)
        m_done(stroke);
    update();
}

void ClientHairBrush::leaveEvent(QEvent *)
{
    // Hides the brush outline until the mouse comes back.
    m_mouse = QPointF(-1, -1);
    update();
}
