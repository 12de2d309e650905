#include "TImageView.h"

#include "BackgroundDecode.h"
#include "ImageCursors.h"
#include "StandInPicture.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Scroll-bar arrows move one pixel, the page area ten.
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
// Repeat rate of the scroll while a freehand lasso leaves the picture.
constexpr int kAutoScrollMs = 40;

QColor inverse(const QColor &c)
{
    // Flips each RGB channel: a background of (0, 128, 255) gives (255, 127, 0). QColor(QRgb)
    // ignores alpha, so the cleared top byte adds no transparency.
    return QColor(QRgb(~c.rgb() & 0x00FFFFFFu));
}
} // namespace

TImageView::TImageView(QWidget *parent) : TViewBase(parent)
{
    // The picture lives in a child widget so the border and the scroll bars sit around it; its
    // paint and mouse events come to eventFilter.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ImageViewClient"));
    // No clearing before paint is needed, since each paint covers the client with the frame.
    m_client->setAttribute(Qt::WA_OpaquePaintEvent);
    m_client->setMouseTracking(true); // the rubber line follows a free pointer
    m_client->installEventFilter(this);

    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->hide();
        bar->setSingleStep(kLineStep);
        // Page clicks are rewritten in onScrollAction to move kPageStep pixels.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { onScrollAction(bar, action); });
    }
    connect(m_hBar, &QAbstractSlider::valueChanged, this, [this](int v) {
        // While syncScrollBars sets ranges and values, the intermediate values a range change
        // clamps to must not move the view.
        if (!m_syncingBars)
            SetViewX(v);
    });
    connect(m_vBar, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (!m_syncingBars)
            SetViewY(v);
    });

    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(kAnimationMs);
    connect(m_animationTimer, &QTimer::timeout, this, &TImageView::animate);
    // Started here and never stopped; animate() skips ticks during a mouse operation and repaints
    // only while an outline is shown.
    m_animationTimer->start();

    m_autoScrollTimer = new QTimer(this);
    m_autoScrollTimer->setInterval(kAutoScrollMs);
    connect(m_autoScrollTimer, &QTimer::timeout, this, &TImageView::autoScrollStep);

    // A new view shows a blank picture of its own size.
    m_bitmap.reset(width(), height());
    const QColor bg = Background();
    // Filled with the background colour, so the blank picture looks like empty view.
    m_bitmap.fill(std::uint8_t(bg.red()), std::uint8_t(bg.green()), std::uint8_t(bg.blue()));

    SetCursorId(kDefaultCursorId);
    relayout();
}

TImageView::~TImageView()
{
    // Removing the finish callback here keeps the decode from posting back to a destroyed view.
    dropDecode();
}

void TImageView::SetBitmap(Picture24 picture)
{
    dropDecode();
    m_standIn = Picture24();
    m_decodeFailure.clear();
    m_bitmap = std::move(picture);
    Refresh();
}

void TImageView::SetPictureDecoding(Picture24 standIn, int width, int height,
                                    std::shared_ptr<BackgroundDecode> decode)
{
    dropDecode();
    // The bitmap stays empty while decoding; relayout takes m_decodeWidth and m_decodeHeight while
    // m_decode is set, so the layout has the full picture's size from the start.
    m_bitmap = Picture24();
    m_decodeFailure.clear();
    m_standIn = std::move(standIn);
    m_decodeWidth = width;
    m_decodeHeight = height;
    m_decode = std::move(decode);
    Refresh();
    // The raw pointer identifies this decode later: a timer or finish call that arrives after
    // another picture replaced m_decode sees a different pointer and does nothing.
    BackgroundDecode *pending = m_decode.get();
    // The whole decode waits until the stand-in is on screen (or a moment
    // at most, for a view that is never painted): on two cores it would
    // otherwise slow the very picture that is to be seen first.
    if (!isVisible())
        pending->Start();
    else
        QTimer::singleShot(kDecodeStartLatestMs, this, [this, pending] { startDecode(pending); });
    // Posted to this view's thread; a view that stops waiting removes the
    // call first, and a post to a view gone meanwhile is dropped by Qt.
    m_decodeCall = pending->AddOnFinished([this, pending] {
        QMetaObject::invokeMethod(
            this,
            [this, pending] {
                // Only the decode still current settles; a finish of one already dropped is
                // ignored.
                if (m_decode.get() == pending)
                    settle();
            },
            Qt::QueuedConnection);
    });
}

void TImageView::dropDecode() const
{
    // A zero m_decodeCall means no callback was registered.
    if (m_decode && m_decodeCall)
        m_decode->RemoveOnFinished(m_decodeCall);
    m_decodeCall = 0;
    m_decode.reset();
}

void TImageView::takeDecoded() const
{
    // The local copy keeps the decode alive through Take after dropDecode resets m_decode.
    const std::shared_ptr<BackgroundDecode> decode = m_decode;
    Picture24 picture;
    const ImageStatus status = decode->Take(picture);
    dropDecode();
    auto *self = const_cast<TImageView *>(this);
    // A picture that fails only at full size (memory, data damaged past
    // what the stand-in needed) keeps the stand-in, enlarged when memory
    // allows, so whoever asked gets a picture of the size laid out; the
    // owner hears that it is not the file's picture and ends its use.
    if (!status) {
        // A failure without a message is reported as kCorrupt.
        m_decodeFailure = status.message.empty() ? ImageMessages::kCorrupt : status.message;
        try {
            picture = StandInPicture::Enlarged(m_standIn, m_decodeWidth, m_decodeHeight);
        } catch (const std::bad_alloc &) {
            picture = m_standIn;
        }
        const QString why = QString::fromStdString(m_decodeFailure);
        // Queued, so receivers run after this call returns and not in the middle of whatever asked
        // for the pixels.
        QMetaObject::invokeMethod(
            self, [self, why] { emit self->PictureLost(why); }, Qt::QueuedConnection);
    }
    const bool sameSize = picture.width() == m_decodeWidth && picture.height() == m_decodeHeight;
    m_bitmap = std::move(picture);
    m_standIn = Picture24();
    // Same size: the layout stands, only the frame is drawn again.
    if (sameSize)
        self->invalidateFrame();
    else
        self->Refresh();
}

void TImageView::Refresh()
{
    // The drawn preview was made for the old layout, so a full refresh drops it.
    m_preview.reset(0, 0);
    relayout();
    invalidateFrame();
}

void TImageView::ExchangeDrawnPreview(Picture24 &part)
{
    // The swap hands the caller the previous buffer; the preview is used only while the source and
    // drawn rectangles stored here still match the layout, as buildFrame checks.
    m_preview.swap(part);
    m_previewSource = m_layout.sourceRect();
    m_previewDrawn = m_layout.drawnRect();
    invalidateFrame();
}

void TImageView::RefreshPictureRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Settling first puts the full picture in m_bitmap before its pixels are copied.
    settle();
    // The fast path copies pixels straight into the frame only at 1:1: a valid frame, no preview,
    // zoom 100 and a layout sized for the current bitmap; anything else rebuilds the whole frame
    // on the next paint.
    if (!m_frameValid || m_frame.isNull() || !m_preview.isNull() || m_zoom != 100 ||
        m_layout.bitmapWidth() != m_bitmap.width() || m_layout.bitmapHeight() != m_bitmap.height()) {
        invalidateFrame();
        return;
    }
    const ViewRect drawn = m_layout.drawnRect();
    // Intersects the request with the picture and with the part on screen. Example: a request for
    // x 10 to 60 with the drawn part starting at picture x 20 and 30 wide gives left 20, right 50.
    const int left = std::max({x, 0, ClientToPictureX(drawn.x)});
    const int top = std::max({y, 0, ClientToPictureY(drawn.y)});
    const int right = std::min({x + width, m_bitmap.width(), ClientToPictureX(drawn.x) + drawn.width});
    const int bottom = std::min({y + height, m_bitmap.height(), ClientToPictureY(drawn.y) + drawn.height});
    if (right <= left || bottom <= top)
        return;
    const int cx = PictureToClientX(left);
    const int cy = PictureToClientY(top);
    for (int py = top; py < bottom; ++py) {
        const int fy = cy + (py - top);
        if (fy < 0 || fy >= m_frame.height())
            continue;
        const std::uint8_t *src = std::as_const(m_bitmap).scanLine(py) + 3 * left;
        // The frame is RGB32 and the bitmap stores B, G, R, hence src[2] first in qRgb.
        auto *dst = reinterpret_cast<QRgb *>(m_frame.scanLine(fy));
        for (int px = left; px < right; ++px, src += 3) {
            const int fx = cx + (px - left);
            if (fx >= 0 && fx < m_frame.width())
                dst[fx] = qRgb(src[2], src[1], src[0]);
        }
    }
    // Only the changed client rectangle is repainted, from the frame patched above.
    m_client->update(QRect(cx, cy, right - left, bottom - top));
}

void TImageView::SetZoom(int z)
{
    z = std::min(z, ViewLayout::kMaxZoom);
    // Zoom is capped at kMaxZoom; zero, negative or unchanged values do nothing.
    if (z <= 0 || z == m_zoom)
        return;
    m_zoom = z;
    relayout();
    invalidateFrame();
    // OnViewChange(1) reports a zoom change and OnViewChange(0) a change of offsets, as relayout
    // also emits them.
    emit OnViewChange(1);
}

void TImageView::SetViewX(int x)
{
    if (x == ViewX())
        return;
    applyView(x, ViewY());
}

void TImageView::SetViewY(int y)
{
    if (y == ViewY())
        return;
    applyView(ViewX(), y);
}

void TImageView::SetViewXY(int x, int y)
{
    if (x == ViewX() && y == ViewY())
        return;
    applyView(x, y);
}

bool TImageView::applyView(int x, int y)
{
    const int cx = m_layout.clampViewX(x);
    const int cy = m_layout.clampViewY(y);
    // A request that clamps back to the current offsets (panning a picture
    // that fits) changes nothing, so it neither repaints nor notifies.
    if (cx == ViewX() && cy == ViewY())
        return false;
    m_layout.setView(cx, cy);
    syncScrollBars();
    invalidateFrame();
    emit OnViewChange(0);
    return true;
}

void TImageView::SetCenter(bool center)
{
    if (center == m_center)
        return;
    m_center = center;
    // Centring, bars and auto fit change the layout; the background style below changes only the
    // frame.
    relayout();
}

void TImageView::SetScrollBars(TScrollBars bars)
{
    if (bars == m_scrollBars)
        return;
    m_scrollBars = bars;
    relayout();
}

void TImageView::SetAutoFit(bool autoFit)
{
    if (autoFit == m_autoFit)
        return;
    m_autoFit = autoFit;
    relayout();
}

void TImageView::SetBackgroundStyle(TBackgroundStyle style)
{
    if (style == m_backgroundStyle)
        return;
    m_backgroundStyle = style;
    invalidateFrame();
}

void TImageView::RemoveSelection()
{
    m_selection.clear();
    // With no lasso left, auto-scroll has nothing to drag.
    m_autoScrollTimer->stop();
    m_client->update();
}

void TImageView::SetSelectionShown(bool shown)
{
    if (shown == m_selectionShown)
        return;
    m_selectionShown = shown;
    m_client->update();
}

void TImageView::SetCursorId(int id)
{
    m_cursorId = id;
    m_client->setCursor(ImageCursors::cursor(id));
}

void TImageView::resizeEvent(QResizeEvent *event)
{
    TViewBase::resizeEvent(event);
    relayout();
}

void TImageView::backgroundChanged()
{
    TViewBase::backgroundChanged();
    invalidateFrame();
}

int TImageView::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_hBar);
}

void TImageView::relayout()
{
    // A call made while a layout runs is ignored, so the steps below are never nested.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const int oldX = ViewX();
    const int oldY = ViewY();
    const int w = m_decode ? m_decodeWidth : m_bitmap.width();
    const int h = m_decode ? m_decodeHeight : m_bitmap.height();

    bool zoomChanged = false;
    // With auto fit, the fitted zoom replaces m_zoom on each layout, and OnViewChange(1) is
    // emitted even when the value is the same.
    if (m_autoFit && w > 0 && h > 0) {
        const int fit = ViewLayout::autoFitZoom(w, h, width(), height());
        if (fit > 0) {
            m_zoom = fit;
            zoomChanged = true;
        }
    }

    // The selection is cleared only when the picture's size changes.
    if (w != m_seenWidth || h != m_seenHeight) {
        m_seenWidth = w;
        m_seenHeight = h;
        // Points of another picture would select the wrong pixels.
        if (!m_selection.isEmpty() || m_selection.inProgress())
            RemoveSelection();
    }

    m_layout.setBitmapSize(w, h);
    m_layout.setZoom(m_zoom);
    m_layout.setCenter(m_center);
    m_layout.setOuterSize(width(), height());

    // Start without bars and add the ones the picture needs; a bar only ever
    // takes room, so the loop settles after at most two additions.
    const bool manageH = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    const bool manageV = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const int inner = 2 * kBorderWidth;
    const int extent = scrollBarExtent();
    bool hShown = false;
    bool vShown = false;
    // Example: a tall picture first wants only the vertical bar; that bar narrows the client,
    // which may now need the horizontal bar too, added on the next pass, and the pass after
    // confirms. Four passes bound the loop.
    for (int pass = 0; pass < 4; ++pass) {
        m_layout.setClientSize(std::max(0, width() - inner - (vShown ? extent : 0)),
                               std::max(0, height() - inner - (hShown ? extent : 0)));
        // Offsets are reclamped each pass because the client size changes how far the view may
        // scroll.
        m_layout.setView(m_layout.clampViewX(oldX), m_layout.clampViewY(oldY));
        const bool wantH = manageH && m_layout.horizontalScrollBar().visible;
        const bool wantV = manageV && m_layout.verticalScrollBar().visible;
        if (wantH == hShown && wantV == vShown)
            break;
        hShown = hShown || wantH;
        vShown = vShown || wantV;
    }
    m_hBarShown = hShown;
    m_vBarShown = vShown;
    placeChildren();
    syncScrollBars();
    invalidateFrame();
    // The flag is cleared before the signals, so their receivers may lay out again.
    m_inLayout = false;

    if (zoomChanged)
        emit OnViewChange(1);
    if (ViewX() != oldX || ViewY() != oldY)
        emit OnViewChange(0);
}

void TImageView::placeChildren()
{
    const int cw = m_layout.clientWidth();
    const int ch = m_layout.clientHeight();
    const int extent = scrollBarExtent();
    // The bars are placed beside the client even while hidden, ready to show.
    m_client->setGeometry(kBorderWidth, kBorderWidth, cw, ch);
    m_hBar->setGeometry(kBorderWidth, kBorderWidth + ch, cw, extent);
    m_vBar->setGeometry(kBorderWidth + cw, kBorderWidth, extent, ch);
    m_hBar->setVisible(m_hBarShown);
    m_vBar->setVisible(m_vBarShown);
}

void TImageView::syncScrollBars()
{
    m_syncingBars = true;
    const ViewScrollBar hs = m_layout.horizontalScrollBar();
    m_hBar->setRange(0, hs.maximum);
    // A page step of at least one, even for an empty client.
    m_hBar->setPageStep(std::max(1, hs.page));
    m_hBar->setValue(hs.position);
    const ViewScrollBar vs = m_layout.verticalScrollBar();
    m_vBar->setRange(0, vs.maximum);
    m_vBar->setPageStep(std::max(1, vs.page));
    m_vBar->setValue(vs.position);
    m_syncingBars = false;
}

// actionTriggered comes before the slider's new position is applied, so setSliderPosition here
// replaces the page move; valueChanged then moves the view through SetViewX.
void TImageView::onScrollAction(QScrollBar *bar, int action)
{
    // The page step sizes the thumb to the client; a page click still moves
    // only ten pixels.
    if (action == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(bar->value() + kPageStep);
    else if (action == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(bar->value() - kPageStep);
}

void TImageView::invalidateFrame()
{
    m_frameValid = false;
    m_client->update();
}

// ---------------------------------------------------------------- painting

void TImageView::paintBackground(QImage &frame) const
{
    QPainter p(&frame);
    const QColor bg = Background();
    const QColor inv = inverse(bg);
    const QRect all(0, 0, frame.width(), frame.height());
    // White first, then the pattern in the background colour, so hatched styles show background
    // lines on white.
    auto hatch = [&](Qt::BrushStyle style) {
        p.fillRect(all, Qt::white);
        p.fillRect(all, QBrush(bg, style));
    };
    switch (m_backgroundStyle) {
    case bsSolid:
        p.fillRect(all, bg);
        break;
    case bsHorizontal:
        hatch(Qt::HorPattern);
        break;
    case bsVertical:
        hatch(Qt::VerPattern);
        break;
    case bsFDiagonal:
        hatch(Qt::FDiagPattern);
        break;
    case bsBDiagonal:
        hatch(Qt::BDiagPattern);
        break;
    case bsCross:
        hatch(Qt::CrossPattern);
        break;
    case bsDiagCross:
        hatch(Qt::DiagCrossPattern);
        break;
    case bsChessboard: {
        constexpr int kSquare = 16;
        // 16-pixel squares alternate background and inverse; the last row and column are cut by
        // the frame's edge.
        for (int row = 0; row * kSquare < frame.height(); ++row)
            for (int col = 0; col * kSquare < frame.width(); ++col)
                p.fillRect(col * kSquare, row * kSquare, kSquare, kSquare, ((row + col) % 2 == 0) ? bg : inv);
        break;
    }
    case bsDiagonals:
        p.fillRect(all, bg);
        p.setPen(QPen(inv, 1));
        // Two inverse lines from corner to corner over the solid background.
        p.drawLine(0, 0, frame.width() - 1, frame.height() - 1);
        p.drawLine(frame.width() - 1, 0, 0, frame.height() - 1);
        break;
    }
}

void TImageView::buildFrame()
{
    const int cw = m_layout.clientWidth();
    const int ch = m_layout.clientHeight();
    // Marked valid before the early returns, so an empty client is not rebuilt on every paint.
    m_frameValid = true;
    if (cw <= 0 || ch <= 0) {
        m_frame = QImage();
        return;
    }
    // The frame is reallocated only when the client's size changes.
    if (m_frame.width() != cw || m_frame.height() != ch)
        m_frame = QImage(cw, ch, QImage::Format_RGB32);
    paintBackground(m_frame);
    // With neither a bitmap nor a decode, only the background is shown.
    if (m_bitmap.isNull() && !m_decode)
        return;
    const ViewRect drawn = m_layout.drawnRect();
    if (m_layout.sourceRect().isEmpty() || drawn.isEmpty())
        return;
    // Only the visible part is resampled, so large photos pan and zoom at
    // the cost of the window's size, not the picture's.
    // Kept between frames: a fresh block of this size would be mapped and
    // faulted in page by page on every repaint.
    if (m_part.width() != drawn.width || m_part.height() != drawn.height)
        m_part = QImage(drawn.width, drawn.height, QImage::Format_BGR888);
    QImage &part = m_part;
    // A preview is used only when it was made for exactly this source and drawn rectangle; rows
    // are copied one by one because the two images' strides may differ.
    if (!m_preview.isNull() && m_previewDrawn == drawn && m_previewSource == m_layout.sourceRect() &&
        m_preview.width() == drawn.width && m_preview.height() == drawn.height) {
        for (int y = 0; y < drawn.height; ++y)
            std::memcpy(part.scanLine(y), m_preview.scanLine(y), std::size_t(drawn.width) * 3);
    } else if (m_decode) {
        StandInPicture::Render(m_layout, m_standIn, part.bits(), int(part.bytesPerLine()));
    } else {
        // A preview that no longer matches is dropped before the bitmap is resampled.
        m_preview.reset(0, 0);
        m_layout.renderDrawn(m_bitmap, part.bits(), int(part.bytesPerLine()));
    }
    QPainter p(&m_frame);
    p.drawImage(drawn.x, drawn.y, part);
}

void TImageView::paintOutline(QPainter &painter) const
{
    // An outline needs at least two points.
    if (!m_selectionShown || m_selection.count() < 2)
        return;
    std::vector<ViewPoint> client;
    client.reserve(m_selection.count());
    for (const ViewPoint &p : m_selection.points())
        client.push_back({PictureToClientX(p.x), PictureToClientY(p.y)});
    const std::vector<OutlinePixel> pixels =
        PolygonSelection::outlinePixels(client, !m_selection.inProgress(), m_animationPhase);
    const QRect area = m_client->rect();
    // Pixels are grouped by colour, so two drawPoints calls replace one per pixel, and pixels
    // outside the client are dropped.
    QList<QPoint> black, white;
    for (const OutlinePixel &px : pixels) {
        if (!area.contains(px.x, px.y))
            continue;
        (px.white ? white : black).append(QPoint(px.x, px.y));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPoints(black.constData(), int(black.size()));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPoints(white.constData(), int(white.size()));
}

ViewPoint TImageView::constrainedToLast(ViewPoint pointer) const
{
    if (m_selection.isEmpty())
        return pointer;
    const ViewPoint last = m_selection.points().back();
    // constrain works in client coordinates, so the last picture point is converted first.
    return PolygonSelection::constrain({PictureToClientX(last.x), PictureToClientY(last.y)}, pointer);
}

void TImageView::paintRubberLine(QPainter &painter) const
{
    if (!m_pointerKnown || m_selection.isEmpty())
        return;
    const ViewPoint last = m_selection.points().back();
    ViewPoint to{m_pointer.x(), m_pointer.y()};
    // Ctrl constrains the rubber line the same way it constrains a Ctrl click.
    if (m_pointerModifiers & Qt::ControlModifier)
        to = constrainedToLast(to);
    painter.save();
    // Inverting what lies below keeps the line visible on any picture, and a
    // full repaint of the frame removes it again.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(PictureToClientX(last.x), PictureToClientY(last.y), to.x, to.y);
    painter.restore();
}

void TImageView::paintClient(QPaintEvent *)
{
    if (!m_frameValid)
        buildFrame();
    QPainter painter(m_client);
    if (!m_frame.isNull())
        painter.drawImage(0, 0, m_frame);
    paintOutline(painter);
    if (m_selection.inProgress() && (m_mouseInteract & miSelectPolygon))
        paintRubberLine(painter);
    // Once this paint has reached the screen (the next turn of the event
    // loop), the whole decode may have the cores.
    if (m_decode && !m_decode->Started()) {
        BackgroundDecode *pending = m_decode.get();
        // A zero timer fires after this paint; startDecode checks that the decode is still
        // current.
        QTimer::singleShot(0, this, [this, pending] { startDecode(pending); });
    }
}

bool TImageView::WholeDecodeStarted() const
{
    return m_decode && m_decode->Started();
}

void TImageView::startDecode(BackgroundDecode *pending)
{
    if (m_decode.get() == pending)
        pending->Start();
}

// ------------------------------------------------------------------- mouse

bool TImageView::eventFilter(QObject *watched, QEvent *event)
{
    // Only the client's events are handled here; returning true stops the client's own handling.
    if (watched != m_client)
        return TViewBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintClient(static_cast<QPaintEvent *>(event));
        return true;
    case QEvent::MouseButtonPress:
        clientMousePress(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        clientMouseMove(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        clientMouseRelease(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        clientDoubleClick(static_cast<QMouseEvent *>(event));
        return true;
    default:
        return TViewBase::eventFilter(watched, event);
    }
}

ViewPoint TImageView::clampToDrawn(QPoint p) const
{
    const ViewRect r = m_layout.drawnRect();
    // Clamps into the drawn rectangle: drawn at x 10 and 100 wide keeps x within 10 to 109; a zero
    // width pins x to 10.
    return {std::clamp(p.x(), r.x, r.x + std::max(0, r.width - 1)),
            std::clamp(p.y(), r.y, r.y + std::max(0, r.height - 1))};
}

bool TImageView::pointerOutsideDrawn(int &outX, int &outY) const
{
    const ViewRect r = m_layout.drawnRect();
    const int x = m_pointer.x();
    const int y = m_pointer.y();
    // Signed distance past the drawn edge: with the drawn part at x 10 to 109, a pointer at 115
    // gives 6, at 4 gives -6, inside gives 0.
    outX = x < r.x ? x - r.x : (x > r.x + r.width - 1 ? x - (r.x + r.width - 1) : 0);
    outY = y < r.y ? y - r.y : (y > r.y + r.height - 1 ? y - (r.y + r.height - 1) : 0);
    return outX != 0 || outY != 0;
}

void TImageView::autoScrollStep()
{
    // The timer stops when the button is released, the pointer is back over the picture, or
    // applyView can move no further at an edge.
    int dx = 0, dy = 0;
    // One step per tick instead of a loop, so that the user can still move
    // the pointer back in and stop the scroll.
    if (!m_mouseOperation || !pointerOutsideDrawn(dx, dy) || !applyView(ViewX() + dx, ViewY() + dy))
        m_autoScrollTimer->stop();
}

void TImageView::clientMousePress(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_mouseOperation = true;
    // A press beside a smaller centred picture is moved onto its edge.
    m_pressPoint = clampToDrawn(pos);
    // Panning sets the offset to press offset + press point - pointer: pressed at x 100 with
    // offset 0 and moved to 60 gives offset 40.
    m_pressViewX = ViewX();
    m_pressViewY = ViewY();
    m_pointer = pos;
    m_pointerKnown = true;
    m_pointerModifiers = event->modifiers();

    if ((m_mouseInteract & miSelectPolygon) && event->button() == Qt::LeftButton) {
        // A press after a finished selection starts a new one.
        if (!m_selection.inProgress())
            RemoveSelection();
        ViewPoint p = m_pressPoint;
        if ((event->modifiers() & Qt::ControlModifier) && !m_selection.isEmpty())
            p = constrainedToLast(p);
        m_selection.addPoint({ClientToPictureX(p.x), ClientToPictureY(p.y)});
        m_selection.setInProgress(true);
        m_client->update();
        emit OnSelectionChange();
    }
    emit MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TImageView::clientMouseMove(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pointer = pos;
    m_pointerKnown = true;
    m_pointerModifiers = event->modifiers();
    // Held means a button is down during an operation that began with a press on this client.
    const bool held = m_mouseOperation && event->buttons() != Qt::NoButton;

    if (held && (m_mouseInteract & miScroll))
        SetViewXY(m_pressViewX + m_pressPoint.x - pos.x(), m_pressViewY + m_pressPoint.y - pos.y());

    if (m_mouseInteract & miSelectPolygon) {
        if (held && (event->buttons() & Qt::LeftButton) && m_selection.inProgress()) {
            int dx = 0, dy = 0;
            if (pointerOutsideDrawn(dx, dy)) {
                // A lasso dragged past the picture scrolls at once; the timer continues while the
                // pointer stays out.
                applyView(ViewX() + dx, ViewY() + dy);
                if (!m_autoScrollTimer->isActive())
                    m_autoScrollTimer->start();
            } else {
                m_autoScrollTimer->stop();
            }
            // Kept on the picture: a point off its edge selects nothing.
            const ViewPoint p = clampToDrawn(pos);
            m_selection.addPoint({ClientToPictureX(p.x), ClientToPictureY(p.y)});
            m_client->update();
            emit OnSelectionChange();
        } else if (m_selection.inProgress()) {
            m_client->update(); // the rubber line moves
        }
    }
    emit MouseMove(event->buttons(), event->modifiers(), pos.x(), pos.y());
}

void TImageView::clientMouseRelease(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pointer = pos;
    // The release applies the last pan position.
    if (m_mouseOperation && (m_mouseInteract & miScroll))
        SetViewXY(m_pressViewX + m_pressPoint.x - pos.x(), m_pressViewY + m_pressPoint.y - pos.y());
    // The operation ends only when no buttons remain down.
    if (event->buttons() == Qt::NoButton) {
        m_mouseOperation = false;
        m_autoScrollTimer->stop();
    }
    emit MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TImageView::clientDoubleClick(QMouseEvent *event)
{
    // The double click stands in for the second press: that press is handled
    // first (and adds its point), then the double click takes the point back
    // and closes the polygon.
    clientMousePress(event);
    if ((m_mouseInteract & miSelectPolygon) && event->button() == Qt::LeftButton &&
        m_selection.closeByDoubleClick()) {
        m_client->update();
        emit OnSelectionChange();
    }
    emit DblClick();
}

void TImageView::animate()
{
    if (m_mouseOperation)
        return;
    // The phase wraps at kPhaseCount.
    m_animationPhase = (m_animationPhase + 1) % PolygonSelection::kPhaseCount;
    if (m_selectionShown && m_selection.count() >= 2)
        m_client->update();
}
