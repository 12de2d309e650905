/*
 * A print-preview page view: a scroll area whose inner paint box draws a background, a shadowed
 * white page and a recorded page scaled onto it. Callers record pages between BeginDoc and EndDoc,
 * drawing through a painter on a PageRecording sized in printer pixels. paintBox later plays the
 * current page's recording into the page rectangle. The printer, and with it the margins and the
 * scroll ranges, is read only when needed: margins set earlier wait in the asked fields, and
 * scroll ranges wait for a show, a chosen printer or an existing application printer. Between
 * BeginDoc and EndDoc, the setters that change the layout throw EPageSheet.
 */
#include "TPageSheet.h"

#include "AppPrinter.h"
#include "EPageSheet.h"
#include "PrintGeometry.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QScrollBar>

/** The paint box filling the scroll box: its paint event draws the view. */
class TPageSheetBox : public QWidget
{
public:
    // Holds the sheet without owning it. The sheet is also the box's Qt parent, so the box does
    // not outlive it.
    explicit TPageSheetBox(TPageSheet *sheet) : QWidget(sheet), m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // All drawing is done by the sheet, which knows the page and the recordings.
        m_sheet->paintBox(painter);
    }

private:
    TPageSheet *m_sheet;
};

TPageSheet::TPageSheet(QWidget *parent) : QScrollArea(parent)
{
    // The shadow takes the application's dark colour; the background takes this widget's window
    // colour.
    m_shadowColor = QApplication::palette().color(QPalette::Dark);
    m_color = palette().color(QPalette::Window);
    m_box = new TPageSheetBox(this);
    m_box->setObjectName(QStringLiteral("PaintBox"));
    setWidget(m_box);
    // Not resizable, because updateScrollRanges sizes the box itself, larger than the viewport
    // when the page needs it.
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    setFrameShape(QFrame::NoFrame);
    // An empty recording, so an open page exists even before BeginDoc.
    m_openPage = std::make_shared<PageRecording>();
    // The margins and the sheet's size come from the printer, which is not
    // asked (nor made) before the sheet is shown or a margin is needed:
    // making it is a good part of a start-up.
    m_marginsPending = true;
    m_rangesPending = true;
}

void TPageSheet::takePrinterMargins() const
{
    // Runs once. After that, setMarginChecked clamps new margins directly.
    if (!m_marginsPending)
        return;
    m_marginsPending = false;
    // The margins start at the minimum ones of the printer in use at start,
    // and those set since are limited by it as they would have been then.
    const PageGeometry g(ReadPrinter(&AppPrinter::Current()), m_unit);
    // A margin asked for earlier is clamped to the printer; a margin never asked for takes the
    // printer's minimum.
    auto take = [](const std::optional<double> &asked, double minimum, double clamped) {
        return asked ? clamped : minimum;
    };
    // value_or(0) only gives the clamp a valid argument when nothing was asked; its result is then
    // discarded.
    m_marginLeft = take(m_askedLeft, g.MinMarginX(), g.ClampMarginX(m_askedLeft.value_or(0)));
    m_marginRight = take(m_askedRight, g.MinMarginX(), g.ClampMarginX(m_askedRight.value_or(0)));
    m_marginTop = take(m_askedTop, g.MinMarginY(), g.ClampMarginY(m_askedTop.value_or(0)));
    m_marginBottom = take(m_askedBottom, g.MinMarginY(), g.ClampMarginY(m_askedBottom.value_or(0)));
}

void TPageSheet::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // updateScrollRanges puts the ranges off while hidden; the first show fills them in.
    if (m_rangesPending)
        updateScrollRanges();
}

TPageSheet::~TPageSheet()
{
    // Ends a painter left open by a BeginDoc without an EndDoc.
    if (m_canvas)
        m_canvas->end();
}

QPrinter *TPageSheet::Printer() const
{
    // Without SetPrinter the application printer is used, and making it here if needed. A null
    // printer set by SetPrinter stays null, and ReadPrinter then gives default values.
    return m_printerChosen ? m_printer : &AppPrinter::Current();
}

void TPageSheet::SetPrinter(QPrinter *printer)
{
    m_printer = printer;
    // From now on, orientation changes go to this printer instead of the application printer.
    m_printerChosen = true;
    updateScrollRanges();
    m_box->update();
}

PageGeometry::Printer TPageSheet::ReadPrinter(const QPrinter *printer)
{
    PageGeometry::Printer values;
    // An absent or invalid printer, or one without a resolution, gives default-constructed values.
    if (!printer || !printer->isValid())
        return values;
    const int dpi = printer->resolution();
    if (dpi <= 0)
        return values;
    const QPageLayout layout = printer->pageLayout();
    // Both rectangles are in pixels at the printer's resolution. The page layout's left and top
    // margins serve as the printable corner's offset.
    const QRect full = layout.fullRectPixels(dpi);
    const QMargins margins = layout.marginsPixels(dpi);
    values.usable = !full.isEmpty();
    values.physicalWidth = full.width();
    values.physicalHeight = full.height();
    values.offsetX = margins.left();
    values.offsetY = margins.top();
    values.dpiX = dpi;
    values.dpiY = dpi;
    return values;
}

PageGeometry TPageSheet::Geometry() const
{
    return PageGeometry(ReadPrinter(Printer()), m_unit);
}

void TPageSheet::SetMeasureUnit(TMeasureUnit unit)
{
    if (unit == m_unit)
        return;
    // Pending margins are taken first, in the old unit, so the factor below converts real values.
    takePrinterMargins();
    const double f = PageGeometry::ConversionFactor(m_unit, unit);
    m_unit = unit;
    m_marginTop *= f;
    m_marginBottom *= f;
    m_marginLeft *= f;
    m_marginRight *= f;
    m_pageBorderOffset *= f;
    m_defaultColWidth *= f;
    m_box->update();
}

void TPageSheet::refuseWhileGenerating(const char *text) const
{
    // Each layout setter calls this first, so a change between BeginDoc and EndDoc throws before
    // any state changes.
    if (m_generating)
        throw EPageSheet(QString::fromUtf8(text));
}

void TPageSheet::SetOrientation(QPageLayout::Orientation orientation)
{
    refuseWhileGenerating("Não pode mudar orientação da página enquanto imprimindo");
    m_orientation = orientation;
    // Until a printer is set, the orientation goes to the application printer, or is stored for it
    // if it does not exist yet.
    if (!m_printerChosen)
        AppPrinter::SetPageOrientation(orientation);
    else if (m_printer)
        m_printer->setPageOrientation(orientation); // a refusal by the printer is not ours to report
    updateScrollRanges();
    m_box->update();
}

void TPageSheet::setMarginChecked(double value, bool horizontal, const char *refusal, double &margin,
                                  std::optional<double> &asked)
{
    refuseWhileGenerating(refusal);
    // Before the printer is read, the value is only kept; takePrinterMargins clamps it later.
    if (m_marginsPending) {
        asked = value;
        return;
    }
    const PageGeometry g = Geometry();
    m_box->update();
    // Clamped to the current printer's limits on that axis.
    margin = horizontal ? g.ClampMarginX(value) : g.ClampMarginY(value);
}

void TPageSheet::SetMarginTop(double value)
{
    setMarginChecked(value, false, "Não pode mudar margem de cima enquanto imprimindo", m_marginTop,
                     m_askedTop);
}

void TPageSheet::SetMarginBottom(double value)
{
    setMarginChecked(value, false, "Não pode mudar margem de baixo enquanto imprimindo", m_marginBottom,
                     m_askedBottom);
}

void TPageSheet::SetMarginLeft(double value)
{
    setMarginChecked(value, true, "Não pode mudar margem esquerda enquanto imprimindo", m_marginLeft,
                     m_askedLeft);
}

void TPageSheet::SetMarginRight(double value)
{
    setMarginChecked(value, true, "Não pode mudar margem direita enquanto imprimindo", m_marginRight,
                     m_askedRight);
}

void TPageSheet::SetZoomPercent(int zoom)
{
    // A zoom of 0 or less becomes 1.
    m_zoom = std::max(1, zoom);
    updateScrollRanges();
    m_box->update();
}

void TPageSheet::SetZoomLocation(TZoomLocation location)
{
    m_zoomLocation = location;
    // Only moves where the scroll bars settle; nothing is repainted.
    updateScrollRanges();
}

void TPageSheet::SetShadowOffset(int offset)
{
    m_shadowOffset = offset;
    updateScrollRanges();
    m_box->update();
}

void TPageSheet::SetShadowColor(const QColor &colour)
{
    m_shadowColor = colour;
    m_box->update();
}

void TPageSheet::SetShowMargins(bool on)
{
    m_showMargins = on;
    m_box->update();
}

void TPageSheet::SetGradientBackground(bool on)
{
    m_gradient = on;
    m_box->update();
}

void TPageSheet::SetColor(const QColor &colour)
{
    m_color = colour;
    m_box->update();
}

void TPageSheet::SetScreenResolution(int dpiX, int dpiY)
{
    m_screenDpiX = dpiX;
    m_screenDpiY = dpiY;
    updateScrollRanges();
    m_box->update();
}

int TPageSheet::ScreenDpiX() const
{
    // A set resolution of 0 or less means the widget's own logical DPI.
    return m_screenDpiX > 0 ? m_screenDpiX : logicalDpiX();
}

int TPageSheet::ScreenDpiY() const
{
    return m_screenDpiY > 0 ? m_screenDpiY : logicalDpiY();
}

// ---------------------------------------------------------------- document

void TPageSheet::closePage()
{
    // The painter must end before the recording it paints on is replaced.
    if (m_canvas) {
        m_canvas->end();
        m_canvas.reset();
    }
}

void TPageSheet::startPage()
{
    const PageGeometry g = Geometry();
    // Each page gets a new recording the size of the whole sheet in printer pixels. Pages already
    // in m_pages keep their own recordings.
    m_openPage = std::make_shared<PageRecording>(QSize(g.PagePixelsWidth(), g.PagePixelsHeight()), g.DpiY());
    m_canvas = std::make_unique<QPainter>(m_openPage.get());
    m_canvas->setBrush(Qt::NoBrush);
    m_canvas->setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = Font;
    // The point size is turned into printer pixels, at least 1. For example, 10 points at 300 dpi
    // gives qRound(10 * 300 / 72) = 42 pixels.
    font.setPixelSize(std::max(1, qRound(Font.pointSizeF() * g.DpiY() / 72.0)));
    m_canvas->setFont(font);
}

void TPageSheet::Clear()
{
    refuseWhileGenerating("Não pode limpar conteúdo enquanto imprimindo");
    // A current page of 0 means there is no recording to draw.
    m_pages.clear();
    closePage();
    m_openPage = std::make_shared<PageRecording>();
    m_currentPage = 0;
    updateScrollRanges();
    m_box->update();
}

void TPageSheet::BeginDoc()
{
    closePage();
    // Applied again so that they fit the printer chosen since they were set.
    takePrinterMargins();
    // The margins are clamped again, because the printer may have changed since they were set.
    const PageGeometry g = Geometry();
    m_marginTop = g.ClampMarginY(m_marginTop);
    m_marginBottom = g.ClampMarginY(m_marginBottom);
    m_marginLeft = g.ClampMarginX(m_marginLeft);
    m_marginRight = g.ClampMarginX(m_marginRight);
    m_generating = true;
    m_pages.clear();
    // The first page is opened and counted; page numbers start at 1.
    startPage();
    m_pages.append(m_openPage);
    m_currentPage = 1;
}

void TPageSheet::NewPage()
{
    // Does nothing outside BeginDoc and EndDoc.
    if (!m_generating)
        return;
    closePage();
    startPage();
    m_pages.append(m_openPage);
    // The new page becomes the current one.
    m_currentPage = m_pages.size();
}

void TPageSheet::EndDoc()
{
    if (!m_generating)
        return;
    m_generating = false;
    closePage();
    // Drawing after EndDoc goes to a fresh recording that is not in m_pages. The first page is
    // shown.
    m_openPage = std::make_shared<PageRecording>();
    m_currentPage = 1;
    updateScrollRanges();
    m_box->update();
}

void TPageSheet::SetCurrentPage(int number)
{
    // With pages, only 1 to the page count is accepted. Without pages, any number gives 0.
    if (!m_pages.isEmpty() && (number < 1 || number > m_pages.size()))
        throw EPageSheet(QStringLiteral("Número da Página deve estar entre 1 e ") +
                         QString::number(m_pages.size()));
    m_currentPage = m_pages.isEmpty() ? 0 : number;
    m_box->update();
}

// ---------------------------------------------------------------- screen

QSize TPageSheet::ScreenPageSize() const
{
    const PageGeometry g = Geometry();
    return {g.ScreenPageWidth(m_zoom, ScreenDpiX()), g.ScreenPageHeight(m_zoom, ScreenDpiY())};
}

QSize TPageSheet::ScrollRanges() const
{
    const QSize page = ScreenPageSize();
    return {PageGeometry::ScrollRange(page.width(), m_shadowOffset),
            PageGeometry::ScrollRange(page.height(), m_shadowOffset)};
}

void TPageSheet::updateScrollRanges()
{
    if (!m_box)
        return;
    // Hidden, with no printer chosen or made: computing the ranges would make the application
    // printer, so it waits for showEvent.
    if (!isVisible() && !m_printerChosen && !AppPrinter::Made()) {
        m_rangesPending = true;
        return;
    }
    m_rangesPending = false;
    const QSize range = ScrollRanges();
    const QSize view = viewport()->size();
    // The box is at least the viewport's size, so a small page still has room to be centred.
    m_box->resize(std::max(range.width(), view.width()), std::max(range.height(), view.height()));
    // Each call resets both scroll positions from the zoom location.
    horizontalScrollBar()->setValue(
        PageGeometry::ScrollPosition(PageGeometry::CentresX(m_zoomLocation), range.width(), view.width()));
    verticalScrollBar()->setValue(
        PageGeometry::ScrollPosition(PageGeometry::CentresY(m_zoomLocation), range.height(), view.height()));
}

void TPageSheet::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateScrollRanges();
}

QRect TPageSheet::PageRect() const
{
    const QSize page = ScreenPageSize();
    // Centred in the box. A box 800 wide and a page 600 wide give left 100.
    return {(m_box->width() - page.width()) / 2, (m_box->height() - page.height()) / 2, page.width(),
            page.height()};
}

QRect TPageSheet::RecordedPageRect() const
{
    const PageGeometry g = Geometry();
    const QRect page = PageRect();
    // The recording starts at the printable corner: the printer's minimum margins on screen, plus
    // one pixel for the page's border line. It reaches one pixel past the page's bottom-right.
    const int left = g.ScreenLength(g.MinMarginX(), m_zoom, ScreenDpiX()) + 1;
    const int top = g.ScreenLength(g.MinMarginY(), m_zoom, ScreenDpiY()) + 1;
    return QRect(QPoint(page.left() + left, page.top() + top), QPoint(page.right() + 1, page.bottom() + 1));
}

QRect TPageSheet::MarginRect() const
{
    // May read the printer margins first, so painting with margins shown can make the printer.
    takePrinterMargins();
    const PageGeometry g = Geometry();
    const QRect page = PageRect();
    return QRect(QPoint(page.left() + g.ScreenLength(m_marginLeft, m_zoom, ScreenDpiX()),
                        page.top() + g.ScreenLength(m_marginTop, m_zoom, ScreenDpiY())),
                 QPoint(page.right() - g.ScreenLength(m_marginRight, m_zoom, ScreenDpiX()),
                        page.bottom() - g.ScreenLength(m_marginBottom, m_zoom, ScreenDpiY())));
}

void TPageSheet::paintBox(QPainter &painter)
{
    const int w = m_box->width();
    const int h = m_box->height();
    if (m_gradient) {
        const QColor end = m_color.toRgb();
        // One line per row, from black at the top to the set colour at the bottom.
        for (int row = 0; row < h; ++row) {
            using PrintGeometry::GradientChannel;
            painter.setPen(QColor(GradientChannel(row, h, 0, end.red()),
                                  GradientChannel(row, h, 0, end.green()),
                                  GradientChannel(row, h, 0, end.blue())));
            painter.drawLine(0, row, w - 1, row);
        }
    } else {
        painter.fillRect(0, 0, w, h, m_color);
    }

    const QRect page = PageRect();
    if (m_shadowOffset > 0) {
        // A rectangle drawn with a pen covers one more pixel in each direction, hence the sizes
        // one less than m_shadowOffset and the page.
        painter.setPen(m_shadowColor);
        painter.setBrush(m_shadowColor);
        // Right edge, then bottom edge; they meet in the lower right corner.
        painter.drawRect(page.right() + 1, page.top() + m_shadowOffset, m_shadowOffset - 1,
                         page.height() - 1);
        painter.drawRect(page.left() + m_shadowOffset, page.bottom() + 1, page.width() - 1,
                         m_shadowOffset - 1);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Shrunk by one pixel, because the pen stroke adds a pixel to the right and bottom.
    painter.drawRect(page.adjusted(0, 0, -1, -1));

    // Only a current page within 1 to the page count is played; otherwise the page stays blank.
    if (m_currentPage >= 1 && m_currentPage <= m_pages.size()) {
        const PageRecording &recording = *m_pages.at(m_currentPage - 1);
        const QRect dest = RecordedPageRect();
        const PageGeometry g = Geometry();
        const int pw = std::max(1, g.PagePixelsWidth());
        // max(1, ...) keeps an unusable printer's zero size from dividing by zero in the scale
        // below.
        const int ph = std::max(1, g.PagePixelsHeight());
        painter.save();
        painter.setClipRect(page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(dest.topLeft());
        // Maps the recording's printer pixels onto the destination rectangle, clipped to the page.
        painter.scale(double(dest.width()) / pw, double(dest.height()) / ph);
        recording.Play(painter);
        painter.restore();
    }

    if (m_showMargins) {
        QPen dotted(QColor(192, 192, 192));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // The dotted margin frame is drawn last, over the recorded page.
        painter.drawRect(MarginRect());
    }
}
