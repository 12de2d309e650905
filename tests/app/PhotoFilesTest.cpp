// Capture, save and printer set-up through the main window's commands.
#include "CompositionTestAccess.h"
#include "FileFormatCheck.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "SaneTestBackend.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TPrinterSetupDialog.h"
#include "TResizeHandle.h"
#include "TSaveImageDialog.h"
#include "TToolItem.h"
#include "TestSalon.h"
#include "TwainSource.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Each test drives the main window's command handlers directly. Dialogs are answered through
// installed runners, captures come from a test scanner backend, and results are checked by
// reloading written files and by reading m_messages. cleanup clears the runners so that none
// outlives its test.
class PhotoFilesTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    static Picture24 load(const QString &path)
    {
        Picture24 picture;
        // The load result is not checked; a comparison against the picture catches a failed load.
        ImageFile::load(QFile::encodeName(path).toStdString(), picture);
        return picture;
    }

    void saveAs(const QString &name)
    {
        // The name is captured by value because the runner stays installed until cleanup or until
        // it is replaced.
        TSaveImageDialog::SetRunner([name](TSaveImageDialog &d) {
            d.SetFileName(name);
            return true;
        });
        F_HAIR->Salvarcomo1Click();
    }

private slots:
    void initTestCase()
    {
        // The test backend stands in for a scanner, and without a progress dialog no window blocks
        // the capture.
        UseSaneTestBackend();
        TwainSource::SetProgressDialogEnabled(false);
    }

    void init() { StartProgram(2, QSize(1000, 800)); }

    void cleanup()
    {
        TSaveImageDialog::SetRunner({});
        TPrinterSetupDialog::SetRunner({});
        CloseProgram();
    }

    void twoCapturesGiveTwoTempFilesAndTwoWindows()
    {
        F_HAIR->CapturaTWAIN1Click();
        F_HAIR->CapturaTWAIN1Click();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        // Each capture gets its own numbered temp file, so the second doesn't overwrite the first.
        const QString temp1 = m_salon->AppDir() + QStringLiteral("Quenda5/Temp1.BMP");
        const QString temp2 = m_salon->AppDir() + QStringLiteral("Quenda5/Temp2.BMP");
        QVERIFY(QFile::exists(temp1));
        QVERIFY(QFile::exists(temp2));
        QCOMPARE(parts(F_HAIR->Compositions()[0])->lblFilename, temp1);
        QCOMPARE(parts(F_HAIR->Compositions()[1])->lblFilename, temp2);
        // The window shows what was captured, as stored.
        QCOMPARE(parts(F_HAIR->Compositions()[1])->Image1->Bitmap(), load(temp2));
        QVERIFY(parts(F_HAIR->Compositions()[1])->Image2->isVisible());
        QVERIFY(!F_HAIR->HandOff().FromClipboard);
    }

    void aFailedCaptureSaysSoAndOpensNothing()
    {
        // An unknown source name makes the capture fail.
        F_HAIR->Twain->SetSourceName(QStringLiteral("test:99"));
        F_HAIR->CapturaTWAIN1Click();
        QCOMPARE(m_messages, QStringList({QStringLiteral("Captura Twain falhou.")}));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        // A failed capture doesn't count as a capture.
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 0);
    }

    void saveWithJpgWritesJpegAndWithoutExtensionABitmap()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QVERIFY(F_HAIR->ActiveComposition());
        const QString jpg = m_salon->AppDir() + QStringLiteral("saida.jpg");
        saveAs(jpg);
        // The written bytes are checked, not the name, so a jpg extension must really produce JPEG
        // data.
        QCOMPARE(FileFormatCheck::check(QFile::encodeName(jpg).toStdString(), true), ImageFormat::Jpeg);
        // With no extension, the file comes out as saida.bmp holding a bitmap.
        saveAs(m_salon->AppDir() + QStringLiteral("saida"));
        const QString bmp = m_salon->AppDir() + QStringLiteral("saida.bmp");
        QCOMPARE(FileFormatCheck::check(QFile::encodeName(bmp).toStdString(), true), ImageFormat::Bmp);
        QVERIFY(m_messages.isEmpty());
        // The photo and the hair files are never written by saving.
        QCOMPARE(load(m_salon->PhotoPath()), TestSalon::Photo());
    }

    void saveWritesTheCompositionAsShownAtItsZoom()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        parts(c)->Image2->move(30, 40);
        // Zoom 200 and a view offset of (100, 60) are what make the photo pixel below (55, 35).
        parts(c)->Image1->SetZoom(200);
        parts(c)->Image1->SetViewX(100);
        parts(c)->Image1->SetViewY(60);
        const QString out = m_salon->AppDir() + QStringLiteral("zoom.bmp");
        saveAs(out);
        const Picture24 saved = load(out);
        QCOMPARE(saved.width(), c->width());
        QCOMPARE(saved.height(), c->height());
        // The file must match a grab of the composition window, so saving writes what is on screen
        // at the window's size and not the photo's.
        QCOMPARE(saved, PictureImage::FromQImage(c->grab().toImage()));
        // A photo pixel seen through the view: client (10, 10) inside the
        // border shows picture ((10 + 100) / 2, (10 + 60) / 2).
        const QPoint client = parts(c)->Image1->ClientArea()->mapTo(c, QPoint(10, 10));
        QCOMPARE(saved.pixel(client.x(), client.y()), TestSalon::Photo().pixel(55, 35));
        // The hair sits where it was placed.
        const QPoint hair = parts(c)->Image2->mapTo(c, QPoint(10, 10));
        QCOMPARE(saved.pixel(hair.x(), hair.y()), TestSalon::HairColour(0, 1));
    }

    void aSaveThatFailsIsReported()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // The folder doesn't exist, so the save fails and the one message names the file.
        saveAs(m_salon->AppDir() + QStringLiteral("nao/existe/x.bmp"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("x.bmp")));
        // An unknown extension adds a second message and writes nothing.
        saveAs(m_salon->AppDir() + QStringLiteral("x.xyz"));
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(!QFile::exists(m_salon->AppDir() + QStringLiteral("x.xyz")));
    }

    void everySaveFailureIsTranslatedAndNamesTheFile()
    {
        // The language file maps the two Portuguese save messages to English, so every report must
        // come out translated.
        QFile f(m_salon->AppDir() + QStringLiteral("language.lng"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Messages]\nNão foi possível gravar o arquivo.=Could not write.\n"
                "Extensão de arquivo desconhecida.=Unknown extension.\n");
        f.close();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        const QString missing = m_salon->AppDir() + QStringLiteral("nao/existe/x.bmp");
        saveAs(missing);
        // The whole photo goes through the same writing as the composition.
        F_HAIR->SalvarAltaResolucao1Click();
        TSaveImageDialog::SetRunner([this](TSaveImageDialog &d) {
            d.SetFileName(m_salon->AppDir() + QStringLiteral("x.xyz"));
            return true;
        });
        // This runner's unknown extension gives the third message.
        F_HAIR->SalvarAltaResolucao1Click();
        QCOMPARE(m_messages.size(), 3);
        for (const QString &message : std::as_const(m_messages)) {
            const QStringList lines = message.split(QLatin1Char('\n'));
            // Each message is the translated reason, then a line holding the path.
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0] == QLatin1String("Could not write.") ||
                         lines[0] == QLatin1String("Unknown extension."),
                     qPrintable(message));
        }
        // The path is shown with native separators.
        QCOMPARE(m_messages[0].section(QLatin1Char('\n'), 1), QDir::toNativeSeparators(missing));
        QCOMPARE(m_messages[1].section(QLatin1Char('\n'), 1), QDir::toNativeSeparators(missing));
        QVERIFY(m_messages[2].endsWith(QStringLiteral("x.xyz")));
    }

    void saveFirstFixesAResizedHair()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        F_HAIR->Redimensionar1Click();
        // SH1 is attached while a resize is under way.
        QVERIFY(parts(c)->SH1->Attached());
        // The dialog is cancelled, yet the resize is ended before the dialog runs.
        TSaveImageDialog::SetRunner([](TSaveImageDialog &) { return false; });
        F_HAIR->Salvar1Click();
        QVERIFY(!parts(c)->SH1->Attached());
        // After the save, the BT_SCROLL tool is checked again.
        QVERIFY(F_HAIR->ToolItem("BT_SCROLL")->isChecked());
    }

    void printerSetUpChangesNoCommandState()
    {
        int runs = 0;
        TPrinterSetupDialog::SetRunner([&](TPrinterSetupDialog &) {
            ++runs;
            return false;
        });
        F_HAIR->MenuItem("ConfigurarImpressora1")->trigger();
        QCOMPARE(runs, 1);
        // Salvar1 stays disabled because no composition is open, and printer set-up does not
        // change that.
        QVERIFY(!F_HAIR->MenuItem("Salvar1")->isEnabled());
        QVERIFY(F_HAIR->MenuItem("ConfigurarImpressora1")->isEnabled());
    }
};

QTEST_MAIN(PhotoFilesTest)
#include "PhotoFilesTest.moc"
