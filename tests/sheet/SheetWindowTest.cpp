// "Folha de Consulta..." in the real main window: the open compositions
// offered in window order, their captions, the preview, the remembered
// salon and the PDF written from the window.
#include "ConsultationSheetOutput.h"
#include "ConsultationSheetPainter.h"
#include "FaceShapeTable.h"
#include "LandmarkModel.h"
#include "MainWindowFixture.h"
#include "PdfPages.h"
#include "ProgramWindows.h"
#include "SheetCommand.h"
#include "TF_CONSULTA.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TMenuItem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class SheetWindowTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    /** Runs the menu entry; `inspect` gets the window instead of its modal run. */
    void runSheet(const std::function<void(TF_CONSULTA &)> &inspect)
    {
        bool ran = false;
        // The runner stands in for the window's modal run, so `inspect` acts on the live window
        // and returns at once. It is cleared right after, so no later trigger calls a lambda that
        // holds this frame's `ran` and `inspect`.
        SheetCommand::SetRunner([&](TF_CONSULTA &sheet) {
            ran = true;
            inspect(sheet);
        });
        TMenuItem *entry = F_HAIR->MenuItem(QStringLiteral("FolhaConsulta1"));
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        SheetCommand::SetRunner({});
        // Still false means the trigger never reached the runner.
        QVERIFY(ran);
    }

    /** The salon photo, then `hairs` hairs inserted: 1 + hairs windows. */
    void openCompositions(int hairs)
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        for (int i = 1; i <= hairs; ++i)
            F_HAIR->InsertHair(QString::number(i));
        QCOMPARE(F_HAIR->CompositionCount(), 1 + hairs);
    }

private slots:
    // Test mode moves QStandardPaths to test locations, keeping the user's own files out of the
    // run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Removing the "sheet" group before each start makes every test a first start, with no
        // remembered salon, logo or reading choice. The remembering tests depend on this.
        QSettings(QStringLiteral("Quenda"), QStringLiteral("Quenda 5")).remove(QStringLiteral("sheet"));
        // Every test gets a fresh salon with four hairs per category and the main window shown.
        StartProgram(4);
    }
    void cleanup() { CloseProgram(); }

    void theEntryNeedsAComposition()
    {
        TMenuItem *entry = F_HAIR->MenuItem(QStringLiteral("FolhaConsulta1"));
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Folha de &Consulta..."));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        QVERIFY(!entry->isEnabled());
        // Called without a composition all the same, it says what to do.
        SheetCommand::SetRunner([](TF_CONSULTA &) { QFAIL("no window without a composition"); });
        // Calling the slot directly gets past the greyed entry. The runner fails the test if a
        // window is offered, and the only effect wanted is the collected message.
        F_HAIR->FolhaConsulta1Click();
        SheetCommand::SetRunner({});
        QCOMPARE(m_messages,
                 QStringList{QStringLiteral("Abra uma foto antes de montar a folha de consulta.")});
    }

    void theFirstFourCompositionsAreChosenInWindowOrder()
    {
        // The photo plus four hairs gives five compositions, one more than a sheet takes.
        openCompositions(4);
        const QList<TF_FILHO *> windows = F_HAIR->Compositions();
        // Applying a preset to the third window gives its caption a colour, which is checked below
        // through captions[1].
        F_HAIR->ApplyPreset(windows[2], 3);
        runSheet([&](TF_CONSULTA &sheet) {
            // There is one checkbox per open composition, and the first four in window order start
            // checked.
            QCOMPARE(int(sheet.CB_LOOKS.size()), 5);
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(sheet.CB_LOOKS[std::size_t(i)]->text(), windows[i]->windowTitle());
                QCOMPARE(sheet.CB_LOOKS[std::size_t(i)]->isChecked(), i < 4);
            }
            // A fifth would not fit: it waits until one is let go.
            QVERIFY(!sheet.CB_LOOKS[4]->isEnabled());
            // Unchecking the photo's look frees a place, so the fifth checkbox becomes usable.
            sheet.CB_LOOKS[0]->setChecked(false);
            QVERIFY(sheet.CB_LOOKS[4]->isEnabled());
            sheet.CB_LOOKS[4]->setChecked(true);
            // The request keeps the checked looks in window order. With the photo let go these are
            // windows 1 to 4, so looks[0] is windows[1] and looks[3] is windows[4].
            const SheetRequest request = sheet.Request();
            QCOMPARE(int(request.looks.size()), 4);
            QCOMPARE(request.looks[0].hairNumber, windows[1]->CurrentHairNumber());
            QCOMPARE(request.looks[3].hairNumber, windows[4]->CurrentHairNumber());
            // Captions: category, number, colour.
            const QString category = F_HAIR->CategoryName(windows[2]->HairCategory().toInt());
            QCOMPARE(QString::fromStdString(request.text.captions[1]),
                     QStringLiteral("%1 nº %2, Vermelho").arg(category).arg(windows[2]->CurrentHairNumber()));
            QCOMPARE(QString::fromStdString(request.text.captions[0]),
                     QStringLiteral("%1 nº %2").arg(category).arg(windows[1]->CurrentHairNumber()));
            // The date field starts at today.
            QCOMPARE(sheet.ED_DATA->date(), QDate::currentDate());
        });
    }

    void captionsAndTextsAreTheOperatorsAndTheClientHookFillsThem()
    {
        // The photo and one hair give two looks, both checked, so two captions.
        openCompositions(1);
        runSheet([](TF_CONSULTA &sheet) {
            sheet.ED_LEGENDAS[1]->setText(QStringLiteral("Corte repicado"));
            sheet.ED_NOTAS->setPlainText(QStringLiteral("Hidratar a cada 15 dias."));
            // SetClient fills the client name and the formula together.
            sheet.SetClient({"Rita Gomes", "6.0 + 20 vol"});
            const SheetRequest request = sheet.Request();
            QCOMPARE(request.text.captions.size(), 2u);
            // An edited caption replaces the generated one for that look.
            QCOMPARE(request.text.captions[1], std::string("Corte repicado"));
            QCOMPARE(request.text.clientName, std::string("Rita Gomes"));
            QCOMPARE(request.text.formula, std::string("6.0 + 20 vol"));
            QCOMPARE(request.text.notes, std::string("Hidratar a cada 15 dias."));
        });
    }

    void thePreviewIsThePageAndFollowsTheFields()
    {
        openCompositions(2);
        runSheet([](TF_CONSULTA &sheet) {
            // The preview is the page itself drawn as an image.
            const QImage first = sheet.PreviewImage();
            QVERIFY(!first.isNull());
            const QSizeF mm = ConsultationSheetOutput::DefaultPageSize().size(QPageSize::Millimeter);
            // The width in pixels is the page's millimetres divided by 25.4, times the preview
            // resolution, truncated. For example, a 210 mm page at 96 dots per inch gives
            // int(793.7) = 793.
            QCOMPARE(first.width(), int(mm.width() * TF_CONSULTA::kPreviewDotsPerInch / 25.4));
            sheet.ED_NOTAS->setPlainText(QStringLiteral("Nota que aparece na prévia"));
            // The test refreshes by hand before comparing, so the check does not depend on when
            // the window redraws by itself.
            sheet.RefreshPreview();
            QVERIFY(sheet.PreviewImage() != first);
            // No look chosen: nothing to print or save, and no page shown.
            for (QCheckBox *check : sheet.CB_LOOKS)
                check->setChecked(false);
            sheet.RefreshPreview();
            // With every look unchecked there is no page: the preview is a null image and both
            // output buttons are off.
            QVERIFY(sheet.PreviewImage().isNull());
            QVERIFY(!sheet.BT_PDF->isEnabled());
            QVERIFY(!sheet.BT_IMPRIMIR->isEnabled());
        });
    }

    void theSalonNameAndLogoAreRemembered()
    {
        QTemporaryDir dir;
        // The 120 by 60 size lets the second run recognise this logo by its size.
        QImage logo(120, 60, QImage::Format_ARGB32);
        logo.fill(QColor(200, 30, 90));
        const QString logoFile = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(logoFile));
        // A text file, to be refused as a logo.
        const QString notPicture = dir.filePath(QStringLiteral("logo.txt"));
        QFile text(notPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("não é imagem");
        text.close();

        openCompositions(1);
        runSheet([&](TF_CONSULTA &sheet) {
            // First start: no salon, no logo.
            QVERIFY(sheet.ED_SALAO->text().isEmpty());
            QVERIFY(sheet.Request().logo.isNull());
            QVERIFY(sheet.SetLogoFile(logoFile));
            // A refused file returns false and, as the second run shows, leaves the accepted logo
            // in place.
            QVERIFY(!sheet.SetLogoFile(notPicture));
            sheet.ED_SALAO->setText(QStringLiteral("Salão Aurora"));
            sheet.ED_PROFISSIONAL->setText(QStringLiteral("Bia"));
            // The sheet is closed with Rejected, yet the next run still finds salon, professional
            // and logo, so they are stored whether or not the sheet is used.
            sheet.done(QDialog::Rejected);
        });
        runSheet([&](TF_CONSULTA &sheet) {
            QCOMPARE(sheet.ED_SALAO->text(), QStringLiteral("Salão Aurora"));
            QCOMPARE(sheet.ED_PROFISSIONAL->text(), QStringLiteral("Bia"));
            QCOMPARE(sheet.Request().logo.size(), QSize(120, 60));
            // An empty path removes the logo and counts as success, so the third run finds none.
            QVERIFY(sheet.SetLogoFile(QString()));
        });
        runSheet([](TF_CONSULTA &sheet) { QVERIFY(sheet.Request().logo.isNull()); });
    }

    // The face's reading goes on the sheet when the operator asks for it,
    // and the choice is remembered; a look whose face was not read offers
    // nothing to put there.
    void theFacesReadingIsOnTheSheetWhenChosen()
    {
        // Wait gives null when no landmark model is available. The test then only checks that the
        // reading cannot be chosen.
        const bool model = LandmarkModel::Shared().Wait() != nullptr;
        const QString portrait = m_salon->AppDir() + QStringLiteral("Retrato.jpg");
        // The portrait is copied into the salon folder and opened from there, with one hair put on
        // it.
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"), portrait));
        F_HAIR->OpenPhotoFile(portrait);
        F_HAIR->InsertHair(QStringLiteral("1"));
        QStringList shapes;
        const FaceShapeTable table = FaceShapeTable::Defaults();
        for (const FaceShapeRule &rule : table.Rules())
            shapes << QString::fromStdString(rule.name + ": ");
        runSheet([&](TF_CONSULTA &sheet) {
            // The reading starts off, because init removed the remembered choice.
            QVERIFY(!sheet.CB_VISAGISMO->isChecked());
            QVERIFY(sheet.Request().text.visagismo.empty());
            if (!model) {
                QVERIFY(!sheet.CB_VISAGISMO->isEnabled());
                return;
            }
            QVERIFY(sheet.CB_VISAGISMO->isEnabled());
            sheet.RefreshPreview();
            const QImage without = sheet.PreviewImage();
            sheet.CB_VISAGISMO->setChecked(true);
            const QString reading = QString::fromStdString(sheet.Request().text.visagismo);
            bool named = false;
            for (const QString &shape : shapes)
                named = named || (reading.startsWith(shape) && reading.size() > shape.size() + 10);
            QVERIFY2(named, qPrintable(reading));
            // The painter's layout on a 210 by 297 page must give the reading a place.
            QVERIFY(!ConsultationSheetPainter::Boxes(sheet.Request(), 210, 297).visagismo.isEmpty());
            sheet.RefreshPreview();
            QVERIFY(sheet.PreviewImage() != without);
            sheet.done(QDialog::Rejected);
        });
        // Without a model the choice was never made, so nothing is remembered to check.
        if (!model)
            return;
        runSheet([](TF_CONSULTA &sheet) {
            // The choice is remembered from the previous run even though that run ended with
            // Rejected.
            QVERIFY(sheet.CB_VISAGISMO->isChecked());
            // Only the looks of the portrait are read: without them, no
            // reading to put on the sheet.
            for (QCheckBox *check : sheet.CB_LOOKS)
                check->setChecked(false);
            QVERIFY(!sheet.CB_VISAGISMO->isEnabled());
            QVERIFY(sheet.Request().text.visagismo.empty());
        });
    }

    void thePdfIsWrittenFromTheWindow()
    {
        // The photo and two hairs, so the PDF should name hair 1 and hair 2.
        openCompositions(2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("consulta.pdf"));
        runSheet([&](TF_CONSULTA &sheet) {
            sheet.ED_CLIENTE->setText(QStringLiteral("Lúcia Ferraz"));
            QVERIFY(sheet.SavePdf(pdf));
            // A folder that does not exist: told, nothing written.
            QVERIFY(!sheet.SavePdf(dir.filePath(QStringLiteral("falta/consulta.pdf"))));
        });
        // Only the failed save left a message; the good one reported nothing.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Não foi possível gravar o arquivo PDF.")});
        QCOMPARE(PdfPages::PageCount(pdf), 1);
        QProcess p;
        // Given "-" as its output, pdftotext writes the extracted text to standard output; the
        // test allows thirty seconds.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        // simplified() folds line breaks and runs of spaces, so a name split over lines in the PDF
        // still matches.
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        QVERIFY(text.contains(QStringLiteral("Lúcia Ferraz")));
        QVERIFY(text.contains(QStringLiteral(" nº 1")));
        QVERIFY(text.contains(QStringLiteral(" nº 2")));
        // The failed save created neither the missing folder nor a file in it.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("falta/consulta.pdf"))));
    }
};

// QTEST_MAIN builds the QApplication the windows need and runs each private slot as a test.
QTEST_MAIN(SheetWindowTest)
#include "SheetWindowTest.moc"
