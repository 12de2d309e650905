// Printing as a user would, through a real print spooler: a spooler of the
// test's own (private configuration, spool and output folders, listening
// only on a socket in a temporary folder) with a virtual PDF printer. The
// PDF it writes is rendered and measured.
#include "AppPrinter.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PdfPages.h"
#include "PrintGeometry.h"
#include "ProgramWindows.h"
#include "SheetLayout.h"
#include "TBitBtn.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_IMPRESSAO.h"
#include "TF_PREVIEW.h"
#include "TF_PREVIEW2.h"
#include "TImageAspect.h"
#include "TMenuItem.h"
#include "TToolItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

namespace {
// Temporary folder that main creates before the QApplication exists; it holds the spooler's out
// folder, start.log and cups.sock. It stays empty if mkdtemp failed, and main uses that to decide
// whether to stop the spooler.
QString g_spoolerDir;
// A non-empty text here makes initTestCase skip every test, giving this text as the reason.
QString g_spoolerProblem;

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example a'b becomes 'a'\''b', so a path with spaces or quotes stays one word in the
// std::system command line.
QString shellQuote(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

/** Accepts the print dialog once it is up, leaving the printer it shows. */
void acceptPrintDialogSoon(QString *printerShown)
{
    // The click that opens the dialog blocks in its modal loop, so this timer fires inside that
    // loop. If no QPrintDialog is the active modal widget at that moment, nothing happens and
    // printerShown stays empty, which makes the caller's QCOMPARE fail.
    QTimer::singleShot(300, [printerShown] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *printerShown = dialog->printer()->printerName();
        // Accepting ends the dialog's exec with Accepted, so printing goes on with the printer the
        // dialog showed.
        static_cast<QDialog *>(dialog)->accept();
    });
}
} // namespace

// Each test starts a fresh program through the fixture and prints the way a user would. It then
// compares the PDF that the private spooler's virtual printer left in out/ with geometry worked
// out from the printer's resolution and margins.
class SpoolerPrintTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    /** The PDF the virtual printer wrote for the next job. */
    QString waitForOutput(const QStringList &before)
    {
        // Only out/ is searched; it is the folder the virtual printer writes into under the
        // spooler folder.
        QDir out(g_spoolerDir + QStringLiteral("/out"));
        QElapsedTimer clock;
        clock.start();
        // Polls every 200 ms for up to 60 s. A new file counts only once PdfPages reports at least
        // one page in it. On timeout the result is an empty string, which the callers check.
        while (clock.elapsed() < 60000) {
            const QStringList now = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            for (const QString &name : now)
                if (!before.contains(name) && PdfPages::PageCount(out.filePath(name)) > 0)
                    return out.filePath(name);
            QTest::qWait(200);
        }
        return {};
    }

    // Taken before printing, so that waitForOutput can tell the new job's file from files left by
    // earlier jobs.
    QStringList outputs() const
    {
        return QDir(g_spoolerDir + QStringLiteral("/out")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // Makes n solid 400x500 photos, each saved as p<k>.bmp in AppDir and then opened. Their
    // colours step with k: k=0 gives (40,200,90) and k=7 gives (215,60,90), which the
    // contact-sheet test reads back at cells 1 and 8.
    void openColoured(int n)
    {
        for (int k = 0; k < n; ++k) {
            Picture24 photo(400, 500);
            photo.fill(40 + 25 * k, 200 - 20 * k, 90);
            const QString path = m_salon->AppDir() + QStringLiteral("p%1.bmp").arg(k);
            ImageFile::save(QFile::encodeName(path).toStdString(), photo);
            F_HAIR->OpenPhotoFile(path);
        }
        QCOMPARE(F_HAIR->CompositionCount(), n);
    }

private slots:
    void initTestCase()
    {
        if (!g_spoolerProblem.isEmpty())
            QSKIP(qPrintable(g_spoolerProblem));
        // Exactly one printer, the virtual PDF one, must be listed. This shows the print system
        // asks only the private spooler at CUPS_SERVER.
        QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList({QStringLiteral("QuendaPDF")}));
        QVERIFY(AppPrinter::HasInstalledPrinter());
        QCOMPARE(AppPrinter::Current().printerName(), QStringLiteral("QuendaPDF"));
        // NativeFormat means the job goes to the spooler instead of Qt's own PDF writer, so the
        // file tested is the one the virtual printer produces.
        QCOMPARE(AppPrinter::Current().outputFormat(), QPrinter::NativeFormat);
    }

    void init() { StartProgram(2, QSize(1000, 800)); }

    void cleanup() { CloseProgram(); }

    void oneCompositionPrintsOnAPortraitPage()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        // The composition window's size on screen; the expected ink area is twice this size on the
        // page.
        const QSize shown = c->size();
        const QStringList before = outputs();
        QString printerShown;
        acceptPrintDialogSoon(&printerShown);
        // Clicks the toolbar's own button widget instead of triggering the action, so the same
        // path a user's click takes is exercised.
        QWidget *button = F_HAIR->ToolBar1->widgetForAction(F_HAIR->ToolItem(QStringLiteral("BT_Imprimir")));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Proves the print dialog really appeared and already had the private printer selected.
        QCOMPARE(printerShown, QStringLiteral("QuendaPDF"));
        // Any message the program showed during printing is collected in m_messages and fails the
        // test, with the messages as the failure text.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        const QString pdf = waitForOutput(before);
        QVERIFY2(!pdf.isEmpty(), "the virtual printer wrote nothing");
        QCOMPARE(PdfPages::PageCount(pdf), 1);

        QPrinter &printer = AppPrinter::Current();
        const int dpi = printer.resolution();
        // Paper and margins in inches. The page is rendered at 100 pixels per inch, so an inch
        // value times 100 is a pixel position on the rendered image.
        const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Inch).size();
        const QMarginsF edge = printer.pageLayout().margins(QPageLayout::Inch);
        const QImage page = PdfPages::Render(pdf, 100);
        QVERIFY(!page.isNull());
        QVERIFY(page.height() > page.width()); // portrait
        QVERIFY(qAbs(page.width() - paper.width() * 100) <= 1.5);
        QVERIFY(qAbs(page.height() - paper.height() * 100) <= 1.5);
        // 200 device pixels from the printable corner, twice the window's size.
        const QRectF inches(edge.left() + 200.0 / dpi, edge.top() + 200.0 / dpi, 2.0 * shown.width() / dpi,
                            2.0 * shown.height() / dpi);
        const QRect expected(qRound(inches.left() * 100), qRound(inches.top() * 100),
                             qRound(inches.width() * 100), qRound(inches.height() * 100));
        const QRect ink = PdfPages::InkBounds(page, 250);
        // On failure the message prints the measured ink rectangle beside the expected one.
        QVERIFY2(PdfPages::Close(ink, expected, 3),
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

    void contactSheetPrintsOnALandscapePage()
    {
        openColoured(8);
        // Same route as a user: the preview menu, the preview's Imprimir, then the print form.
        // FormActivate is called directly, SpeedButton3 picks size mode 5 and BitBtn2 starts the
        // job.
        F_HAIR->MenuItem(QStringLiteral("PrintPreview1"))->trigger();
        F_PREVIEW2->Imprimir1->trigger();
        F_IMPRESSAO->FormActivate();
        QTest::mouseClick(F_IMPRESSAO->SpeedButton3, Qt::LeftButton);
        QCOMPARE(F_IMPRESSAO->SizeMode(), 5);
        const QStringList before = outputs();
        QString printerShown;
        acceptPrintDialogSoon(&printerShown);
        QTest::mouseClick(F_IMPRESSAO->BitBtn2, Qt::LeftButton);
        QCOMPARE(printerShown, QStringLiteral("QuendaPDF"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        const QString pdf = waitForOutput(before);
        QVERIFY2(!pdf.isEmpty(), "the virtual printer wrote nothing");
        QCOMPARE(PdfPages::PageCount(pdf), 1);

        QPrinter &printer = AppPrinter::Current();
        // Orientation is read back from the shared printer after the job, to show that the
        // contact-sheet route switched it to landscape.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        const int dpi = printer.resolution();
        // Printable area in device pixels, the unit PrintedSheetSize works in.
        const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
        const QMarginsF edge = printer.pageLayout().margins(QPageLayout::Inch);
        QImage page = PdfPages::Render(pdf, 100);
        QVERIFY(!page.isNull());
        // The paper goes through the printer upright: a landscape job comes
        // out as a portrait sheet with the picture turned a quarter to the
        // left. Turned back, it must read as the landscape page.
        if (page.height() > page.width())
            page = page.transformed(QTransform().rotate(90));
        QVERIFY2(page.width() > page.height(), "not landscape");
        // Worked rounding: a printable height of 2400 gives exactly 2000, while 2401/1.2 = 2000.83
        // rounds to 2001.
        const PrintGeometry::Size size =
            PrintGeometry::PrintedSheetSize(printable.width(), printable.height(), 778, 537, 5);
        // Size "3": the sheet is the printable height / 1.2 high.
        QCOMPARE(size.height, PrintGeometry::RoundHalfEven(printable.height() / 1.2));
        // DrawnRect is relative to its cell, so it is shifted by the cell's position into preview
        // coordinates. Cells 1 and 8 bound the whole grid that was drawn.
        const QRect first = F_PREVIEW->Cell(1)->DrawnRect().translated(F_PREVIEW->Cell(1)->pos());
        const QRect last = F_PREVIEW->Cell(8)->DrawnRect().translated(F_PREVIEW->Cell(8)->pos());
        // Scale factors that map preview coordinates onto the printed sheet's device pixels,
        // separately for each axis.
        const double sx = double(size.width) / 778, sy = double(size.height) / 537;
        // Turns a device-pixel offset into a rendered-page pixel: it adds 100 device pixels,
        // divides by dpi to get inches, adds the margin, then multiplies by 100 for the
        // 100-pixel-per-inch render.
        const auto at = [&](double devX, double devY) {
            return QPoint(qRound((edge.left() + (100 + devX) / dpi) * 100),
                          qRound((edge.top() + (100 + devY) / dpi) * 100));
        };
        // QRect's right() and bottom() are inclusive, so +1 gives the edge one past the last cell
        // pixel and makes the expected rectangle cover the full last cell.
        const QRect expected(at(first.left() * sx, first.top() * sy),
                             at((last.right() + 1) * sx, (last.bottom() + 1) * sy));
        const QRect ink = PdfPages::InkBounds(page);
        // Turned the right way: cell 1 top left, cell 8 bottom right.
        const QPoint one = at(first.center().x() * sx, first.center().y() * sy);
        const QPoint eight = at(last.center().x() * sx, last.center().y() * sy);
        // The colours at the two cell centres confirm which way the page was turned back. A turn
        // the wrong way would put cell 8's colour where cell 1's is expected.
        QVERIFY(PdfPages::Near(page.pixel(one), qRgb(40, 200, 90)));
        QVERIFY(PdfPages::Near(page.pixel(eight), qRgb(40 + 25 * 7, 200 - 20 * 7, 90)));
        QVERIFY2(PdfPages::Close(ink, expected, 3),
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
};

int main(int argc, char **argv)
{
    // The spooler must be up, and the print system pointed at it, before
    // anything asks for printers.
    QByteArray dir = qgetenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty.
    if (dir.isEmpty())
        dir = "/tmp";
    // mkdtemp replaces XXXXXX in place in the buffer. That is why dir.data() is passed, and
    // afterwards dir holds the real folder name.
    dir += "/quenda-spooler-XXXXXX";
    if (!mkdtemp(dir.data())) {
        g_spoolerProblem = QStringLiteral("no temporary folder for the spooler");
    } else {
        g_spoolerDir = QString::fromLocal8Bit(dir);
        // Both the script path and the folder are shell-quoted. The script's output goes to
        // start.log inside the folder, so a failure can be reported.
        const QString start =
            QStringLiteral("bash %1 start %2 >%2/start.log 2>&1")
                .arg(shellQuote(QStringLiteral(QUENDA_PRIVATE_SPOOLER)), shellQuote(g_spoolerDir));
        const int rc = std::system(start.toLocal8Bit().constData());
        // A non-zero exit status makes the log's contents the skip reason, so the test report says
        // why the spooler did not start.
        if (rc != 0) {
            QFile log(g_spoolerDir + QStringLiteral("/start.log"));
            log.open(QIODevice::ReadOnly);
            g_spoolerProblem = QStringLiteral("the private spooler could not start: ") +
                               QString::fromLocal8Bit(log.readAll()).trimmed();
        }
        // Set whether or not the start succeeded, before QApplication exists, so printer lookups
        // point only at the private socket.
        qputenv("CUPS_SERVER", (g_spoolerDir + QStringLiteral("/cups.sock")).toLocal8Bit());
    }
    int result;
    {
        // The application and test object are scoped so they are destroyed before the spooler is
        // stopped and its folder removed.
        QApplication app(argc, argv);
        SpoolerPrintTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (!g_spoolerDir.isEmpty()) {
        const QString stop =
            QStringLiteral("bash %1 stop %2")
                .arg(shellQuote(QStringLiteral(QUENDA_PRIVATE_SPOOLER)), shellQuote(g_spoolerDir));
        std::system(stop.toLocal8Bit().constData());
        // Setting QUENDA_KEEP_SPOOLER to any non-empty value keeps the folder, with its logs and
        // PDFs, for inspection.
        if (qEnvironmentVariableIsEmpty("QUENDA_KEEP_SPOOLER"))
            QDir(g_spoolerDir).removeRecursively();
    }
    // The exit code is qExec's result, even when every test was skipped.
    return result;
}

#include "SpoolerPrintTest.moc"
