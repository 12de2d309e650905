#include "TColourPanel.h"

#include "ColourPanelHost.h"
#include "ColourPanelPlacement.h"
#include "FaceDetector.h"
#include "PictureCanvas.h"
#include "PolygonCopy.h"
#include "TBitBtn.h"
#include "TGradientPanel.h"
#include "THSVBox.h"
#include "TImage.h"
#include "TImageView.h"
#include "TLabel.h"

#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace {

using S = ColourPanelState;

// The buttons' small pictures.
QIcon glyph(const QString &kind)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == QLatin1String("undo")) {
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.drawArc(QRectF(3, 3, 9, 8), 90 * 16, -240 * 16);
        QPainterPath head;
        head.moveTo(1, 4);
        head.lineTo(7, 1);
        head.lineTo(7, 7);
        head.closeSubpath();
        p.fillPath(head, QColor(0, 0, 128));
    } else if (kind == QLatin1String("selection")) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(4, 2), QPointF(12, 4), QPointF(10, 12)}));
    } else {
        p.setPen(QPen(QColor(160, 0, 0), 2));
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
    }
    return QIcon(pixmap);
}

// The title icon: three colour bars.
Picture24 titleIcon()
{
    Picture24 icon(15, 15);
    icon.fill(0xC0, 0xC0, 0xC0);
    const std::uint32_t bars[3] = {0xFF0000, 0x008080, 0x0000FF};
    for (int b = 0; b < 3; ++b)
        for (int y = 2 + 4 * b; y < 5 + 4 * b; ++y)
            for (int x = 1; x < 14; ++x)
                icon.setPixel(x, y, bars[b]);
    return icon;
}

} // namespace

TColourPanel::TColourPanel(ColourPanelHost *host, TGradientPanel *panel)
    : QObject(panel), GradientPanel1(panel), m_host(host)
{
    setObjectName(QStringLiteral("ColourPanel"));
    m_coalesce = new QTimer(this);
    m_coalesce->setSingleShot(true);
    m_coalesce->setInterval(0);
    connect(m_coalesce, &QTimer::timeout, this, &TColourPanel::sRedScroll);
    build();
    // Escape closes the panel from anywhere in its window, but only while
    // the panel shows: otherwise the key belongs to whoever has the focus.
    if (QWidget *holder = panel->parentWidget()) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), holder);
        m_escape->setContext(Qt::WindowShortcut);
        m_escape->setEnabled(panel->isVisible());
        connect(m_escape, &QShortcut::activated, this, [this] { m_host->ColourPanelCloseClicked(); });
    }
    panel->installEventFilter(this);
}

bool TColourPanel::sliderDragged() const
{
    for (const QScrollBar *bar : m_sliders)
        if (bar->isSliderDown())
            return true;
    return false;
}

bool TColourPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GradientPanel1 && m_escape &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_escape->setEnabled(event->type() == QEvent::Show);
    // A panel hidden under a dragged slider never hears the release: the
    // drag ends here, and the photo shows its whole picture again.
    if (watched == GradientPanel1 && event->type() == QEvent::Hide && sliderDragged()) {
        for (QScrollBar *bar : m_sliders) {
            const QSignalBlocker block(bar);
            bar->setSliderDown(false);
        }
        if (m_previewOn) {
            const ColourPanelTarget t = m_host->ActiveColourTarget();
            if (m_capturedFrom && t.composition == m_capturedFrom && t.photo == m_previewOn)
                sRedScroll();
            else
                m_previewOn->Refresh();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TColourPanel::place(const ColourPanelTarget &t)
{
    QWidget *holder = GradientPanel1->parentWidget();
    if (!holder || !t.photo || GradientPanel1->MovedByUser())
        return;
    using P = ColourPanelPlacement;
    const auto inHolder = [holder](const QWidget *w) {
        return P::Rect{w->mapTo(holder, QPoint(0, 0)).x(), w->mapTo(holder, QPoint(0, 0)).y(), w->width(),
                       w->height()};
    };
    P::Rect area{0, 0, holder->width(), holder->height()};
    const QWidget *window = t.photo;
    for (QWidget *w = t.photo->parentWidget(); w && w != holder; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(w))
            window = w;
        if (auto *mdi = qobject_cast<QMdiArea *>(w))
            area = inHolder(mdi);
    }
    P::Rect face;
    if (const std::optional<FaceFound> found = FaceDetector::Detect(t.photo->Bitmap())) {
        const QWidget *client = t.photo->ClientArea();
        const QPoint from = client->mapTo(holder, QPoint(t.photo->PictureToClientX(int(found->face.x)),
                                                         t.photo->PictureToClientY(int(found->face.y))));
        const QPoint to =
            client->mapTo(holder, QPoint(t.photo->PictureToClientX(int(found->face.x + found->face.width)),
                                         t.photo->PictureToClientY(int(found->face.y + found->face.height))));
        // Only the part in sight counts: a big photo's face may lie partly
        // beyond the window, where the panel hides nothing of it.
        const P::Rect shown = inHolder(window);
        const QRect seen =
            QRect(from, to).intersected(QRect(shown.left, shown.top, shown.width, shown.height));
        if (!seen.isEmpty())
            face = {seen.x(), seen.y(), seen.width(), seen.height()};
    }
    const P::Point at =
        P::Place(area, inHolder(window), face, GradientPanel1->width(), GradientPanel1->height(),
                 P::Point{GradientPanel1->x(), GradientPanel1->y()});
    GradientPanel1->move(at.x, at.y);
}

void TColourPanel::build()
{
    QWidget *p = GradientPanel1;
    QFont small = p->font();
    small.setPixelSize(10);

    PanelLabel1 = new TLabel(QStringLiteral("PanelLabel1"), QStringLiteral("Color Panel"), p);
    QFont bold = small;
    bold.setBold(true);
    PanelLabel1->setFont(bold);
    PanelLabel1->move(81, 4);
    PanelLabel1->adjustSize();

    Image1 = new TImage(QStringLiteral("Image1"), p);
    Image1->setGeometry(6, 5, 15, 15);
    Image1->SetPicture(titleIcon());

    auto button = [p](const QString &name, const QString &hint, int left, int width, const QString &kind) {
        auto *b = new TBitBtn(name, QString(), p);
        b->setGeometry(left, 3, width, 20);
        b->SetHint(hint);
        b->setIcon(glyph(kind));
        b->setIconSize(QSize(12, 12));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Esconde/Mostra Seleção"), 185, 26,
                     QStringLiteral("selection"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Undo"), 211, 26, QStringLiteral("undo"));
    BitBtn21 = button(QStringLiteral("BitBtn21"), QStringLiteral("Fechar Color Panel"), 237, 19,
                      QStringLiteral("close"));
    connect(BitBtn1, &QPushButton::clicked, this, &TColourPanel::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TColourPanel::BitBtn2Click);
    connect(BitBtn21, &QPushButton::clicked, this, [this] { m_host->ColourPanelCloseClicked(); });

    const struct
    {
        S::Slider slider;
        const char *name;
        const char *caption;
        QColor background;
        int top;
    } rows[] = {
        {S::Red, "sRed", "Vermelho", QColor(0xFF, 0, 0), 29},
        {S::Green, "sGreen", "Verde", QColor(0, 0x80, 0x80), 42},
        {S::Blue, "sBlue", "Azul", QColor(0, 0, 0xFF), 55},
        {S::Contrast, "sContrast", "Contraste", QColor(), 68},
        {S::Lightness, "sLightness", "Luz", QColor(), 81},
        {S::Saturation, "sSaturation", "Saturação", QColor(), 94},
        {S::Sharpen, "sSharpen", "Nitidez", QColor(), 107},
    };
    int n = 0;
    for (const auto &row : rows) {
        auto *label =
            new TLabel(QStringLiteral("PanelLabel%1").arg(n + 2), QString::fromUtf8(row.caption), p);
        label->setFont(small);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.background.isValid()) {
            label->setAutoFillBackground(true);
            QPalette pal = label->palette();
            pal.setColor(QPalette::Window, row.background);
            pal.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(pal);
        }
        // Right-aligned at x 56, whatever length a translation gives it.
        label->setGeometry(2, row.top - 1, 54, 13);
        SliderLabels[n] = label;
        m_sliders[row.slider] = addSlider(row.slider, QString::fromLatin1(row.name), row.top);
        ++n;
    }
    sRed = m_sliders[S::Red];
    sGreen = m_sliders[S::Green];
    sBlue = m_sliders[S::Blue];
    sContrast = m_sliders[S::Contrast];
    sLightness = m_sliders[S::Lightness];
    sSaturation = m_sliders[S::Saturation];
    sSharpen = m_sliders[S::Sharpen];

    Panel1 = new QFrame(p);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(8, 125, 241, 108);
    HSVBox1 = new THSVBox(Panel1);
    HSVBox1->setObjectName(QStringLiteral("HSVBox1"));
    HSVBox1->setGeometry(Panel1->contentsRect());
    connect(HSVBox1, &THSVBox::OnClick, this, &TColourPanel::HSVBox1Click);

    Label1 = new TLabel(QStringLiteral("Label1"), QString(), p);
    Label1->move(64, 215);
    Label1->hide();
    showHints();
}

QScrollBar *TColourPanel::addSlider(ColourPanelState::Slider slider, const QString &name, int top)
{
    const S::Range range = S::RangeOf(slider);
    auto *bar = new QScrollBar(Qt::Horizontal, GradientPanel1);
    bar->setObjectName(name);
    bar->setGeometry(58, top, 192, 12);
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(S::kSmallStep);
    bar->setPageStep(S::kLargeStep);
    bar->setValue(range.neutral);
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, &TColourPanel::sliderChanged);
    connect(bar, &QScrollBar::sliderReleased, this, &TColourPanel::sliderReleased);
    return bar;
}

bool TColourPanel::RecomputePending() const
{
    return m_coalesce->isActive();
}

void TColourPanel::sliderChanged()
{
    // Positions that arrive while a recomputation runs only move the
    // slider; the one waiting recomputation reads them all when it runs.
    if (!m_coalesce->isActive())
        m_coalesce->start();
}

void TColourPanel::sliderReleased()
{
    // The end of the user's action: the picture must match the final
    // positions now.
    m_coalesce->stop();
    sRedScroll();
}

void TColourPanel::setPositionsFromState()
{
    for (int s = 0; s < S::SliderCount; ++s) {
        const QSignalBlocker block(m_sliders[s]);
        m_sliders[s]->setValue(m_state.Position(S::Slider(s)));
    }
}

void TColourPanel::readPositions()
{
    for (int s = 0; s < S::SliderCount; ++s)
        m_state.SetPosition(S::Slider(s), m_sliders[s]->value());
}

void TColourPanel::showHints()
{
    for (int s = 0; s < S::SliderCount; ++s)
        m_sliders[s]->setToolTip(QString::fromStdString(m_state.Hint(S::Slider(s))));
}

ColourTargetStamp TColourPanel::stampOf(const ColourPanelTarget &t, ColourTargetKind kind) const
{
    ColourTargetStamp stamp;
    stamp.composition = t.composition;
    stamp.kind = kind;
    if (kind == ColourTargetKind::Hair) {
        stamp.hairRevision = t.overlay->Revision();
        stamp.width = t.overlay->Picture().width();
        stamp.height = t.overlay->Picture().height();
    } else {
        stamp.width = t.photo->Bitmap().width();
        stamp.height = t.photo->Bitmap().height();
    }
    if (kind == ColourTargetKind::Selection)
        stamp.polygon = t.photo->SelectionPoints();
    return stamp;
}

bool TColourPanel::capture(const ColourPanelTarget &t, ColourTargetKind kind)
{
    if (!t.composition || !t.photo || !t.overlay)
        return false;
    ColourTargetStamp stamp = stampOf(t, kind);
    switch (kind) {
    case ColourTargetKind::Selection: {
        TImageView *scratch = m_host->ScratchView();
        PolygonCopy::In(t.photo->Bitmap(), t.photo->SelectionPoints(), ViewPoint{0, 0}, scratch->Bitmap());
        scratch->Refresh();
        m_state.Capture(scratch->Bitmap(), std::move(stamp));
        break;
    }
    case ColourTargetKind::Hair:
        m_state.Capture(t.overlay->Picture(), std::move(stamp));
        break;
    case ColourTargetKind::Photograph:
        m_state.Capture(t.photo->Bitmap(), std::move(stamp));
        m_viewShowsCaptured = true;
        break;
    case ColourTargetKind::None:
        return false;
    }
    m_capturedFrom = t.composition;
    return true;
}

void TColourPanel::Open()
{
    const ColourPanelTarget t = m_host->ActiveColourTarget();
    if (!t.composition)
        return;
    const ColourTargetKind kind = S::ChooseTarget(m_host->LassoActive(), !t.overlay->isHidden());
    capture(t, kind);
    Label1->SetCaption(QString::number(t.hairNumber));
    place(t);
    GradientPanel1->show();
    GradientPanel1->raise();
    m_state.ResetPositions();
    setPositionsFromState();
}

void TColourPanel::sRedScroll()
{
    m_coalesce->stop();
    const ColourPanelTarget t = m_host->ActiveColourTarget();
    if (!t.composition)
        return;
    const ColourTargetKind kind = S::ChooseTarget(m_host->LassoActive(), !t.overlay->isHidden());
    // Saved pixels belong to one composition and one target: when either
    // changed, the current state of the new target becomes the saved copy
    // and the sliders apply to it as they stand.
    if (!m_state.Captured() || m_capturedFrom != t.composition || !(m_state.Stamp() == stampOf(t, kind)))
        if (!capture(t, kind))
            return;
    readPositions();
    const bool preview =
        kind == ColourTargetKind::Photograph && sliderDragged() && DragPreview::Worthwhile(t.photo->Layout());
    if (m_previewOn && !(preview && m_previewOn == t.photo))
        m_previewOn->Refresh();
    m_previewOn = nullptr;
    if (preview) {
        // Dragging over a photo larger than its view: only what the view
        // shows follows the slider; the release recomputes the whole picture.
        m_state.RecomputeView(t.photo->Layout(), m_previewBlock);
        ++m_recomputeCount;
        showHints();
        t.photo->ExchangeDrawnPreview(m_previewBlock);
        m_previewOn = t.photo;
        return;
    }
    // On a photo the result goes straight into the block the view shows,
    // which the previous step wrote and is still in the cache; handing
    // blocks round in a circle of three made every step write to a block
    // last touched two steps earlier, fetched again from memory. A block
    // the view still shares (with the photo as opened, or another window)
    // is left to its other holders: taking it would copy all of it only
    // for the recomputation to write over the copy. Until the first result
    // is shown the view holds the captured pixels, which may be shared;
    // the results handed to it later are its own.
    Picture24 *shown = kind == ColourTargetKind::Photograph ? &t.photo->Bitmap() : nullptr;
    const bool intoShown = shown && !m_viewShowsCaptured && shown->width() == m_state.Saved().Width() &&
                           shown->height() == m_state.Saved().Height();
    if (intoShown)
        m_state.Work().SwapPicture(*shown);
    m_state.Recompute();
    ++m_recomputeCount;
    showHints();
    draw(t, kind);
}

void TColourPanel::draw(const ColourPanelTarget &t, ColourTargetKind kind)
{
    TRasterBMP &work = m_state.Work();
    switch (kind) {
    case ColourTargetKind::Selection: {
        TImageView *scratch = m_host->ScratchView();
        Picture24 &pixels = scratch->Bitmap();
        // The scratch view also decodes hair files; whatever it holds now
        // is replaced by the whole working picture before anything goes out.
        if (pixels.width() != work.Width() || pixels.height() != work.Height())
            pixels.reset(work.Width(), work.Height());
        work.SwapPicture(pixels);
        PolygonCopy::Out(pixels, t.photo->SelectionPoints(), ViewPoint{0, 0}, t.photo->Bitmap());
        scratch->Refresh();
        t.photo->Refresh();
        break;
    }
    case ColourTargetKind::Hair: {
        // The overlay keeps its place and size on screen.
        const bool autoSize = t.overlay->AutoSize();
        t.overlay->SetAutoSize(false);
        const Picture24 &shown = t.overlay->Picture();
        if (shown.width() == work.Width() && shown.height() == work.Height()) {
            // The result goes in and the overlay's old block comes back as
            // the next working picture: no pixel is copied.
            Picture24 pixels;
            work.SwapPicture(pixels);
            t.overlay->ExchangePicture(pixels);
            work.SwapPicture(pixels);
        } else {
            Picture24 pixels = shown;
            PictureCanvas canvas(pixels);
            work.DrawAt(canvas, 0, 0);
            t.overlay->SetPicture(std::move(pixels));
        }
        t.overlay->SetAutoSize(autoSize);
        m_state.SetHairRevision(t.overlay->Revision());
        break;
    }
    case ColourTargetKind::Photograph: {
        Picture24 &pixels = t.photo->Bitmap();
        // Empty when this step took the view's block to work in.
        if (pixels.isNull() || (pixels.width() == work.Width() && pixels.height() == work.Height())) {
            // The view lets go of pixels others still read rather than hand
            // them to the working picture, which would copy them whole to
            // own them; the next step then works in the view's block alone.
            if (m_viewShowsCaptured)
                pixels = Picture24();
            m_viewShowsCaptured = false;
            // Every byte of the working picture is written again by the next
            // recomputation, so the result is handed over instead of copied.
            work.SwapPicture(pixels);
        } else {
            PictureCanvas canvas(pixels);
            work.DrawAt(canvas, 0, 0);
        }
        t.photo->Refresh();
        break;
    }
    case ColourTargetKind::None:
        return;
    }
    // What the panel made is the composition's look from now on.
    m_host->ColourApplied(t.composition, kind == ColourTargetKind::Hair, sliderDragged());
}

void TColourPanel::BitBtn1Click()
{
    m_state.Undo();
    setPositionsFromState();
    showHints();
    sRedScroll();
}

void TColourPanel::HSVBox1Click()
{
    const ColourPanelTarget t = m_host->ActiveColourTarget();
    if (!t.composition)
        return;
    if (Label1->Caption() != QString::number(t.hairNumber))
        m_host->ClickSlidersTool();
    readPositions();
    m_state.SetPicked(HSVBox1->Red(), HSVBox1->Green(), HSVBox1->Blue());
    setPositionsFromState();
    sRedScroll();
}

void TColourPanel::BitBtn2Click()
{
    const ColourPanelTarget t = m_host->ActiveColourTarget();
    if (t.photo)
        t.photo->SetSelectionShown(!t.photo->SelectionShown());
}

void TColourPanel::CompositionClosing(QObject *composition)
{
    if (m_capturedFrom == composition || m_state.Stamp().composition == composition) {
        m_coalesce->stop();
        m_state.Forget();
        m_capturedFrom = nullptr;
    }
}
