/*
 * Draws a consultation sheet from a SheetRequest. Boxes turns the request into layout input, which
 * says how many looks there are and which optional blocks have text. Prepare renders the photo,
 * the looks and the logo to the pixel sizes of their boxes at the picture resolution. Paint
 * converts each millimetre box to device pixels at dotsPerInch and draws the texts and the
 * prepared pictures into them. Render runs the same three steps onto a white image of the whole
 * page.
 */
#include "ConsultationSheetPainter.h"

#include "PictureImage.h"
#include "SheetPictures.h"
#include "SheetText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

// UTF-8 bytes, passed through the translate function like every other label before being drawn.
const char *const ConsultationSheetPainter::kDisclaimer =
    "A simula\xC3\xA7\xC3\xA3o \xC3\xA9 uma ideia visual e n\xC3\xA3o garante o resultado. O resultado "
    "depende do "
    "cabelo, da pele e do tratamento de cada cliente.";

namespace {
// An empty translate function leaves the text as written.
QString tr(const ConsultationSheetPainter::Translate &translate, const char *text)
{
    const QString s = QString::fromUtf8(text);
    return translate ? translate(s) : s;
}

// Millimetres to device pixels. For example, 25.4 mm at 300 dpi is 300 px.
QRectF deviceRect(const MmRect &r, double dpi)
{
    const double k = dpi / 25.4;
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

QFont sheetFont(double points, bool bold = false, bool italic = false)
{
    // Metrics are taken against the painter's device, so point sizes follow its resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Without shaping "fi" stays two letters instead of a ligature, so a
    // name copied from the PDF or searched in it reads as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

/** Draws `text` into `box` line by line: as many lines as the box holds,
 *  the last shortened with "…" when more would follow. `lines` 1 shortens
 *  instead of wrapping. */
void drawText(QPainter &painter, const MmRect &box, double dpi, const QString &text, const QFont &font,
              int lines = 0, Qt::Alignment align = Qt::AlignLeft)
{
    if (text.isEmpty() || box.isEmpty())
        return;
    const QRectF r = deviceRect(box, dpi);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    // Counts the whole lines the box holds. A box shorter than one line spacing but at least one
    // font height still gets one line.
    int fits = int(std::floor(r.height() / metrics.lineSpacing()));
    if (fits == 0 && metrics.height() <= r.height())
        fits = 1;
    // A positive `lines` caps the count; zero leaves it to the box height.
    if (lines > 0)
        fits = std::min(fits, lines);
    // Ink, not advance: an italic or round letter may reach past its origin
    // or its advance, and that must stay inside the box as well.
    const auto ink = [&metrics](const QString &s, double &before) {
        const QRectF bounds = metrics.boundingRect(s);
        before = std::max(0.0, -bounds.left());
        return before + std::max(metrics.horizontalAdvance(s), bounds.right());
    };
    const SheetText::Measure measure = [&ink](const std::string &s) {
        double before = 0;
        return ink(QString::fromStdString(s), before);
    };
    std::vector<std::string> out;
    if (fits == 1)
        out.push_back(SheetText::Elide(text.toStdString(), r.width(), measure));
    else
        out = SheetText::Wrap(text.toStdString(), r.width(), fits, measure);
    // The first baseline sits one ascent below the top, so the first line's tallest letters touch
    // the top of the box.
    double baseline = r.top() + metrics.ascent();
    for (const std::string &line : out) {
        const QString s = QString::fromStdString(line);
        double before = 0;
        const double width = ink(s, before);
        // Shifting by `before` keeps a left overhang inside the box.
        double x = r.left() + before;
        // Centring uses the ink width of each line, so each wrapped line is centred on its own.
        if (align & Qt::AlignHCenter)
            x += (r.width() - width) / 2;
        painter.drawText(QPointF(x, baseline), s);
        baseline += metrics.lineSpacing();
    }
}

/** A label in bold followed by its text, on one line. */
void drawField(QPainter &painter, const MmRect &box, double dpi, const QString &label, const QString &value)
{
    const QFont bold = sheetFont(10, true);
    const QFontMetricsF metrics(bold, painter.device());
    // The advance of label plus space is converted back to millimetres, because boxes are in
    // millimetres.
    const double labelWidth = (metrics.horizontalAdvance(label + QLatin1Char(' '))) * 25.4 / dpi;
    drawText(painter, box, dpi, label, bold, 1);
    // The value is drawn only when room is left after the label, in the rest of the same box.
    if (labelWidth < box.width)
        drawText(painter, {box.x + labelWidth, box.y, box.width - labelWidth, box.height}, dpi, value,
                 sheetFont(10), 1);
}

/** A bold heading on the first line of `box`, the text wrapped beneath. */
void drawBlock(QPainter &painter, const MmRect &box, double dpi, const QString &heading, const QString &text)
{
    if (box.isEmpty())
        return;
    const QFont bold = sheetFont(10, true);
    // Heading height in millimetres; the text block starts that far down the box.
    const double headingHeight = QFontMetricsF(bold, painter.device()).lineSpacing() * 25.4 / dpi;
    drawText(painter, box, dpi, heading, bold, 1);
    drawText(painter, {box.x, box.y + headingHeight, box.width, box.height - headingHeight}, dpi, text,
             sheetFont(10));
}

// Scales the logo to its box's pixels at the given resolution, keeping its aspect ratio, and makes
// it 24-bit RGB with no alpha.
QImage fittedLogo(const QImage &logo, const MmRect &box, double dpi)
{
    if (logo.isNull() || box.isEmpty())
        return {};
    const QRectF r = deviceRect(box, dpi);
    return logo
        .scaled(std::max(1, int(r.width())), std::max(1, int(r.height())), Qt::KeepAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}
} // namespace

SheetBoxes ConsultationSheetPainter::Boxes(const SheetRequest &request, double pageWidth, double pageHeight,
                                           const double margins[4])
{
    SheetLayoutInput input;
    input.pageWidth = pageWidth;
    input.pageHeight = pageHeight;
    // Without margins the layout input keeps its 12 mm defaults. Any margin given is still raised
    // to kMargin by the layout.
    if (margins) {
        input.marginLeft = margins[0];
        input.marginTop = margins[1];
        input.marginRight = margins[2];
        input.marginBottom = margins[3];
    }
    input.looks = int(request.looks.size());
    // Each optional block gets a box only when it has content: a null logo or an empty string
    // leaves that box empty.
    input.logo = !request.logo.isNull();
    input.formula = !request.text.formula.empty();
    input.notes = !request.text.notes.empty();
    input.visagismo = !request.text.visagismo.empty();
    return ConsultationSheetLayout::Compute(input);
}

SheetPage ConsultationSheetPainter::Prepare(const SheetRequest &request, const SheetBoxes &boxes,
                                            double dotsPerInch, double pictureDotsPerInch)
{
    SheetPage page;
    page.boxes = boxes;
    page.dotsPerInch = dotsPerInch;
    // A resolution of zero or less means the pictures are rendered at the page resolution.
    page.pictureDotsPerInch = pictureDotsPerInch > 0 ? pictureDotsPerInch : dotsPerInch;
    const double pictureDpi = page.pictureDotsPerInch;
    const auto pixels = [pictureDpi](const MmRect &r, int &w, int &h) {
        w = SheetPictures::Pixels(r.width, pictureDpi);
        h = SheetPictures::Pixels(r.height, pictureDpi);
    };
    int w = 0, h = 0;
    // The photo as opened is taken from the first look. A request without looks leaves `before`
    // null, and its box is left blank.
    if (!request.looks.empty()) {
        pixels(boxes.before, w, h);
        const SheetLook &first = request.looks.front();
        page.before = PictureImage::ToQImage(
            SheetPictures::Before(first, w, h, SheetPictures::HairsOnPhoto(request.looks, first)).picture);
    }
    // Looks beyond the number of boxes have no place on the page and are not rendered.
    for (std::size_t i = 0; i < request.looks.size() && i < boxes.looks.size(); ++i) {
        pixels(boxes.looks[i], w, h);
        const SheetLook &look = request.looks[i];
        page.looks.push_back(PictureImage::ToQImage(
            SheetPictures::Look(look, w, h, SheetPictures::HairsOnPhoto(request.looks, look)).picture));
    }
    page.logo = fittedLogo(request.logo, boxes.logo, pictureDpi);
    return page;
}

QRectF ConsultationSheetPainter::PictureRect(const MmRect &box, const QSize &size, double dotsPerInch,
                                             double pictureDotsPerInch)
{
    const QRectF r = deviceRect(box, dotsPerInch);
    // `k` turns picture pixels into device pixels. With a 1200 dpi device and 600 dpi pictures, k
    // is 2. The result is clipped to the box and centred in it.
    const double k = pictureDotsPerInch > 0 ? dotsPerInch / pictureDotsPerInch : 1.0;
    const double w = std::min(r.width(), size.width() * k);
    const double h = std::min(r.height(), size.height() * k);
    return {r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h};
}

void ConsultationSheetPainter::Paint(QPainter &painter, const SheetRequest &request, const SheetPage &page,
                                     const Translate &translate)
{
    const SheetBoxes &b = page.boxes;
    const double dpi = page.dotsPerInch;
    const ConsultationSheetText &t = request.text;
    const auto q = [](const std::string &s) { return QString::fromStdString(s); };
    painter.save();
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (!page.logo.isNull()) {
        const QRectF r = PictureRect(b.logo, page.logo.size(), dpi, page.pictureDotsPerInch);
        // The logo sits against the left edge of its box, centred only vertically.
        painter.drawImage(QRectF(deviceRect(b.logo, dpi).left(), r.top(), r.width(), r.height()), page.logo);
    }
    drawText(painter, b.salon, dpi, q(t.salonName), sheetFont(12, true), 1);
    drawText(painter, b.title, dpi, q(t.title), sheetFont(16, true), 1);
    drawField(painter, b.client, dpi, tr(translate, "Cliente:"), q(t.clientName));
    drawField(painter, b.stylist, dpi, tr(translate, "Profissional:"), q(t.stylist));
    drawField(painter, b.date, dpi, tr(translate, "Data:"), q(t.date));

    const auto picture = [&](const QImage &image, const MmRect &box) {
        // A null image leaves its box blank.
        if (!image.isNull())
            painter.drawImage(PictureRect(box, image.size(), dpi, page.pictureDotsPerInch), image);
    };
    picture(page.before, b.before);
    // The before caption is drawn even when no photo was prepared.
    drawText(painter, b.beforeCaption, dpi, tr(translate, "Antes"), sheetFont(9, true), 0, Qt::AlignHCenter);
    // Runs over the boxes, which follow the clamped number of looks. A box without a prepared look
    // or a caption stays blank.
    for (std::size_t i = 0; i < b.looks.size(); ++i) {
        if (i < page.looks.size())
            picture(page.looks[i], b.looks[i]);
        if (i < t.captions.size())
            drawText(painter, b.captions[i], dpi, q(t.captions[i]), sheetFont(9), 0, Qt::AlignHCenter);
    }
    // drawBlock returns at once for an empty box, so blocks the request has no text for are
    // skipped.
    drawBlock(painter, b.formula, dpi, tr(translate, "F\xC3\xB3rmula de colora\xC3\xA7\xC3\xA3o:"),
              q(t.formula));
    drawBlock(painter, b.visagismo, dpi, tr(translate, "Visagismo:"), q(t.visagismo));
    drawBlock(painter, b.notes, dpi,
              tr(translate, "Observa\xC3\xA7\xC3\xB5"
                            "es:"),
              q(t.notes));
    // The disclaimer alone is grey; restore brings back the caller's pen.
    painter.setPen(QColor(80, 80, 80));
    drawText(painter, b.disclaimer, dpi, tr(translate, kDisclaimer), sheetFont(8, false, true));
    painter.restore();
}

QImage ConsultationSheetPainter::Render(const SheetRequest &request, double pageWidth, double pageHeight,
                                        double dotsPerInch, const Translate &translate)
{
    const SheetBoxes boxes = Boxes(request, pageWidth, pageHeight);
    QImage image(SheetPictures::Pixels(pageWidth, dotsPerInch),
                 SheetPictures::Pixels(pageHeight, dotsPerInch), QImage::Format_RGB32);
    // Font points follow the image's own resolution.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Starts from white, because RGB32 has no transparency to stand for blank paper.
    image.fill(Qt::white);
    const SheetPage page = Prepare(request, boxes, dotsPerInch);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Paint(painter, request, page, translate);
    return image;
}
