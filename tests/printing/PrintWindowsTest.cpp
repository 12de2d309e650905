// The page view, both contact sheets, the print window and the print
// commands of the main window, printing into PDF files (no printer is
// installed for this test: the machine's spooler is kept out of it).
#include "AppPrinter.h"
#include "CompositionTestAccess.h"
#include "EPageSheet.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PageRecording.h"
#include "PdfPages.h"
#include "PictureImage.h"
#include "PrintGeometry.h"
#include "PrintPictures.h"
#include "ProgramWindows.h"
#include "SheetLayout.h"
#include "TBitBtn.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_IMPRESSAO.h"
#include "TF_PREVIEW.h"
#include "TF_PREVIEW2.h"
#include "TGradientPanel.h"
#include "TImage.h"
#include "TImageAspect.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TPageSheet.h"
#include "TRasterIMG.h"
#include "TResizeHandle.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
/** Clearly different colours, one per composition, none of them white. */
QRgb cellColour(int k)
{
    // Nine entries, so k must stay within 0 to 8; openColoured(9) uses every one of them. The
    // values carry no alpha byte, which is why pixel reads are masked with 0xffffff before they
    // are compared.
    static const QRgb colours[] = {0xc01010, 0x10a010, 0x1010c0, 0xc0c010, 0xc010c0,
                                   0x10c0c0, 0x804020, 0x402080, 0x208040};
    return colours[k];
}

/** The page view's recorded page played at printer pixels. */
QImage playPage(const TPageSheet &sheet)
{
    // The image is sized to the whole page in printer pixels, so coordinates of the recording map
    // one to one onto image pixels.
    const PageGeometry g = sheet.Geometry();
    QImage image(g.PagePixelsWidth(), g.PagePixelsHeight(), QImage::Format_ARGB32);
    // Starting transparent lets opaqueBounds tell drawn pixels from untouched ones; white paint
    // still counts as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Only page 1 is played, whatever page is current.
    sheet.Page(1).Play(painter);
    return image;
}

QRect opaqueBounds(const QImage &image)
{
    // Bounds start inverted so the first opaque pixel sets all four; if none is found, right stays
    // -1.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // QRect from two points is inclusive: a 100 by 100 fill at the origin gives left 0, right 99,
    // and so QRect(0, 0, 100, 100). With no ink at all, a null rectangle is returned.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

class PrintWindowsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // The solid photo is written into the salon's application folder; encodeName gives the file
    // name in the local 8-bit encoding for the std::string save call.
    QString writePhoto(const QString &name, QRgb colour, int width = 400, int height = 500)
    {
        Picture24 photo(width, height);
        photo.fill(qRed(colour), qGreen(colour), qBlue(colour));
        const QString path = m_salon->AppDir() + name;
        ImageFile::save(QFile::encodeName(path).toStdString(), photo);
        return path;
    }

    void openColoured(int n)
    {
        // Photo k gets colour k, so sheet cell k + 1 should show cellColour(k).
        for (int k = 0; k < n; ++k)
            F_HAIR->OpenPhotoFile(writePhoto(QStringLiteral("c%1.bmp").arg(k), cellColour(k)));
        QCOMPARE(F_HAIR->CompositionCount(), n);
    }

    static QRgb cellCentre(QWidget *cell)
    {
        const QImage shot = cell->grab().toImage();
        // Only the centre pixel is sampled, away from any border, and the alpha byte is masked off
        // to match cellColour.
        return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xffffff;
    }

    /** The PDF file the next print goes to, named as in the save dialog. */
    QString printInto(const QString &name)
    {
        const QString path = m_salon->AppDir() + name;
        // The suggested name is ignored and the fixed path is returned, so printing runs without
        // any dialog; cleanup removes the runner again.
        AppPrinter::SetSaveDialogRunner([path](const QString &) { return path; });
        return path;
    }

    void preview() { F_HAIR->MenuItem(QStringLiteral("PrintPreview1"))->trigger(); }

    void toPrintWindow()
    {
        preview();
        // Goes from the on-screen sheet to the print window through the sheet's Imprimir1 action,
        // as a user would.
        F_PREVIEW2->Imprimir1->trigger();
        QVERIFY(F_IMPRESSAO->isVisible());
        F_IMPRESSAO->FormActivate(); // activation is not delivered offscreen
    }

private slots:
    // Each test gets a freshly started program, and cleanup closes it, so forms and compositions
    // never carry over between tests.
    void init() { StartProgram(2, QSize(1000, 800)); }

    void cleanup()
    {
        // Both runners are cleared because some of them capture a test's local variables by
        // reference.
        AppPrinter::SetSaveDialogRunner({});
        AppPrinter::SetPrintDialogRunner({});
        CloseProgram();
    }

    // ------------------------------------------------------------ page view

    // Runs first: asking the print system for its printers is a good part of
    // a start-up, so nothing made at start may make the printer; the print
    // window's page must still come out as if it had been read then.
    void thePrinterIsMadeWhenThePrintWindowFirstNeedsIt()
    {
        // QtTest runs private slots in declaration order, so this check comes before any test that
        // shows the print window; the printer lives for the whole process.
        QVERIFY(!AppPrinter::Made());
        // Only reaching the page view member must not make the printer.
        TPageSheet *sheet = F_IMPRESSAO->PP_IMPRESSAO;
        QVERIFY(!AppPrinter::Made());
        F_IMPRESSAO->show();
        QVERIFY(AppPrinter::Made());
        QPrinter &printer = AppPrinter::Current();
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        // The expected margins are worked out from the printer's own readings, in the sheet's
        // unit, and clamped the way the sheet clamps them.
        const PageGeometry g(TPageSheet::ReadPrinter(&printer), sheet->MeasureUnit());
        QCOMPARE(sheet->MarginTop(), g.ClampMarginY(1.0));
        QCOMPARE(sheet->MarginBottom(), g.ClampMarginY(1.0));
        QCOMPARE(sheet->MarginLeft(), g.ClampMarginX(1.0));
        QCOMPARE(sheet->MarginRight(), g.ClampMarginX(1.0));
        QVERIFY(sheet->PaintBox()->width() >= sheet->ScrollRanges().width());
        // A sheet made once the printer exists starts at its minimum margins.
        TPageSheet later;
        QCOMPARE(later.MarginTop(), g.MinMarginY());
        QCOMPARE(later.MarginLeft(), g.MinMarginX());
        // A negative margin is clamped rather than refused, and it lands on the same value
        // ClampMarginX gives.
        later.SetMarginLeft(-5);
        QCOMPARE(later.MarginLeft(), g.ClampMarginX(-5));
    }

    void pageViewSizesFollowPrinterAndScreen()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        TPageSheet sheet;
        sheet.SetPrinter(&printer);
        sheet.SetScreenResolution(96, 96);
        sheet.SetOrientation(QPageLayout::Landscape);
        sheet.SetZoomPercent(25);
        // Letter is 8.5 by 11 inches; landscape at 96 dpi and 25% gives 11 * 24 = 264 by 8.5 * 24
        // = 204.
        QCOMPARE(sheet.ScreenPageSize(), QSize(264, 204));
        // The default shadow adds 12 to each range; with the shadow at zero only 2 remain (266 and
        // 206), so the shadow itself accounts for 10.
        QCOMPARE(sheet.ScrollRanges(), QSize(264 + 12, 204 + 12));
        sheet.SetShadowOffset(0);
        QCOMPARE(sheet.ScrollRanges(), QSize(266, 206));
        // Without a printer: a letter page, portrait as given.
        sheet.SetPrinter(nullptr);
        // With no printer, the page falls back to letter in portrait and a resolution of 300 dpi.
        QCOMPARE(sheet.ScreenPageSize(), QSize(204, 264));
        QCOMPARE(sheet.Geometry().DpiX(), 300);
    }

    void zoomLocationPlacesTheScrollBars()
    {
        TPageSheet sheet;
        sheet.SetPrinter(nullptr);
        sheet.SetScreenResolution(96, 96);
        sheet.resize(300, 200);
        sheet.show();
        // The viewport of 300 by 200 is far smaller than the page, so both scroll bars have room
        // to move.
        sheet.SetZoomPercent(100); // 816 x 1056 on screen
        const QSize range = sheet.ScrollRanges();
        QCOMPARE(range, QSize(816 + 12, 1056 + 12));
        const QSize view = sheet.viewport()->size();
        QCOMPARE(sheet.horizontalScrollBar()->value(), 0);
        QCOMPARE(sheet.verticalScrollBar()->value(), 0);
        sheet.SetZoomLocation(TPageSheet::TZoomLocation::TopCenter);
        // TopCenter centres only horizontally: half of the range that the viewport does not cover,
        // while the vertical bar stays at 0.
        QCOMPARE(sheet.horizontalScrollBar()->value(), (range.width() - view.width()) / 2);
        QCOMPARE(sheet.verticalScrollBar()->value(), 0);
        sheet.SetZoomLocation(TPageSheet::TZoomLocation::Center);
        // Center also centres vertically, by the same rule of half the uncovered range.
        QCOMPARE(sheet.verticalScrollBar()->value(), (range.height() - view.height()) / 2);
        QCOMPARE(sheet.horizontalScrollBar()->singleStep(), 16);
    }

    void pageViewRefusesChangesWhileGenerating()
    {
        TPageSheet sheet;
        sheet.SetPrinter(nullptr);
        // BeginDoc puts the sheet into generating mode with page 1 open, and the drawing goes onto
        // that page.
        sheet.BeginDoc();
        sheet.Canvas()->fillRect(0, 0, 100, 100, Qt::red);
        const double top = sheet.MarginTop();
        const QList<std::pair<std::function<void()>, QString>> refused = {
            {[&] { sheet.Clear(); }, QStringLiteral("Não pode limpar conteúdo enquanto imprimindo")},
            {[&] { sheet.SetOrientation(QPageLayout::Landscape); },
             QStringLiteral("Não pode mudar orientação da página enquanto imprimindo")},
            {[&] { sheet.SetMarginTop(2); },
             QStringLiteral("Não pode mudar margem de cima enquanto imprimindo")},
            {[&] { sheet.SetMarginBottom(2); },
             QStringLiteral("Não pode mudar margem de baixo enquanto imprimindo")},
            {[&] { sheet.SetMarginLeft(2); },
             QStringLiteral("Não pode mudar margem esquerda enquanto imprimindo")},
            {[&] { sheet.SetMarginRight(2); },
             QStringLiteral("Não pode mudar margem direita enquanto imprimindo")},
        };
        // Each operation must throw EPageSheet with exactly its own message. QFAIL returns from
        // the test rather than throwing, so the catch cannot swallow it.
        for (const auto &[operation, text] : refused) {
            try {
                operation();
                QFAIL(qPrintable(QStringLiteral("not refused: ") + text));
            } catch (const EPageSheet &e) {
                QCOMPARE(e.Message(), text);
            }
        }
        // The refusals left the document untouched: it is still generating, still one page, and
        // margin and orientation are as before.
        QVERIFY(sheet.Generating());
        QCOMPARE(sheet.PageCount(), 1);
        QCOMPARE(sheet.MarginTop(), top);
        QCOMPARE(sheet.Orientation(), QPageLayout::Portrait);
        sheet.EndDoc();
        // The drawing survived the refusals.
        QCOMPARE(opaqueBounds(playPage(sheet)), QRect(0, 0, 100, 100));
        // Once EndDoc has run, Clear is allowed and resets both the page count and the current
        // page to 0.
        sheet.Clear();
        QCOMPARE(sheet.PageCount(), 0);
        QCOMPARE(sheet.CurrentPage(), 0);
    }

    void marginsBelowThePrintersEdgesAreRaisedAtBeginDoc()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        TPageSheet sheet;
        sheet.SetPrinter(&printer);
        sheet.SetMarginLeft(0.1);
        // The printer's unprintable edge is 0.25 in, so 0.1 is raised to it straight away.
        QCOMPARE(sheet.MarginLeft(), 0.25); // clamped when set
        sheet.SetMarginLeft(0.3);
        sheet.SetMarginTop(0.3);
        sheet.SetMarginBottom(20);
        // Letter height is 11 in, so 20 is capped at the far edge, 11 - 0.25 = 10.75.
        QCOMPARE(sheet.MarginBottom(), 11.0 - 0.25);
        // Another printer with wider unprintable edges is chosen since.
        printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        // Changing the printer's margins does not touch the stored value; it is only checked again
        // at BeginDoc.
        QCOMPARE(sheet.MarginLeft(), 0.3);
        sheet.BeginDoc();
        // At BeginDoc the margins are raised to the new 0.5 in edge, and the bottom is lowered
        // from 10.75 to 11 - 0.5 = 10.5.
        QCOMPARE(sheet.MarginLeft(), 0.5);
        QCOMPARE(sheet.MarginTop(), 0.5);
        QCOMPARE(sheet.MarginBottom(), 10.5);
        sheet.EndDoc();
        // Units: margins follow the unit they are given in.
        sheet.SetMeasureUnit(TPageSheet::TMeasureUnit::Millimeters);
        // Switching units converts the stored margins: 0.5 in becomes 12.7 mm.
        QCOMPARE(sheet.MarginLeft(), 0.5 * 25.4);
        sheet.SetMeasureUnit(TPageSheet::TMeasureUnit::Inches);
        // The round trip through millimetres is compared with a tolerance, because converting back
        // may not restore 0.5 exactly.
        QVERIFY(qAbs(sheet.MarginLeft() - 0.5) < 1e-12);
    }

    void afterEndDocPageOneIsShown()
    {
        TPageSheet sheet;
        sheet.SetPrinter(nullptr);
        sheet.BeginDoc();
        sheet.Canvas()->fillRect(0, 0, 50, 50, Qt::red);
        // NewPage makes page 2 current, so the blue square goes onto page 2 only.
        sheet.NewPage();
        QCOMPARE(sheet.CurrentPage(), 2);
        sheet.Canvas()->fillRect(0, 0, 80, 80, Qt::blue);
        sheet.EndDoc();
        QCOMPARE(sheet.PageCount(), 2);
        QCOMPARE(sheet.CurrentPage(), 1);
        // The ink is the 50 by 50 red square of page 1; the blue 80 by 80 square on page 2 does
        // not show.
        QCOMPARE(opaqueBounds(playPage(sheet)), QRect(0, 0, 50, 50));
        try {
            // Page numbers run from 1 to PageCount; a page outside that range throws and leaves
            // the current page as it was.
            sheet.SetCurrentPage(3);
            QFAIL("page 3 of 2 accepted");
        } catch (const EPageSheet &e) {
            QCOMPARE(e.Message(), QStringLiteral("Número da Página deve estar entre 1 e 2"));
        }
        QCOMPARE(sheet.CurrentPage(), 1);
    }

    void pageViewPaintsGradientShadowPageRecordingAndMargins()
    {
        TPageSheet sheet;
        sheet.SetPrinter(nullptr);
        sheet.SetScreenResolution(96, 96);
        sheet.SetColor(QColor(200, 100, 40));
        sheet.SetMarginLeft(1.0);
        sheet.SetMarginTop(1.0);
        sheet.SetMarginRight(1.0);
        sheet.SetMarginBottom(1.0);
        sheet.resize(400, 400);
        // At 96 dpi and 25% zoom one inch is 24 screen pixels, so the portrait letter page is 204
        // by 264.
        sheet.SetZoomPercent(25);
        sheet.BeginDoc();
        // A red square an inch from the printable corner, an inch wide.
        sheet.Canvas()->fillRect(300, 300, 300, 300, Qt::red);
        sheet.EndDoc();
        const QImage shot = sheet.PaintBox()->grab().toImage();
        const int h = shot.height();
        // The background is black in the top row and the chosen colour in the bottom row.
        QCOMPARE(QColor(shot.pixel(0, 0)), QColor(0, 0, 0));
        QCOMPARE(QColor(shot.pixel(0, h - 1)), QColor(200, 100, 40));
        const QRect page = sheet.PageRect();
        QCOMPARE(page.size(), QSize(204, 264));
        // The page is centred horizontally in the paint box.
        QCOMPARE(page.left(), (sheet.PaintBox()->width() - 204) / 2);
        QCOMPARE(QColor(shot.pixel(page.left(), page.center().y())), QColor(Qt::black)); // border
        // The shadow shows two pixels past the right edge and two pixels below the bottom edge.
        QCOMPARE(shot.pixel(page.right() + 2, page.center().y()), sheet.ShadowColor().rgb());
        QCOMPARE(shot.pixel(page.center().x(), page.bottom() + 2), sheet.ShadowColor().rgb());
        // The recording: 0.25 in edge (6 px) + 1 px, then 1 in = 24 px per inch.
        const QPoint red = page.topLeft() + QPoint(6 + 1 + 24 + 12, 6 + 1 + 24 + 12);
        QCOMPARE(QColor(shot.pixel(red)), QColor(Qt::red));
        // The point (20, 20) lies inside the page but before the red square, which starts at 31,
        // so it is still white.
        QCOMPARE(QColor(shot.pixel(page.topLeft() + QPoint(20, 20))), QColor(Qt::white));
        // The margins: one inch in, dotted silver.
        const QRect margins = sheet.MarginRect();
        QCOMPARE(margins.left() - page.left(), 24);
        int silver = 0;
        // Twenty pixels straight down from the margin's top-left are sampled; a dotted line gives
        // a mix of silver and other pixels.
        for (int y = margins.top(); y < margins.top() + 20; ++y)
            silver += QColor(shot.pixel(margins.left(), y)) == QColor(192, 192, 192);
        QVERIFY2(silver >= 5 && silver <= 15, "margin line is not dotted silver");
    }

    void aRecordedPagePlaysBackAsDrawn()
    {
        // The same drawing straight onto an image and through a recording.
        const auto draw = [](QPainter &p) {
            p.fillRect(10, 10, 60, 40, Qt::red);
            p.setPen(QPen(Qt::blue, 3));
            p.setBrush(Qt::yellow);
            p.save();
            p.translate(100, 30);
            p.rotate(30);
            p.drawRect(0, 0, 50, 20);
            p.restore();
            p.setClipRect(20, 70, 40, 40);
            p.drawEllipse(10, 60, 80, 80);
            p.setClipping(false);
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::green);
            picture.setPixel(0, 0, qRgb(255, 0, 255));
            p.drawImage(QRect(120, 80, 40, 40), picture);
            p.setBrush(Qt::NoBrush);
            p.drawLine(0, 199, 199, 150);
        };
        QImage direct(200, 200, QImage::Format_ARGB32);
        direct.fill(Qt::white);
        {
            QPainter p(&direct);
            draw(p);
        }
        // The recording has the same 200 by 200 size as the image it is compared with.
        PageRecording page(QSize(200, 200), 300);
        {
            QPainter p(&page);
            draw(p);
        }
        QVERIFY(!page.IsEmpty());
        QImage played(200, 200, QImage::Format_ARGB32);
        played.fill(Qt::white);
        {
            QPainter p(&played);
            page.Play(p);
        }
        // The one-pixel diagonal line may step at a different pixel or so
        // (integer and real line drawing); everything else is exact.
        int differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                differing += played.pixel(x, y) != direct.pixel(x, y);
        QVERIFY2(differing <= 8, qPrintable(QString::number(differing)));
        // The diagonal line runs only through rows 150 to 199, so rows 0 to 139 have to match
        // exactly.
        QCOMPARE(played.copy(0, 0, 200, 140), direct.copy(0, 0, 200, 140));
        // Played at half size inside a clip: the drawing shrinks with it.
        QImage half(100, 100, QImage::Format_ARGB32);
        half.fill(Qt::white);
        {
            QPainter p(&half);
            // At half scale the red fill (10,10)-(70,50) covers (5,5)-(35,25), and the green image
            // (120,80)-(160,120) covers (60,40)-(80,60), with its magenta corner confined to
            // (60,40)-(65,45).
            p.scale(0.5, 0.5);
            page.Play(p);
        }
        QCOMPARE(QColor(half.pixel(20, 15)), QColor(Qt::red));
        QCOMPARE(QColor(half.pixel(70, 50)), QColor(Qt::green));
    }

    // ------------------------------------------------------------- sheets

    void nineCompositionsShowTheFirstEight()
    {
        openColoured(9);
        preview();
        QVERIFY(F_PREVIEW2->isVisible());
        QVERIFY(!F_PREVIEW->isVisible());
        for (int k = 1; k <= 8; ++k) {
            // A tolerance of 0 means each cell centre must hold the exact colour of its
            // composition on both sheets.
            QVERIFY(PdfPages::Near(cellCentre(F_PREVIEW->Cell(k)), cellColour(k - 1), 0));
            QVERIFY(PdfPages::Near(cellCentre(F_PREVIEW2->Cell(k)), cellColour(k - 1), 0));
        }
        // The ninth is on neither sheet.
        const QImage page = F_PREVIEW->grab().toImage();
        const QImage screen = F_PREVIEW2->Cell(1)->parentWidget()->grab().toImage();
        // Every third pixel of the page form and of the screen sheet is sampled, looking for the
        // ninth colour.
        for (const QImage &shot : {page, screen})
            for (int y = 0; y < shot.height(); y += 3)
                for (int x = 0; x < shot.width(); x += 3)
                    QVERIFY((shot.pixel(x, y) & 0xffffff) != cellColour(8));
        // The transfer file holds the last picture that passed.
        QVERIFY(QFile::exists(m_salon->AppDir() + QStringLiteral("Quenda5/Test.BMP")));
        QVERIFY(m_messages.isEmpty());
    }

    void aShorterPreviewLeavesNoEarlierClientBehind()
    {
        openColoured(3);
        preview();
        // Only the screen sheet is closed here; the three compositions are still open.
        F_PREVIEW2->close(); // closed by its frame: the cells stay
        QVERIFY(!F_PREVIEW2->Cell(3)->IsEmpty());
        // The last two composition windows are closed, and qWait(0) lets the pending events run so
        // that the count drops to 1.
        F_HAIR->MdiArea()->subWindowList().last()->close();
        F_HAIR->MdiArea()->subWindowList().last()->close();
        QTest::qWait(0);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        preview();
        QVERIFY(!F_PREVIEW->Cell(1)->Picture().isNull());
        QVERIFY(!F_PREVIEW2->Cell(1)->IsEmpty());
        // Cells 2 to 3, filled by the earlier preview, have to be empty again on both sheets.
        for (int k = 2; k <= 8; ++k) {
            QVERIFY(F_PREVIEW->Cell(k)->Picture().isNull());
            QVERIFY(F_PREVIEW2->Cell(k)->IsEmpty());
        }
    }

    void cellsCentreTallAndWidePictures()
    {
        TImageAspect cell(QStringLiteral("ImageAspect1"));
        cell.resize(185, 257);
        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(Qt::blue);
        // The tall picture is scaled by 257/400 = 0.6425, which makes it 64 pixels wide, centred
        // at x = (185 - 64) / 2 = 60.
        cell.SetPicture(tall);
        // Setting a picture leaves the widget's own size alone; only the drawn rectangle changes.
        QCOMPARE(cell.size(), QSize(185, 257));
        QCOMPARE(cell.DrawnRect(), QRect(60, 0, 64, 257));
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        cell.SetPicture(wide);
        // The wide picture is scaled by 185/400 = 0.4625, which makes it 46 pixels high, centred
        // at y = (257 - 46) / 2 = 105.
        QCOMPARE(cell.DrawnRect(), QRect(0, 105, 185, 46));

        QWidget page;
        QPalette white;
        white.setColor(QPalette::Window, Qt::white);
        page.setPalette(white);
        // The white parent fills in behind the raster, so any area the picture leaves uncovered
        // grabs as white.
        page.setAutoFillBackground(true);
        TRasterIMG raster(QStringLiteral("RasterIMG1"), &page);
        raster.resize(185, 257);
        TRasterBMP picture(100, 400);
        picture.SetDimensions(100, 400);
        Picture24 blue(100, 400);
        blue.fill(0, 0, 255);
        picture.LoadFromBitmapHandle(blue);
        raster.SetPicture(picture);
        QCOMPARE(raster.DrawnRect(), QRect(60, 0, 64, 257));
        const QImage shot = raster.grab().toImage();
        // x = 92 lies inside the drawn columns 60 to 123, while 30 and 150 lie outside them.
        QCOMPARE(QColor(shot.pixel(92, 128)), QColor(Qt::blue));
        QCOMPARE(QColor(shot.pixel(30, 128)), QColor(Qt::white)); // the cell's background
        QCOMPARE(QColor(shot.pixel(150, 128)), QColor(Qt::white));
        QCOMPARE(raster.Drawn().size(), QSize(64, 257));
        raster.Clear();
        QVERIFY(raster.IsEmpty());
        QVERIFY(raster.DrawnRect().isEmpty());
    }

    void oneCompositionFillsCellOneOnlyAndIsCentred()
    {
        openColoured(1);
        preview();
        // The composition window is relatively wider than a cell: centred
        // vertically, full width.
        TImageAspect *cell = F_PREVIEW->Cell(1);
        const QRect drawn = cell->DrawnRect();
        // A picture relatively wider than the 185 by 257 cell fills its whole width and is centred
        // vertically.
        QCOMPARE(drawn.width(), 185);
        QVERIFY(drawn.top() > 0);
        QCOMPARE(drawn.top(), (257 - drawn.height()) / 2);
        for (int k = 2; k <= 8; ++k)
            QVERIFY(F_PREVIEW->Cell(k)->Picture().isNull());
    }

    void previewFinishesAResizeAndHidesTheColourPanel()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        F_HAIR->Redimensionar1Click();
        // Insert followed by resize attaches the resize handle SH1 to Image2, and the test then
        // sizes Image2 by hand.
        QVERIFY(parts(c)->SH1->Attached());
        parts(c)->Image2->resize(90, 70);
        F_HAIR->GradientPanel1->show();
        preview();
        // The preview ends the resize: the handle is detached and Image2 keeps its size, its
        // picture now rendered at 90 by 70.
        QVERIFY(!parts(c)->SH1->Attached());
        QCOMPARE(parts(c)->Image2->size(), QSize(90, 70));
        QCOMPARE(parts(c)->Image2->Picture().width(), 90); // baked at its on-screen size
        QVERIFY(!F_HAIR->GradientPanel1->isVisible());
    }

    void leavingThePreviewEmptiesItsCells_data()
    {
        QTest::addColumn<bool>("byEscape");
        // Two rows: Esc pressed on the sheet, and the Sair1 action.
        QTest::newRow("Esc") << true;
        QTest::newRow("menu") << false;
    }

    void leavingThePreviewEmptiesItsCells()
    {
        QFETCH(bool, byEscape);
        openColoured(2);
        preview();
        QVERIFY(!F_PREVIEW2->Cell(2)->IsEmpty());
        if (byEscape)
            QTest::keyClick(F_PREVIEW2, Qt::Key_Escape);
        else
            F_PREVIEW2->Sair1->trigger();
        QVERIFY(!F_PREVIEW2->isVisible());
        for (int k = 1; k <= 8; ++k)
            QVERIFY(F_PREVIEW2->Cell(k)->IsEmpty());
        // The page form keeps its pictures for printing.
        QVERIFY(!F_PREVIEW->Cell(2)->Picture().isNull());
    }

    // ------------------------------------------------------- print window

    void printFromPreviewTakesThePageFormWithWhiteEdges()
    {
        openColoured(8);
        preview();
        F_PREVIEW2->Imprimir1->trigger();
        QVERIFY(F_IMPRESSAO->isVisible());
        // The print step first renders the page form into the scratch bitmap at the page size of
        // SheetLayout.
        const Picture24 &scratch = F_HAIR->ImageView1->Bitmap();
        QCOMPARE(scratch.width(), SheetLayout::kPageWidth);
        QCOMPARE(scratch.height(), SheetLayout::kPageHeight);
        for (int x = 0; x < scratch.width(); ++x)
            QCOMPARE(scratch.pixel(x, 0), 0xffffffu);
        for (int y = 0; y < scratch.height(); ++y)
            QCOMPARE(scratch.pixel(0, y), 0xffffffu);
        const QRect cell8 = F_PREVIEW->Cell(8)->geometry();
        // Cell geometry on the page form maps one to one onto scratch pixels, so the centre of
        // cell 8 holds the eighth colour.
        QCOMPARE(scratch.pixel(cell8.center().x(), cell8.center().y()), std::uint32_t(cellColour(7)));
    }

    void sizeButtonsPlaceThePictureOnThePageView()
    {
        openColoured(2);
        toPrintWindow();
        QCOMPARE(F_IMPRESSAO->SizeMode(), 3);
        QVERIFY(F_IMPRESSAO->SpeedButton1->isChecked());
        TPageSheet *view = F_IMPRESSAO->PP_IMPRESSAO;
        QCOMPARE(view->Orientation(), QPageLayout::Landscape);
        QCOMPARE(view->ZoomPercent(), 25);
        QCOMPARE(view->CurrentPage(), 1);
        struct Case
        {
            QToolButton *button;
            int mode, origin;
        };
        // Each button, the size mode it sets, and the pixel where the ink starts on the page view:
        // 225 for mode 5, 300 for the others.
        const Case cases[] = {{F_IMPRESSAO->SpeedButton3, 5, 225},
                              {F_IMPRESSAO->SpeedButton2, 4, 300},
                              {F_IMPRESSAO->SpeedButton1, 3, 300}};
        for (const Case &c : cases) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            QCOMPARE(F_IMPRESSAO->SizeMode(), c.mode);
            QVERIFY(c.button->isChecked());
            const QImage page = playPage(*view);
            // The sheet starts at the origin and ends at size-mode times
            // its size, cut by the page's edge.
            const QRect ink = opaqueBounds(page);
            QCOMPARE(ink.topLeft(), QPoint(c.origin, c.origin));
            // The right edge is 778 times the mode, cut at the page: 2334 for mode 3, and for mode
            // 5, 3890, cut to the page width if that is smaller.
            QCOMPARE(ink.right() + 1, std::min(778 * c.mode, page.width()));
            QCOMPARE(ink.bottom() + 1, std::min(537 * c.mode, page.height()));
        }
        // The size chosen stays for the rest of the run.
        F_IMPRESSAO->close();
        toPrintWindow();
        QCOMPARE(F_IMPRESSAO->SizeMode(), 3);
        QVERIFY(F_IMPRESSAO->SpeedButton1->isChecked());
    }

    void pureGreenIsLeftOutOfThePageViewButPrinted()
    {
        F_HAIR->OpenPhotoFile(writePhoto(QStringLiteral("green.bmp"), qRgb(0, 255, 0)));
        toPrintWindow();
        const QRect cell = F_PREVIEW->Cell(1)->geometry();
        const QPoint centre = cell.center();
        const QImage page = playPage(*F_IMPRESSAO->PP_IMPRESSAO);
        // Size "1": the sheet point (x, y) lands near 300 + (3x - 300) * x / 778.
        const auto onPage = [](QPoint p) {
            // For the mode 3 sheet, sheet point (700, 400) lands at 300 + 2034 * 700 / 778 = 2130
            // across and 300 + 1311 * 400 / 537 = 1276 down.
            return QPoint(300 + int((778.0 * 3 - 300) * p.x() / 778),
                          300 + int((537.0 * 3 - 300) * p.y() / 537));
        };
        // Alpha 0 means nothing at all was drawn where the green picture sits.
        QCOMPARE(qAlpha(page.pixel(onPage(centre))), 0);
        QCOMPARE(page.pixel(onPage(QPoint(700, 400))), qRgb(255, 255, 255)); // empty cell: white, drawn
        // Printed, the green is there.
        const QString pdf = printInto(QStringLiteral("green.pdf"));
        QTest::mouseClick(F_IMPRESSAO->BitBtn2, Qt::LeftButton);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // The PDF is rendered at 75 dpi, a quarter of the 300 dpi job, so device positions are
        // divided by 4.
        const QImage printed = PdfPages::Render(pdf, 75);
        QVERIFY(!printed.isNull());
        // 75 dpi render of a 300 dpi job: a quarter of the device pixels.
        const PrintGeometry::Size size = PrintGeometry::PrintedSheetSize(3150, 2400, 778, 537, 3);
        const QPoint at((75 + 100 + centre.x() * size.width / 778) / 4,
                        (75 + 100 + centre.y() * size.height / 537) / 4);
        QVERIFY2(PdfPages::Near(printed.pixel(at), qRgb(0, 255, 0)), "green not printed");
    }

    void escapeClosesThePrintWindow_data()
    {
        QTest::addColumn<QString>("from");
        // Esc is sent to the window itself, to the Imprimir button and to the Sair button in turn.
        QTest::newRow("window") << QString();
        QTest::newRow("Imprimir") << QStringLiteral("BitBtn2");
        QTest::newRow("Sair") << QStringLiteral("BitBtn1");
    }

    void escapeClosesThePrintWindow()
    {
        QFETCH(QString, from);
        openColoured(1);
        toPrintWindow();
        QWidget *target = from.isEmpty() ? static_cast<QWidget *>(F_IMPRESSAO)
                                         : F_IMPRESSAO->findChild<QPushButton *>(from);
        QVERIFY(target);
        bool asked = false;
        // The runner only records that it was called; returning an empty name would cancel any
        // print it started.
        AppPrinter::SetSaveDialogRunner([&asked](const QString &) {
            asked = true;
            return QString();
        });
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!F_IMPRESSAO->isVisible());
        QVERIFY(!asked); // Esc on "&Imprimir" does not print
    }

    void sairClosesThePrintWindow()
    {
        openColoured(1);
        toPrintWindow();
        // Clicking Sair closes the print window without a key press.
        QTest::mouseClick(F_IMPRESSAO->BitBtn1, Qt::LeftButton);
        QVERIFY(!F_IMPRESSAO->isVisible());
    }

    // ------------------------------------------------------------ printing

    void sheetPrintsLandscapeAtEachSize_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mode");
        // Button 1 selects mode 3 and button 3 selects mode 5.
        QTest::newRow("1") << 1 << 3;
        QTest::newRow("3") << 3 << 5;
    }

    void sheetPrintsLandscapeAtEachSize()
    {
        QFETCH(int, button);
        QFETCH(int, mode);
        openColoured(8);
        toPrintWindow();
        QTest::mouseClick(F_IMPRESSAO->findChild<QToolButton *>(QStringLiteral("SpeedButton%1").arg(button)),
                          Qt::LeftButton);
        const QString pdf = printInto(QStringLiteral("sheet.pdf"));
        QTest::mouseClick(F_IMPRESSAO->BitBtn2, Qt::LeftButton);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(PdfPages::PageCount(pdf), 1);
        const QImage page = PdfPages::Render(pdf, 100);
        // At 100 dpi landscape letter is 11 by 8.5 inches, so 1100 by 850 pixels.
        QCOMPARE(page.size(), QSize(1100, 850)); // letter, landscape
        // 300 dpi job: printable corner 75, sheet 100 further; its height is
        // the printable height / divisor.
        const PrintGeometry::Size size = PrintGeometry::PrintedSheetSize(3150, 2400, 778, 537, mode);
        // The printed height equals the printable height divided by the mode's divisor, rounded
        // half to even.
        QCOMPARE(size.height, PrintGeometry::RoundHalfEven(2400 / PrintGeometry::SheetDivisor(mode)));
        // The ink is the cells: from cell 1's picture to cell 8's.
        const QRect first = F_PREVIEW->Cell(1)->DrawnRect().translated(F_PREVIEW->Cell(1)->pos());
        const QRect last = F_PREVIEW->Cell(8)->DrawnRect().translated(F_PREVIEW->Cell(8)->pos());
        const double sx = size.width / 778.0, sy = size.height / 537.0;
        // 175 is 75 plus 100 in 300 dpi pixels; dividing by 3 converts to the 100 dpi render.
        const QRect expected(
            QPoint(int((175 + first.left() * sx) / 3), int((175 + first.top() * sy) / 3)),
            QPoint(int((175 + (last.right() + 1) * sx) / 3), int((175 + (last.bottom() + 1) * sy) / 3)));
        const QRect ink = PdfPages::InkBounds(page);
        // A tolerance of 2 pixels absorbs rounding in the layout and in the PDF render.
        QVERIFY2(PdfPages::Close(ink, expected, 2),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4 expected %5,%6 %7x%8")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));
    }

    void oneCompositionPrintsWhatIsVisibleAtTwiceItsSize()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        parts(c)->Image1->SetZoom(200);
        // An out-of-range view position is expected to end up at the lower-right limit.
        parts(c)->Image1->SetViewXY(100000, 100000); // scrolled to the lower right
        const QImage shown = c->grab().toImage();
        const QString pdf = printInto(QStringLiteral("one.pdf"));
        // The main window's print command prints the active composition alone, in portrait.
        F_HAIR->MenuItem(QStringLiteral("Imprimir1"))->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(PdfPages::PageCount(pdf), 1);
        const QImage page = PdfPages::Render(pdf, 300);
        QCOMPARE(page.size(), QSize(2550, 3300)); // letter, portrait, 300 dpi
        // 200 device pixels from the printable corner (a quarter inch in).
        const QRect where(275, 275, 2 * shown.width(), 2 * shown.height());
        QVERIFY(PdfPages::Close(PdfPages::InkBounds(page, 250), where, 2));
        // The photo's lower right corner as it was on screen, doubled.
        const QPoint corner =
            parts(c)->Image1->ClientArea()->mapTo(c, QPoint(parts(c)->Image1->ClientArea()->width() - 4,
                                                            parts(c)->Image1->ClientArea()->height() - 4));
        const QRgb onScreen = shown.pixel(corner);
        QVERIFY(PdfPages::Near(onScreen, TestSalon::Photo().pixel(398, 298) | 0xff000000u, 6));
        // Each screen pixel becomes a 2 by 2 block on the page; the +1 samples inside that block
        // rather than on its edge.
        QVERIFY(PdfPages::Near(page.pixel(275 + 2 * corner.x() + 1, 275 + 2 * corner.y() + 1), onScreen));
        const QPoint middle(shown.width() / 2, shown.height() / 2);
        QVERIFY(PdfPages::Near(page.pixel(275 + 2 * middle.x(), 275 + 2 * middle.y()), shown.pixel(middle)));
    }

    void aCancelledDialogPrintsNothing()
    {
        openColoured(1);
        bool asked = false;
        AppPrinter::SetSaveDialogRunner([&asked](const QString &suggested) {
            asked = true;
            // Offered in the user's documents folder.
            [&] { QVERIFY(suggested.endsWith(QLatin1String(".pdf"))); }();
            // An empty name is taken as a cancelled dialog.
            return QString();
        });
        const QString before = AppPrinter::Current().outputFileName();
        F_HAIR->Imprimir1Click();
        QVERIFY(asked);
        // The cancel leaves the printer's output file as it was, and nothing is written.
        QCOMPARE(AppPrinter::Current().outputFileName(), before);
        QVERIFY(m_messages.isEmpty());
        // The scratch image already holds the snapshot.
        QCOMPARE(F_HAIR->ImageView1->Bitmap().width(), F_HAIR->ActiveComposition()->width());
    }

    void aFileThatCannotBeWrittenIsReported()
    {
        openColoured(1);
        // None of the folders exists, so the PDF cannot be created.
        const QString bad = m_salon->AppDir() + QStringLiteral("no/such/folder/x.pdf");
        AppPrinter::SetSaveDialogRunner([bad](const QString &) { return bad; });
        F_HAIR->Imprimir1Click();
        // Exactly one message, naming the path at its end; the composition is still open after the
        // failed print.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo.")));
        QVERIFY(m_messages[0].endsWith(bad));
        QVERIFY(!QFile::exists(bad));
        QCOMPARE(F_HAIR->CompositionCount(), 1);
    }

    void theSaveDialogNamesThePdf()
    {
        openColoured(1);
        const QString pdf = m_salon->AppDir() + QStringLiteral("dialog.pdf");
        // The real dialog, answered as a user would: a name typed, then Save.
        QTimer::singleShot(200, [pdf] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                qWarning() << "no file dialog" << QApplication::activeModalWidget();
                return;
            }
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit) {
                qWarning() << "no file name field";
                return;
            }
            edit->selectAll();
            QTest::keyClicks(edit, pdf);
            // Return accepts the typed name, as the Save button would.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        F_HAIR->Imprimir1Click();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // The name chosen in the dialog becomes the printer's output file.
        QCOMPARE(AppPrinter::Current().outputFileName(), pdf);
        QCOMPARE(PdfPages::PageCount(pdf), 1);
    }

    void aPictureFittedToOnePage()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Margins of 10 mm leave 190 by 277 mm printable on A4.
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        const QString pdf = m_salon->AppDir() + QStringLiteral("fitted.pdf");
        printer.setOutputFileName(pdf);
        Picture24 wide(300, 100);
        wide.fill(200, 30, 30);
        QVERIFY(PrintPictures::PrintFitted(printer, wide));
        const QImage page = PdfPages::Render(pdf, 100);
        // A4 is 210 by 297 mm, so 827 by 1169 pixels at 100 dpi.
        QCOMPARE(page.width(), 827); // A4 portrait at 100 dpi
        QVERIFY(qAbs(page.height() - 1169) <= 1);
        // Printable width 190 mm: 748 px at 100 dpi, a third as high, centred.
        const QRect ink = PdfPages::InkBounds(page);
        // 190 mm is 7.48 in, or 748 pixels; the 3:1 picture is therefore 249 high, starts at 10 mm
        // (39 pixels) and is centred at about 584.
        QVERIFY(qAbs(ink.width() - 748) <= 2);
        QVERIFY(qAbs(ink.height() - 249) <= 2);
        QVERIFY(qAbs(ink.left() - 39) <= 2);
        QVERIFY(qAbs(ink.center().y() - 1169 / 2) <= 2);
        // An empty picture prints nothing and returns false.
        QVERIFY(!PrintPictures::PrintFitted(printer, Picture24()));
    }
};

int main(int argc, char **argv)
{
    // No printer of the machine may take part here: the spooler is sent to
    // a socket that does not exist, so every job goes to a PDF file.
    qputenv("CUPS_SERVER",
            QByteArray("/nonexistent/quenda-test-") + QByteArray::number(QCoreApplication::applicationPid()));
    // The real save dialog remembers its folder: not in the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    // The environment variable has to be set before the application and its print support start
    // up; the process id makes the path unique per run.
    QApplication app(argc, argv);
    PrintWindowsTest test;
    // qExec runs the private slots in declaration order, which the first test relies on.
    return QTest::qExec(&test, argc, argv);
}

#include "PrintWindowsTest.moc"
