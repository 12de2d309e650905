// The consultation sheet as a PDF, read back the way a client's copy is:
// rendered to pixels by pdftoppm at 100 dpi, its text by pdftotext, its
// fonts and pictures by pdffonts and pdfimages.
#include "ConsultationSheetOutput.h"
#include "LookCaption.h"
#include "PdfPages.h"
#include "SheetPictures.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Resolution at which every page is rendered and every millimetre box is turned into pixels. The
// page-size check in the layout test expects 827 x 1169 pixels, which is A4 at this value (210 /
// 25.4 * 100 ≈ 826.8, 297 / 25.4 * 100 ≈ 1169.3), so changing it means changing that check too.
constexpr double kReadDpi = 100;
// Colour of the block inside the hair picture; redProfile measures how close each page pixel comes
// to this colour's red-minus-green.
constexpr std::uint32_t kHairRed = 0xD01010;

// Returns an empty string if the program cannot start, runs past 60 seconds or exits non-zero.
// Callers then fail on the empty result (no text found, too few lines) rather than on a separate
// error.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The "-" argument sends the text to standard output, which run captures; UTF-8 is needed so
// accented words, "nº" and "…" compare equal to the QStringLiteral expectations.
QString pdfText(const QString &pdf)
{
    // Lines joined: a wrapped text is found whole.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .simplified();
}

// A photo with texture and never near white, so every picture's edge shows.
Picture24 photo(int width, int height, bool flat = false)
{
    Picture24 p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The flat variant is one uniform colour, so the hair test can pass that same colour
            // to redProfile as the background; the two literals must stay equal.
            if (flat) {
                p.setPixel(x, y, 0x78828C);
                continue;
            }
            // Each channel stays well below white's 235 threshold. For width 1000, red runs from
            // 60 at x = 0, y = 0 up to at most 60 + 96 + 22 = 178, and green tops out at 70 + 89 +
            // 18 = 177. std::max(1, …) only keeps a zero size from dividing by zero.
            const int r = 60 + (x * 97 / std::max(1, width)) + ((x * 7 + y * 13) % 23);
            const int g = 70 + (y * 90 / std::max(1, height)) + ((x * 11 + y * 5) % 19);
            // Alternates blue between 110 and 140 in 16-pixel squares, a checkerboard that gives
            // the JPEG real texture to encode.
            const int b = 110 + ((x / 16 + y / 16) % 2) * 30;
            // Packs the channels as 0xRRGGBB, the same layout kHairRed uses.
            p.setPixel(x, y, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
        }
    return p;
}

Picture24 hair()
{
    Picture24 h(50, 40);
    h.fill(0, 255, 0); // the key colour, its bottom-left pixel
    // The red block covers columns 5..44 and rows 5..34, a 40 x 30 area.
    // theHairSitsOnTheFaceAsOnTheScreen relies on exactly these fractions (5/50, 45/50, 5/40,
    // 35/40) of the placement.
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 45; ++x)
            h.setPixel(x, y, kHairRed);
    return h;
}

SheetLook look(const Picture24 &picture, const FaceRect &face, int number, bool withFace = true)
{
    SheetLook l;
    l.model.SetPhoto("foto.jpg", CompositionModel::Share(picture));
    l.model.SetHair({"Quenda5", "2", number, "x.GIF"}, CompositionModel::Share(hair()));
    // The hair over the face, a little above it, as a fitted hair lies.
    l.model.SetPlacement(
        {face.x - face.width * 0.3, face.y - face.height * 0.5, face.width * 1.6, face.height * 1.4});
    l.model.SetHairVisible(true);
    // With withFace false, l.face stays empty. Only the size test uses that; the hair test
    // dereferences l.face and needs the default.
    if (withFace)
        l.face = face;
    l.categoryName = "Médios e Escuros";
    l.hairNumber = number;
    return l;
}

SheetRequest request(int looks, bool landscape, bool longTexts, bool flat = false)
{
    // Landscape and portrait photos of different aspect ratios exercise both ways a photo can be
    // cropped into a box.
    const int w = landscape ? 1600 : 1000, h = landscape ? 1000 : 1400;
    const Picture24 picture = photo(w, h, flat);
    // The face is square, with both sides taken from the width. For portrait (1000 x 1400) it is
    // {420, 420, 160, 160}, so look() places the hair at {420 − 48, 420 − 80, 256, 224} = {372,
    // 340, 256, 224}.
    const FaceRect face{w * 0.42, h * 0.3, w * 0.16, w * 0.16};
    SheetRequest r;
    // Hair numbers start at 11, so look i is captioned and searched for as "nº 11 + i".
    for (int i = 0; i < looks; ++i) {
        r.looks.push_back(look(picture, face, 11 + i));
        r.text.captions.push_back(
            LookCaption::For(r.looks.back().categoryName, r.looks.back().hairNumber, r.looks.back().model));
    }
    r.text.title = "Consulta de Visagismo";
    r.text.clientName = "Joana Prado";
    r.text.stylist = "Carla Mendes";
    r.text.date = "13/12/2026";
    // Every long field is built to overflow its place. The name ends in "Pimentel de Sá" and the
    // notes end in "FIM-DAS-NOTAS", and the layout test asserts both tails are absent from the PDF
    // text.
    if (longTexts) {
        r.text.clientName =
            "Maria Aparecida dos Santos Oliveira Nogueira de Albuquerque e Vasconcelos Cavalcanti "
            "Bragança Figueiredo Pimentel de Sá";
        r.text.stylist = "Profissional com um nome muito comprido que não cabe na linha reservada";
        r.text.salonName =
            "Salão de Beleza e Estética Avançada Cabelos de Ouro da Rua das Flores Número Cento e Vinte";
        // The 400 'x' characters make a single unbreakable word, so the formula cannot fit by
        // wrapping alone.
        r.text.formula =
            "Base 6.0 com 30 volumes; mechas 9.1 com pó descolorante; matizar com 9.21 por vinte "
            "minutos. " +
            std::string(400, 'x');
        std::string notes;
        for (int i = 0; i < 80; ++i)
            notes += "Observação longa número " + std::to_string(i) + " sobre o corte e a manutenção. ";
        r.text.notes = notes + "\nFIM-DAS-NOTAS";
        for (auto &caption : r.text.captions)
            caption += " com uma legenda muito longa que precisa ser quebrada em mais linhas do que cabem";
        // A logo appears only with long texts, so picturesAreJpegAt300DotsPerInch, which uses
        // short texts, can count exactly one picture per look plus the "Antes" picture.
        QImage logo(400, 200, QImage::Format_RGB32);
        logo.fill(QColor(20, 60, 140));
        r.logo = logo;
    }
    return r;
}

// On failure the error text is dropped and an empty path returned; callers check for the empty
// path.
QString write(const QTemporaryDir &dir, const SheetRequest &r, const QString &name,
              const QPageSize &size = QPageSize(QPageSize::A4))
{
    const QString file = dir.filePath(name);
    QString error;
    if (!ConsultationSheetOutput::WritePdf(file, r, size, {}, error))
        return {};
    return file;
}

// Gives the pixels wholly inside the millimetre rectangle. Left and top are rounded up; right and
// bottom are rounded down, then reduced by one because this QRect constructor includes its
// bottom-right corner. Example: x = 10 mm gives ceil(39.37) = 40; right = 200 mm gives
// floor(787.4) − 1 = 786.
QRect pagePixels(const MmRect &r)
{
    const double k = kReadDpi / 25.4;
    return QRect(QPoint(int(std::ceil(r.x * k)), int(std::ceil(r.y * k))),
                 QPoint(int(std::floor(r.right() * k)) - 1, int(std::floor(r.bottom() * k)) - 1));
}

bool white(QRgb c)
{
    // The margin below 255 lets near-white anti-aliasing and JPEG noise on the paper still count
    // as paper.
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

// Where a picture of `box` lands at the read resolution.
QRectF pictureOnPage(const MmRect &box, const SheetPicture &shown)
{
    return ConsultationSheetPainter::PictureRect(box, QSize(shown.picture.width(), shown.picture.height()),
                                                 kReadDpi, ConsultationSheetOutput::kPdfDotsPerInch);
}

/** Checks a picture is there, fills the place it should, and nothing of it
 *  leaves its box: a band just outside the box is paper. */
void expectPictureInBox(const QImage &page, const MmRect &box, const QRectF &picture, const char *what)
{
    // Shrinking by 2 pixels on each side skips edge pixels that blend picture and paper.
    const QRect inner = picture.toAlignedRect().adjusted(2, 2, -2, -2);
    int paper = 0;
    // Sampling every third pixel is enough to catch a white gap while keeping the scan fast.
    for (int y = inner.top(); y <= inner.bottom(); y += 3)
        for (int x = inner.left(); x <= inner.right(); x += 3)
            paper += white(page.pixel(x, y)) ? 1 : 0;
    QVERIFY2(paper == 0,
             qPrintable(QStringLiteral("%1: %2 paper pixels inside the picture").arg(what).arg(paper)));
    const double k = kReadDpi / 25.4;
    // Counts non-white pixels whose indices fall within the millimetre span; ceil and floor keep
    // the scan inside the span.
    const auto band = [&](double x0, double y0, double x1, double y1) {
        int ink = 0;
        for (int y = int(std::ceil(y0 * k)); y <= int(std::floor(y1 * k)); ++y)
            for (int x = int(std::ceil(x0 * k)); x <= int(std::floor(x1 * k)); ++x)
                ink += white(page.pixel(x, y)) ? 0 : 1;
        return ink;
    };
    // Each band starts 0.3 mm (about 1.2 pixels) beyond the box, leaving room for the one
    // straddling edge pixel, and reaches to 0.9 mm (0.7 mm below). For box.x = 15 mm the left band
    // covers columns ceil(55.5) = 56 through floor(57.87) = 57. The bands run only along the
    // sides, not into the corners.
    const int outside = band(box.x - 0.9, box.y, box.x - 0.3, box.bottom()) +
                        band(box.right() + 0.3, box.y, box.right() + 0.9, box.bottom()) +
                        band(box.x, box.y - 0.9, box.right(), box.y - 0.3) +
                        band(box.x, box.bottom() + 0.3, box.right(), box.bottom() + 0.7);
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1: %2 pixels beyond the box").arg(what).arg(outside)));
}

// All zeros is what redProfile returns when it finds no red, and that fails every later tolerance
// check.
struct Profile
{
    double centreX = 0, centreY = 0, width = 0, height = 0;
};

/** The red hair inside `area`: how much of each pixel is red, summed into
 *  column and row profiles, gives its centre and sides to a fraction of a
 *  pixel. */
Profile redProfile(const QImage &page, const QRect &area, QRgb background)
{
    // The background's own red-minus-green is the zero point. A pixel whose red-minus-green is
    // halfway between the background's and the hair's counts as 0.5 of a red pixel.
    const double bg = qRed(background) - qGreen(background);
    const double full = double(qRed(kHairRed) - qGreen(kHairRed)) - bg;
    std::vector<double> columns(std::size_t(area.width()), 0.0), rows(std::size_t(area.height()), 0.0);
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb c = page.pixel(area.left() + x, area.top() + y);
            // Clamping keeps JPEG ringing above or below the two colours from adding negative or
            // over-full coverage.
            const double f = std::clamp((qRed(c) - qGreen(c) - bg) / full, 0.0, 1.0);
            columns[std::size_t(x)] += f;
            rows[std::size_t(y)] += f;
            sum += f;
            // The 0.5 offset weights each pixel at its centre, so a block covering whole pixels
            // 0..39 has its centre at 20.
            sx += f * (x + 0.5);
            sy += f * (y + 0.5);
        }
    Profile p;
    // Guards the divisions below when the area holds no red at all.
    if (sum <= 0)
        return p;
    p.centreX = area.left() + sx / sum;
    p.centreY = area.top() + sy / sum;
    // For a solid block, every column sums to the block's height. Coverage divided by the fullest
    // column therefore gives the width: 40 x 30 has sum 1200 and fullest column 30, which gives
    // 40, with partly covered edge pixels adding fractions.
    p.width = sum / *std::max_element(columns.begin(), columns.end());
    p.height = sum / *std::max_element(rows.begin(), rows.end());
    return p;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows that its
// partner reads with QFETCH.
class SheetPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureAndTextStaysInItsPlace_data()
    {
        QTest::addColumn<int>("looks");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("longTexts");
        // 4 look counts × 2 orientations × 2 text lengths give 16 rows.
        for (int looks = 1; looks <= 4; ++looks)
            for (bool landscape : {false, true})
                for (bool longTexts : {false, true})
                    QTest::addRow("%d looks, %s photo%s", looks, landscape ? "landscape" : "portrait",
                                  longTexts ? ", long texts" : "")
                        << looks << landscape << longTexts;
    }
    void everyPictureAndTextStaysInItsPlace()
    {
        QFETCH(int, looks);
        QFETCH(bool, landscape);
        QFETCH(bool, longTexts);
        // The directory and the PDFs written into it are deleted when the test leaves.
        QTemporaryDir dir;
        const SheetRequest r = request(looks, landscape, longTexts);
        const QString pdf = write(dir, r, QStringLiteral("folha.pdf"));
        QVERIFY(!pdf.isEmpty());
        // Even with every field overflowing, the sheet must stay on one page.
        QCOMPARE(PdfPages::PageCount(pdf), 1);
        const QImage page = PdfPages::Render(pdf, int(kReadDpi));
        QVERIFY(!page.isNull());
        // Allows one pixel either way for rounding of A4 at 100 dpi.
        QVERIFY(std::abs(page.width() - 827) <= 1 && std::abs(page.height() - 1169) <= 1);

        // Expected boxes come from the layout call in A4 millimetres, so the checks follow layout
        // changes instead of fixed coordinates.
        const SheetBoxes boxes = ConsultationSheetPainter::Boxes(r, 210, 297);
        // Nothing at all outside the printable area.
        const QRect ink = PdfPages::InkBounds(page);
        // One extra pixel on each side allows for anti-aliased edges of ink that ends exactly on
        // the printable border.
        QVERIFY2(pagePixels(boxes.printable).adjusted(-1, -1, 1, 1).contains(ink),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())));

        // The pictures are rebuilt at the pixel size each box gets at the PDF resolution, so the
        // crop checked here matches the one in the file.
        const auto pixels = [](const MmRect &box, int &w, int &h) {
            w = SheetPictures::Pixels(box.width, ConsultationSheetOutput::kPdfDotsPerInch);
            h = SheetPictures::Pixels(box.height, ConsultationSheetOutput::kPdfDotsPerInch);
        };
        int w = 0, h = 0;
        pixels(boxes.before, w, h);
        expectPictureInBox(page, boxes.before,
                           pictureOnPage(boxes.before, SheetPictures::Before(
                                                           r.looks[0], w, h,
                                                           SheetPictures::HairsOnPhoto(r.looks, r.looks[0]))),
                           "Antes");
        for (int i = 0; i < looks; ++i) {
            pixels(boxes.looks[std::size_t(i)], w, h);
            const SheetPicture shown = SheetPictures::Look(
                r.looks[std::size_t(i)], w, h, SheetPictures::HairsOnPhoto(r.looks, r.looks[std::size_t(i)]));
            expectPictureInBox(page, boxes.looks[std::size_t(i)],
                               pictureOnPage(boxes.looks[std::size_t(i)], shown), "look");
        }

        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Antes")));
        QVERIFY(text.contains(QStringLiteral("Consulta de Visagismo")));
        // This sentence must be present on every sheet, whatever the look count or text length.
        QVERIFY(text.contains(QStringLiteral("A simulação é uma ideia visual e não garante o resultado.")));
        for (int i = 0; i < looks; ++i)
            QVERIFY2(text.contains(QStringLiteral("Médios e Escuros nº %1").arg(11 + i)), qPrintable(text));
        if (longTexts) {
            // Shortened, never spilled: the start is there, then the ellipsis.
            QVERIFY(text.contains(QStringLiteral("Maria Aparecida dos Santos")));
            // The start of the name must survive and its tail must not, which shows the name was
            // shortened rather than dropped or spilled.
            QVERIFY(!text.contains(QStringLiteral("Pimentel de Sá")));
            QVERIFY(text.contains(QStringLiteral("Observação longa número 0")));
            QVERIFY(!text.contains(QStringLiteral("FIM-DAS-NOTAS")));
            QVERIFY(text.contains(QStringLiteral("…")));
            QVERIFY(text.contains(QStringLiteral("Base 6.0 com 30 volumes")));
        } else {
            // With short texts, each field must appear unshortened.
            QVERIFY(text.contains(QStringLiteral("Joana Prado")));
            QVERIFY(text.contains(QStringLiteral("Profissional: Carla Mendes")));
            QVERIFY(text.contains(QStringLiteral("13/12/2026")));
        }
    }

    void theHairSitsOnTheFaceAsOnTheScreen_data()
    {
        QTest::addColumn<int>("looks");
        QTest::addColumn<bool>("landscape");
        // One look and four looks give the largest and smallest look boxes.
        for (int looks : {1, 4})
            for (bool landscape : {false, true})
                QTest::addRow("%d looks, %s", looks, landscape ? "landscape" : "portrait")
                    << looks << landscape;
    }
    void theHairSitsOnTheFaceAsOnTheScreen()
    {
        QFETCH(int, looks);
        QFETCH(bool, landscape);
        QTemporaryDir dir;
        // Uses the flat photo so any red-minus-green difference inside the picture can only come
        // from the hair.
        const SheetRequest r = request(looks, landscape, false, true);
        const QString pdf = write(dir, r, QStringLiteral("rosto.pdf"));
        const QImage page = PdfPages::Render(pdf, int(kReadDpi));
        QVERIFY(!page.isNull());
        const SheetBoxes boxes = ConsultationSheetPainter::Boxes(r, 210, 297);
        for (int i = 0; i < looks; ++i) {
            const SheetLook &l = r.looks[std::size_t(i)];
            const MmRect &box = boxes.looks[std::size_t(i)];
            const int w = SheetPictures::Pixels(box.width, ConsultationSheetOutput::kPdfDotsPerInch);
            const int h = SheetPictures::Pixels(box.height, ConsultationSheetOutput::kPdfDotsPerInch);
            const SheetPicture shown = SheetPictures::Look(l, w, h, SheetPictures::HairsOnPhoto(r.looks, l));
            const QRectF picture = pictureOnPage(box, shown);
            // Photo pixels to page pixels at the read resolution.
            const double k = picture.width() / shown.crop.width;
            const auto pageX = [&](double x) { return picture.left() + (x - shown.crop.left) * k; };
            const auto pageY = [&](double y) { return picture.top() + (y - shown.crop.top) * k; };
            const PhotoRect &at = l.model.Placement();
            // The red block is the hair picture's 5..45 x 5..35 of 50 x 40.
            const double left = pageX(at.left + at.width * 5 / 50),
                         right = pageX(at.left + at.width * 45 / 50);
            const double top = pageY(at.top + at.height * 5 / 40),
                         bottom = pageY(at.top + at.height * 35 / 40);
            const double faceWidth = l.face->width * k;
            const Profile red = redProfile(page, picture.toAlignedRect(), 0x78828C);
            // Centres may be off by 1% of the face's width on the page. For a face 40 pixels wide
            // that is 0.4 pixels, and twice that for the sizes, since each size has two edges that
            // can err.
            const double tolerance = 0.01 * faceWidth;
            QVERIFY2(std::abs(red.centreX - (left + right) / 2) <= tolerance,
                     qPrintable(QStringLiteral("x %1 vs %2, face %3")
                                    .arg(red.centreX)
                                    .arg((left + right) / 2)
                                    .arg(faceWidth)));
            QVERIFY2(std::abs(red.centreY - (top + bottom) / 2) <= tolerance,
                     qPrintable(QStringLiteral("y %1 vs %2").arg(red.centreY).arg((top + bottom) / 2)));
            QVERIFY2(std::abs(red.width - (right - left)) <= 2 * tolerance,
                     qPrintable(QStringLiteral("width %1 vs %2").arg(red.width).arg(right - left)));
            QVERIFY2(std::abs(red.height - (bottom - top)) <= 2 * tolerance,
                     qPrintable(QStringLiteral("height %1 vs %2").arg(red.height).arg(bottom - top)));
        }
    }

    void textIsSelectableWithItsFontsEmbedded()
    {
        QTemporaryDir dir;
        // Long texts put more characters, including accented ones, through the fonts.
        const QString pdf = write(dir, request(2, false, true), QStringLiteral("fontes.pdf"));
        const QStringList lines =
            run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Too few lines also covers pdffonts failing, since run then returns nothing.
        QVERIFY(lines.size() > 2); // two heading lines, then one per font
        for (const QString &line : lines.mid(2)) {
            const QStringList columns =
                line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // name type [type...] encoding emb sub uni object ID
            QVERIFY2(columns.size() >= 7, qPrintable(line));
            // Counts from the end because a font's type can span several words. The last five
            // columns are emb, sub, uni and the two-part object ID, so emb is fifth from the end.
            QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
        }
    }

    void picturesAreJpegAt300DotsPerInch()
    {
        QTemporaryDir dir;
        const int looks = 3;
        const QString pdf = write(dir, request(looks, true, false), QStringLiteral("fotos.pdf"));
        const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One picture per look plus the "Antes" picture; short texts add no logo.
        QCOMPARE(lines.size() - 2, looks + 1);
        for (const QString &line : lines.mid(2)) {
            const QStringList c = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
            QVERIFY2(c.size() >= 14, qPrintable(line));
            // Index 8 is "enc" and index 12 is "x-ppi" in the column list above.
            QCOMPARE(c.at(8), QStringLiteral("jpeg"));
            // Two pixels per inch of slack for rounding the box's pixel count.
            QVERIFY2(std::abs(c.at(12).toDouble() - 300) <= 2, qPrintable(line));
        }
    }

    void fourLooksOfABigPhotoStayUnderFourMegabytes()
    {
        // A detailed 24-megapixel photo, the worst a JPEG meets: grain everywhere.
        Picture24 big(6000, 4000);
        // A fixed seed gives the same grain, and so a comparable file size, on every run.
        std::uint32_t seed = 12345;
        for (int y = 0; y < big.height(); ++y) {
            std::uint8_t *line = big.scanLine(y);
            for (int x = 0; x < big.width() * 3; ++x) {
                // A linear congruential step; its top five bits (seed >> 27, 0..31) are the grain.
                // Each byte is 90 + 0..79 + 0..31, at most 200, so it fits in a uint8.
                seed = seed * 1664525u + 1013904223u;
                // x counts bytes, three per pixel, so x / 3 is the pixel column and all three
                // channels of a pixel share the same ramp value.
                line[x] = std::uint8_t(90 + (x / 3 + y) % 80 + (seed >> 27));
            }
        }
        const FaceRect face{2600, 900, 800, 800};
        SheetRequest r;
        for (int i = 0; i < 4; ++i) {
            // Looks 1 and 3 carry a face and looks 2 and 4 do not, so both kinds of look go into
            // the file.
            r.looks.push_back(look(big, face, i + 1, i % 2 == 0));
            r.text.captions.push_back("Look " + std::to_string(i + 1));
        }
        r.text.title = "Tamanho";
        QTemporaryDir dir;
        const QString pdf = write(dir, r, QStringLiteral("grande.pdf"));
        QVERIFY(!pdf.isEmpty());
        const qint64 size = QFileInfo(pdf).size();
        qInfo("four looks of a 24-megapixel photo: %lld bytes", size);
        // The limit is 4 MiB, 4,194,304 bytes.
        QVERIFY2(size <= 4 * 1024 * 1024, qPrintable(QString::number(size)));
    }

    void letterPaperKeepsItsMargins()
    {
        QTemporaryDir dir;
        const SheetRequest r = request(4, false, true);
        const QString pdf = write(dir, r, QStringLiteral("carta.pdf"), QPageSize(QPageSize::Letter));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // Letter is 8.5 x 11 inches, that is 612 x 792 points at 72 points per inch.
        QVERIFY2(info.contains(QStringLiteral("612 x 792 pts")), qPrintable(info));
        const QImage page = PdfPages::Render(pdf, int(kReadDpi));
        // 215.9 x 279.4 mm is Letter in millimetres, so the expected printable area is computed
        // for the paper actually used.
        const SheetBoxes boxes = ConsultationSheetPainter::Boxes(r, 215.9, 279.4);
        QVERIFY(pagePixels(boxes.printable).adjusted(-1, -1, 1, 1).contains(PdfPages::InkBounds(page)));
    }

    void anUnwritableFileIsReportedAndLeavesNothing()
    {
        QTemporaryDir dir;
        // The parent folder does not exist, so the file cannot be created at all.
        const QString file = dir.filePath(QStringLiteral("nao-existe/folha.pdf"));
        QString error;
        QVERIFY(!ConsultationSheetOutput::WritePdf(file, request(1, false, false), QPageSize(QPageSize::A4),
                                                   {}, error));
        QCOMPARE(error, QStringLiteral("Não foi possível gravar o arquivo PDF."));
        // A failed write must not leave a partial file behind.
        QVERIFY(!QFileInfo::exists(file));
        // An existing file stays whole when the new one cannot be finished.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("so-leitura")));
        const QString kept = dir.filePath(QStringLiteral("so-leitura/folha.pdf"));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        old.close();
        // Without write permission on the folder, no new file can be created next to the old one.
        QFile::setPermissions(dir.filePath(QStringLiteral("so-leitura")), QFile::ReadOwner | QFile::ExeOwner);
        const bool wrote = ConsultationSheetOutput::WritePdf(kept, request(1, false, false),
                                                             QPageSize(QPageSize::A4), {}, error);
        // Permissions are restored before any check that could return early, so the temporary
        // directory can still be removed.
        QFile::setPermissions(dir.filePath(QStringLiteral("so-leitura")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Where the permission change does not stop writing, for example for a superuser, the
        // write succeeds and nothing further is checked.
        if (!wrote) {
            QFile again(kept);
            QVERIFY(again.open(QIODevice::ReadOnly));
            QCOMPARE(again.readAll(), QByteArray("antigo"));
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SheetPdfTest)
#include "SheetPdfTest.moc"
