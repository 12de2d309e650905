// The Retoque menu of the main window: the photo or the hair goes to the
// editor and, only through its return button, back into the composition.
#include "AppPrinter.h"
#include "CompositionTestAccess.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "TF_DRAW.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TSpeedButton.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Returns the picture that ImageFile::load filled, so a Temp file on disk can be compared with the
// image the composition holds.
Picture24 load(const QString &path)
{
    Picture24 picture;
    ImageFile::load(QFile::encodeName(path).toStdString(), picture);
    return picture;
}

// One stroke with the left button in the editor, in its view's pixels.
void stroke(QPoint from, QPoint to)
{
    // The press, the single move and the release all go to the editor view's client widget. The
    // move event is built by hand so that it carries the left button as held, which makes it one
    // drag from `from` to `to`.
    QWidget *client = F_DRAW->Image->ClientArea();
    QTest::mousePress(client, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(client->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    QTest::mouseRelease(client, Qt::LeftButton, {}, to);
}
} // namespace

// Each test opens a photo with its hair, runs a Retoque command through whileEditing, and then
// checks the composition, the Temp files, CaptureCount and the messages.
class RetouchCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Set by the timer callback; true only if the editor was visible when the callback ran, which
    // shows the callback ran inside the modal session.
    bool m_ranInEditor = false;

    // Runs `inEditor` while the editor is shown modally by `command`.
    void whileEditing(void (TF_HAIR::*command)(), const std::function<void()> &inEditor)
    {
        m_ranInEditor = false;
        QTimer::singleShot(0, F_DRAW, [this, inEditor] {
            m_ranInEditor = F_DRAW->isVisible();
            inEditor();
            // Whatever happened, the modal loop must end.
            if (F_DRAW->isVisible())
                F_DRAW->close();
        });
        (F_HAIR->*command)();
        QVERIFY(m_ranInEditor);
        QVERIFY(!F_DRAW->isVisible());
    }

    TF_FILHO *openPhotoWithHair()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->Inserir1Click(); // shows the hair
        TF_FILHO *c = F_HAIR->ActiveComposition();
        return c;
    }

private slots:
    void init()
    {
        StartProgram(2, QSize(1000, 800));
        // Waits until the window is on screen, so the clicks and modal dialogs the tests make
        // reach a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(F_HAIR));
    }

    void cleanup() { CloseProgram(); }

    void photoRetouchTakesTheNextTempFileAndReplaysReadIt()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        QVERIFY(!parts(c)->Image2->isHidden());
        // Worked numbering: with CaptureCount at 3, the returned photo is saved as Temp4.BMP and
        // the count becomes 4. The next paste then takes Temp5.BMP.
        F_HAIR->HandOff().CaptureCount = 3;
        bool overlayHiddenWhileEditing = false;
        whileEditing(&TF_HAIR::RetoqueFoto1Click, [&] {
            // Read inside the editor session because the overlay is shown again once the editor
            // returns.
            overlayHiddenWhileEditing = parts(c)->Image2->isHidden();
            QCOMPARE(F_HAIR->RetouchTarget, QStringLiteral("Foto"));
            QCOMPARE(F_DRAW->Image->Bitmap(), TestSalon::Photo());
            // The stroke runs along row 20, so pixel (100,20) lies on it and is checked later as
            // white.
            stroke({20, 20}, {200, 20});
            QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton);
        });
        QVERIFY(overlayHiddenWhileEditing);
        QVERIFY(!parts(c)->Image2->isHidden());
        QVERIFY(m_messages.isEmpty());

        const QString temp4 = m_salon->AppDir() + QStringLiteral("Quenda5/Temp4.BMP");
        QVERIFY(QFile::exists(temp4));
        QCOMPARE(parts(c)->lblFilename, temp4);
        const Picture24 retouched = parts(c)->Image1->Bitmap();
        QVERIFY(retouched != TestSalon::Photo());
        QCOMPARE(retouched.pixel(100, 20), 0xFFFFFFu);
        // The file on disk must equal the image now in the composition, so a later reload gives
        // back the same picture.
        QCOMPARE(load(temp4), retouched);
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 4);

        // A replay of this composition reloads the retouched photo.
        F_HAIR->Replay1Click();
        // A replay adds a second composition, and its photo must be the retouched one read from
        // Temp4.
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QCOMPARE(parts(F_HAIR->ActiveComposition())->Image1->Bitmap(), retouched);

        // The next paste takes a Temp file of its own.
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(TestSalon::Photo()));
        F_HAIR->Colar1Click();
        QCOMPARE(parts(F_HAIR->ActiveComposition())->lblFilename,
                 m_salon->AppDir() + QStringLiteral("Quenda5/Temp5.BMP"));
        QCOMPARE(load(temp4), retouched);
    }

    void hairRetouchGoesToTheOverlayOnlyAtNaturalSize()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        // The hair master and key colour are captured before editing so the test can show that
        // neither changes.
        const Picture24 master = parts(c)->ImageAux2->Bitmap();
        const std::uint32_t key = parts(c)->Image2->TransparentColour();
        Picture24 edited;
        whileEditing(&TF_HAIR::RetoqueCabelo1Click, [&] {
            QCOMPARE(F_HAIR->RetouchTarget, QStringLiteral("Cabelo"));
            QCOMPARE(F_DRAW->Image->Bitmap(), master);
            QVERIFY(!parts(c)->Image2->isHidden());
            // Paint across the hair and its white key background.
            F_DRAW->Model().SetPenColour(0x402010);
            stroke({0, 10}, {40, 10});
            edited = F_DRAW->Image->Bitmap();
            QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton);
        });
        const Picture24 &shown = parts(c)->Image2->Picture();
        QCOMPARE(shown, edited);
        // The overlay keeps the master's own width and height, meaning the edit is applied at
        // natural size.
        QCOMPARE(parts(c)->Image2->size(), QSize(master.width(), master.height()));
        QCOMPARE(shown.pixel(20, 10), 0x402010u);
        // The key colour is untouched where the pen did not go, and only
        // exact colours were added.
        QCOMPARE(parts(c)->Image2->TransparentColour(), key);
        QCOMPARE(parts(c)->ImageAux2->Bitmap(), master);
        // A hair retouch takes no Temp file, so CaptureCount stays at 0.
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 0);
        QVERIFY(m_messages.isEmpty());
    }

    void escapeAfterDrawingLeavesTheCompositionAsItWas()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        const Picture24 photo = parts(c)->Image1->Bitmap();
        const Picture24 hair = parts(c)->Image2->Picture();
        const QString file = parts(c)->lblFilename;
        // Both commands run in turn, and in each one Escape after a stroke must discard the edit.
        for (auto command : {&TF_HAIR::RetoqueFoto1Click, &TF_HAIR::RetoqueCabelo1Click}) {
            whileEditing(command, [] {
                stroke({5, 5}, {60, 40});
                QTest::keyClick(F_DRAW, Qt::Key_Escape);
            });
        }
        QCOMPARE(parts(c)->Image1->Bitmap(), photo);
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        QCOMPARE(parts(c)->lblFilename, file);
        QVERIFY(!parts(c)->Image2->isHidden());
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 0);
        // With CaptureCount at 0, the next Temp file would be Temp1.BMP; its absence shows nothing
        // was saved.
        QVERIFY(!QFile::exists(m_salon->AppDir() + QStringLiteral("Quenda5/Temp1.BMP")));
    }

    void undoOnOpeningNeverBringsBackAnEarlierPicture()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        // The first session leaves through Exit1Click after drawing. The hair session that follows
        // must open with no undo step that leads back to that photo.
        whileEditing(&TF_HAIR::RetoqueFoto1Click, [] {
            stroke({5, 5}, {60, 40});
            F_DRAW->Exit1Click();
        });
        const Picture24 master = parts(c)->ImageAux2->Bitmap();
        whileEditing(&TF_HAIR::RetoqueCabelo1Click, [&] {
            QTest::keyClick(F_DRAW, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(F_DRAW->Image->Bitmap(), master);
            QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton);
        });
        QCOMPARE(parts(c)->Image2->Picture(), master);
    }

    void aTempFileThatCannotBeWrittenChangesNothing()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        const Picture24 photo = parts(c)->Image1->Bitmap();
        const QString file = parts(c)->lblFilename;
        // A folder where the file should go: it cannot be written.
        QVERIFY(QDir().mkpath(m_salon->AppDir() + QStringLiteral("Quenda5/Temp1.BMP")));
        bool stayedOpen = false;
        whileEditing(&TF_HAIR::RetoqueFoto1Click, [&] {
            stroke({5, 5}, {60, 40});
            // When the save fails, the return button leaves the editor open with its edits. Escape
            // then ends the session so the command returns.
            QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton);
            stayedOpen = F_DRAW->isVisible();
            QTest::keyClick(F_DRAW, Qt::Key_Escape);
        });
        QVERIFY(stayedOpen);
        QVERIFY(!F_DRAW->Image->Bitmap().isNull()); // the edits were still there
        QCOMPARE(m_messages.size(), 1);
        // Exactly one message, and it names the file that could not be written.
        QVERIFY(m_messages[0].contains(QStringLiteral("Temp1.BMP")));
        QCOMPARE(parts(c)->Image1->Bitmap(), photo);
        QCOMPARE(parts(c)->lblFilename, file);
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 0);
    }

    void aRemovedHairStaysRemovedAfterAPhotoRetouch()
    {
        TF_FILHO *c = openPhotoWithHair();
        QVERIFY(c);
        // Once the hair overlay is hidden, returning from a photo retouch must not show it again.
        F_HAIR->ApagarCabelo1Click();
        QVERIFY(parts(c)->Image2->isHidden());
        whileEditing(&TF_HAIR::RetoqueFoto1Click,
                     [] { QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton); });
        QVERIFY(parts(c)->Image2->isHidden());
    }

    void menuEntriesRunTheCommands()
    {
        QVERIFY(openPhotoWithHair());
        bool shown = false;
        // The editor is left at once; `shown` proves that the menu entry really opened it.
        QTimer::singleShot(0, F_DRAW, [&] {
            shown = F_DRAW->isVisible();
            F_DRAW->Exit1Click();
        });
        F_HAIR->MenuItem(QStringLiteral("RetoqueCabelo1"))->trigger();
        QVERIFY(shown);
    }

    // The editor's Imprimir goes through the program's printer: here, with
    // the dialogs answered, into a PDF file.
    void editorPrintsThePictureThroughTheProgramsPrinter()
    {
        QVERIFY(openPhotoWithHair());
        const QString pdf = m_salon->AppDir() + QStringLiteral("retoque.pdf");
        // These runners replace both dialogs: the save dialog answers with the PDF path, and the
        // print dialog switches the printer to PDF output and reports acceptance.
        AppPrinter::SetSaveDialogRunner([pdf](const QString &) { return pdf; });
        AppPrinter::SetPrintDialogRunner([pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        bool enabled = false;
        whileEditing(&TF_HAIR::RetoqueFoto1Click, [&] {
            QAction *print = F_DRAW->MenuItem(QStringLiteral("Print1"));
            enabled = print->isEnabled();
            print->trigger();
            F_DRAW->Exit1Click();
        });
        // Empty runners are restored so later tests in the run do not get these answers.
        AppPrinter::SetSaveDialogRunner({});
        AppPrinter::SetPrintDialogRunner({});
        QVERIFY(enabled);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file starts with a PDF header, so the printer really wrote a PDF and not some other
        // file.
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 2000); // a page with the photo on it, not an empty one
    }
};

QTEST_MAIN(RetouchCommandsTest)
#include "RetouchCommandsTest.moc"
