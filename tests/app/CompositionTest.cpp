// Compositions built through the main window's hand-off, their overlay
// transparency and caption, and the placement commands and keys, driven
// through real windows and events.
#include "CompositionTestAccess.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TResizeHandle.h"
#include "TToolItem.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// Each test opens real windows through F_HAIR and drives them with calls, key and mouse events.
// MainWindowFixture supplies m_salon and m_messages, which the checks below read.
class CompositionTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Collects the preset numbers that PresetHook reports, in the order they arrive, so a test can
    // compare the whole sequence. init clears it, and the tests clear it again between rounds.
    QList<int> m_presets;

    // Returns nullptr unless opening adds exactly one composition. That way a caller's QVERIFY(c)
    // fails before anything dereferences a window that is missing or wrong. On success the new
    // window is the active composition.
    TF_FILHO *openPhoto()
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        if (F_HAIR->CompositionCount() != before + 1)
            return nullptr;
        return F_HAIR->ActiveComposition();
    }

    static Picture24 pictureOf(const TImage *image) { return image->Picture(); }

    // The client area of the photo view as the user sees it, overlay included.
    static QImage shown(TF_FILHO *c)
    {
        // The grab is converted to RGB32 so that pixel() gives 0xFFRRGGBB values, which can be
        // compared directly with photoAt.
        return parts(c)->Image1->ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The bitmap holds 24-bit 0xRRGGBB values, so an opaque alpha is ORed in to match the grabbed
    // pixels. The mapping holds only at zoom 100 with the view at the origin, which is how these
    // tests leave the view.
    static QRgb photoAt(const TF_FILHO *c, int x, int y)
    {
        // Zoom 100, no scroll: client pixel = picture pixel.
        return 0xFF000000u | parts(c)->Image1->Bitmap().pixel(x, y);
    }

    // The hand-off's HairType is the category that later inserts and pastes take. For example, "2"
    // before a paste gives hair 1 of category 2.
    void setCategory(const QString &code) { F_HAIR->HandOff().HairType = code; }

private slots:
    // Every test gets a fresh salon and fresh windows. The hook can only be set after
    // OpenProgramWindows, because F_HAIR exists only from then on. The test waits for activation
    // so that key events reach the windows.
    void init()
    {
        PrepareSalon(3);
        m_presets.clear();
        OpenProgramWindows(QSize(1000, 800));
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
        F_HAIR->PresetHook = [this](TF_FILHO *, int n) { m_presets << n; };
    }

    // Closing the program after each test means no composition, flag or message carries over into
    // the next test.
    void cleanup() { CloseProgram(); }

    // ------------------------------------------------------------ creation

    void photoFromFileShowsNoHairUntilInserted()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        QCOMPARE(parts(c)->lblFilename, m_salon->PhotoPath());
        QCOMPARE(parts(c)->Hair, QStringLiteral("Quenda5"));
        QCOMPARE(parts(c)->lblTipo, QStringLiteral("0"));
        QCOMPARE(parts(c)->HairNumber, 1);
        QCOMPARE(parts(c)->Image1->Bitmap(), TestSalon::Photo());
        // The overlay is built with hair 1 loaded at (0, 0). It stays hidden until Inserir1Click
        // shows it, and L and T start as "0".
        QVERIFY(!parts(c)->Image2->isVisible());
        QCOMPARE(parts(c)->Image2->pos(), QPoint(0, 0));
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 1));
        QCOMPARE(parts(c)->ImageAux2->Bitmap(), TestSalon::HairPicture(0, 1));
        QCOMPARE(parts(c)->L, QStringLiteral("0"));
        QCOMPARE(parts(c)->T, QStringLiteral("0"));
        // This starting window size is checked again after tamanhoOriginal1Click, which must bring
        // it back.
        QCOMPARE(c->size(), QSize(241, 313));
        // When the window is activated, the caption is the hair number, then the category's folder
        // name.
        QCOMPARE(c->windowTitle(), QStringLiteral("1 - Curtos e Claros"));
        F_HAIR->Inserir1Click();
        QVERIFY(parts(c)->Image2->isVisible());
    }

    void overlayLeavesOutExactlyItsBackgroundColour()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        // With the overlay at (100, 50) and a 5-pixel margin, (102, 52) falls in the margin, (110,
        // 60) lies inside the hair, and (99, 60) is one pixel left of the overlay.
        parts(c)->Image2->move(100, 50);
        const QImage image = shown(c);
        // Margin of the hair picture: white, the key colour -> photo shows.
        QCOMPARE(image.pixel(102, 52), photoAt(c, 102, 52));
        // Inside: the hair's own colour.
        QCOMPARE(image.pixel(110, 60), 0xFF000000u | TestSalon::HairColour(0, 1));
        // Beside the overlay: the photo.
        QCOMPARE(image.pixel(99, 60), photoAt(c, 99, 60));
    }

    void overlayIsDrawnStretchedWhenItsSizeDiffers()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        const Picture24 hair = TestSalon::HairPicture(0, 1); // 50 x 35, margin 5
        // The geometry is doubled to 100 x 70 while the picture itself stays 50 x 35, so the
        // overlay has to scale the picture when it paints.
        parts(c)->Image2->setGeometry(0, 0, hair.width() * 2, hair.height() * 2);
        const QImage image = shown(c);
        // The margin doubles to 10 pixels: (8, 8) is margin, (12, 12) hair.
        QCOMPARE(image.pixel(8, 8), photoAt(c, 8, 8));
        QCOMPARE(image.pixel(12, 12), 0xFF000000u | TestSalon::HairColour(0, 1));
        // This is the far corner, 12 pixels in: (88, 58) in a 100 x 70 overlay, past the doubled
        // 10-pixel margin, so it is still hair.
        QCOMPARE(image.pixel(hair.width() * 2 - 12, hair.height() * 2 - 12),
                 0xFF000000u | TestSalon::HairColour(0, 1));
    }

    void pastedPhotoGetsATempFileAndShowsHairOne()
    {
        // The category is set before the paste, so the pasted window shows hair 1 of category 2
        // and shows it at once, with no insert.
        setCategory(QStringLiteral("2"));
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(TestSalon::Photo()));
        F_HAIR->Colar1Click();
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        TF_FILHO *first = F_HAIR->ActiveComposition();
        const QString temp1 = m_salon->AppDir() + QStringLiteral("Quenda5/Temp1.BMP");
        QCOMPARE(parts(first)->lblFilename, temp1);
        QVERIFY(QFile::exists(temp1));
        QCOMPARE(parts(first)->Image1->Bitmap(), TestSalon::Photo());
        // A paste also sets the undo snapshot to the pasted photo, so Undo can bring it back
        // straight away.
        QCOMPARE(parts(first)->ImageProc1->UndoSnapshot(), TestSalon::Photo());
        QVERIFY(parts(first)->Image2->isVisible());
        QCOMPARE(parts(first)->Image2->pos(), QPoint(0, 0));
        QCOMPARE(pictureOf(parts(first)->Image2), TestSalon::HairPicture(2, 1));
        // FromClipboard is cleared once the window is built, so a later open from a file is not
        // taken as a paste.
        QVERIFY(!F_HAIR->HandOff().FromClipboard);

        // A second paste of another picture gets its own file; a replay of
        // the first still shows the first picture.
        Picture24 other = TestSalon::Photo();
        other.fill(10, 200, 30);
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(other));
        F_HAIR->Colar1Click();
        TF_FILHO *second = F_HAIR->ActiveComposition();
        QCOMPARE(parts(second)->lblFilename, m_salon->AppDir() + QStringLiteral("Quenda5/Temp2.BMP"));
        // CaptureCount counts the pastes, and it is what turned the second file's name into
        // Temp2.BMP.
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 2);
        // The first window is made active so that Replay1Click copies from it. The replay then
        // shows the salon photo, not the green picture that is now on the clipboard.
        F_HAIR->MdiArea()->setActiveSubWindow(F_HAIR->MdiArea()->subWindowList().first());
        QCOMPARE(F_HAIR->ActiveComposition(), first);
        F_HAIR->Replay1Click();
        QCOMPARE(parts(F_HAIR->ActiveComposition())->Image1->Bitmap(), TestSalon::Photo());
    }

    void pasteWithoutABitmapSaysSo()
    {
        // With text only on the clipboard, the paste gives exactly one message. It creates no
        // window and does not advance CaptureCount.
        QGuiApplication::clipboard()->setText(QStringLiteral("só texto"));
        F_HAIR->Colar1Click();
        QCOMPARE(m_messages, QStringList({QStringLiteral("O Clipboard não contém Bitmap.")}));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(F_HAIR->HandOff().CaptureCount, 0);
    }

    void pasteIntoAnUnwritableCatalogueBuildsNoWindow()
    {
        // Once Quenda5 is renamed, the folder where Temp1.BMP would go is gone. The paste must
        // report that file and build nothing.
        QDir(m_salon->AppDir()).rename(QStringLiteral("Quenda5"), QStringLiteral("Outro"));
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(TestSalon::Photo()));
        F_HAIR->Colar1Click();
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("Temp1.BMP")));
        QVERIFY(!F_HAIR->HandOff().FromClipboard);
    }

    void insertOpensAFurtherWindowAtTheSameView()
    {
        TF_FILHO *source = openPhoto();
        QVERIFY(source);
        F_HAIR->Inserir1Click();
        // The view is set to zoom 200 at (130, 40) so the test can check that the inserted window
        // takes over the same view.
        source->PhotoView()->SetZoom(200);
        source->PhotoView()->SetViewX(130);
        source->PhotoView()->SetViewY(40);
        // The hair dragged from the top left corner.
        source->Image2MouseDown(Qt::LeftButton, {}, 0, 0);
        source->Image2MouseMove(Qt::LeftButton, {}, 33, 44);
        source->Image2MouseUp(Qt::LeftButton, {}, 33, 44);
        setCategory(QStringLiteral("3"));
        // Hair 2 of category 3 is inserted. It opens in a new window, while the source keeps hair
        // 1 of category 0.
        F_HAIR->InsertHair(QStringLiteral("2"));
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c != source);
        QCOMPARE(c->PhotoView()->Zoom(), 200);
        QCOMPARE(c->PhotoView()->ViewX(), 130);
        QCOMPARE(c->PhotoView()->ViewY(), 40);
        const CompositionModel &m = c->Model();
        QCOMPARE(m.Hair().category, std::string("3"));
        QCOMPARE(m.Hair().number, 2);
        QCOMPARE(*m.HairPicture(), TestSalon::HairPicture(3, 2));
        QVERIFY(m.HairVisible());
        // The new overlay sits where the source's drag ended, at (33, 44), and is shown at the
        // hair file's natural size.
        QCOMPARE(c->HairBounds(), QRect(33, 44, TestSalon::HairWidth(2), TestSalon::HairHeight(2)));
        // At zoom 200 a client pixel is half a photo pixel.
        QCOMPARE(m.Placement().width, TestSalon::HairWidth(2) / 2.0);
        QCOMPARE(c->windowTitle(), QStringLiteral("2 - Médios e Escuros"));
        // FromConsultation is cleared after the insert, like FromClipboard after a paste.
        QVERIFY(!F_HAIR->HandOff().FromConsultation);
        // The source window is as it was.
        QCOMPARE(source->Model().Hair().number, 1);
        QCOMPARE(source->PhotoView()->Zoom(), 200);
    }

    void insertWithoutAFileOfThatNumberGivesHairOne()
    {
        QVERIFY(openPhoto());
        setCategory(QStringLiteral("4"));
        // Category 4 has no hair 9, so the insert falls back to hair 1 of that category instead of
        // failing.
        F_HAIR->InsertHair(QStringLiteral("9"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QCOMPARE(c->Model().Hair().number, 1);
        QCOMPARE(*c->Model().HairPicture(), TestSalon::HairPicture(4, 1));
    }

    void insertAfterThePhotosPageUsesTheFirstCategory()
    {
        QVERIFY(openPhoto());
        setCategory(QStringLiteral("7"));
        // For category code "7" the insert uses "0" and writes "0" back into the hand-off, so the
        // next command also uses "0".
        F_HAIR->InsertHair(QStringLiteral("2"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QCOMPARE(c->Model().Hair().category, std::string("0"));
        QCOMPARE(c->HairCategory(), QStringLiteral("0"));
        QCOMPARE(F_HAIR->HandOff().HairType, QStringLiteral("0"));
        QCOMPARE(*c->Model().HairPicture(), TestSalon::HairPicture(0, 2));
    }

    void insertWithoutACompositionAsksForAPhoto()
    {
        // With no composition open, the insert only asks for a photo and creates no window.
        F_HAIR->InsertHair(QStringLiteral("1"));
        QCOMPARE(m_messages, QStringList({QStringLiteral("É preciso abrir uma foto primeiro!")}));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
    }

    void replayGivesTheNextHairAndWrapsAfterTheLast()
    {
        TF_FILHO *source = openPhoto();
        QVERIFY(source);
        // The source is set to hair 2 and dragged to (20, 30). The replay must give hair 3 in a
        // new window at that place.
        source->ChangeHair(2);
        source->Image2MouseDown(Qt::LeftButton, {}, 0, 0);
        source->Image2MouseMove(Qt::LeftButton, {}, 20, 30);
        source->Image2MouseUp(Qt::LeftButton, {}, 20, 30);
        F_HAIR->Replay1Click();
        TF_FILHO *third = F_HAIR->ActiveComposition();
        QCOMPARE(third->Model().Hair().number, 3);
        QCOMPARE(third->HairBounds().topLeft(), QPoint(20, 30));
        QCOMPARE(third->Model().Placement().left, source->Model().Placement().left);
        QCOMPARE(source->Model().Hair().number, 2);
        // This replay starts from the third window, which is now active. Its hair 3 wraps round to
        // hair 1, so each replay adds one window, three in all.
        F_HAIR->Replay1Click();
        TF_FILHO *wrapped = F_HAIR->ActiveComposition();
        QCOMPARE(wrapped->Model().Hair().number, 1);
        QCOMPARE(*wrapped->Model().HairPicture(), TestSalon::HairPicture(0, 1));
        QCOMPARE(F_HAIR->CompositionCount(), 3);
    }

    void hairFilesAreFoundWithoutRegardToCase()
    {
        const QString dir = m_salon->AppDir() + QStringLiteral("Quenda5/Curtos e Claros/");
        // Both the file and the folder are renamed to a different letter case. Hairs 1 and 2 must
        // still be found under the names the code looks for.
        QVERIFY(QFile::rename(dir + QStringLiteral("2.GIF"), dir + QStringLiteral("2.gif")));
        QVERIFY(QDir(m_salon->AppDir() + QStringLiteral("Quenda5"))
                    .rename(QStringLiteral("Curtos e Claros"), QStringLiteral("CURTOS E CLAROS")));
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 1));
        c->ChangeHair(2);
        QCOMPARE(parts(c)->HairNumber, 2);
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 2));
    }

    void aMissingCategoryFolderStillShowsThePhoto()
    {
        // With the category folder gone, the photo still opens. One message names 1.GIF, and the
        // overlay stays hidden.
        QVERIFY(QDir(m_salon->AppDir() + QStringLiteral("Quenda5/Curtos e Claros")).removeRecursively());
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        QCOMPARE(parts(c)->Image1->Bitmap(), TestSalon::Photo());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("1.GIF")));
        QVERIFY(!parts(c)->Image2->isVisible());
    }

    void clearHairBackgroundTurnsThePointOneOneColourWhite()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        Picture24 tinted = TestSalon::HairPicture(0, 1);
        // Every white pixel is tinted to one colour, including those in the margin at (1, 1).
        // Turning that colour back to white should then give exactly the file's picture.
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x)
                if (tinted.pixel(x, y) == 0xFFFFFF)
                    tinted.setPixel(x, y, 0xEEDD00);
        parts(c)->Image2->SetPicture(tinted);
        c->ClearHairBackground();
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 1));
    }

    void doubleClickTakesTheSnapshotAndUndoBringsItBack()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        // Undo with no snapshot must leave the photo untouched rather than fail.
        F_HAIR->Undo1Click(); // no snapshot yet: nothing happens
        QCOMPARE(parts(c)->Image1->Bitmap(), TestSalon::Photo());
        // A double click in the client area takes the snapshot of the current photo.
        QTest::mouseDClick(parts(c)->Image1->ClientArea(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(parts(c)->ImageProc1->UndoSnapshot(), TestSalon::Photo());
        Picture24 changed = TestSalon::Photo();
        changed.fill(0, 0, 0);
        parts(c)->Image1->SetBitmap(changed);
        F_HAIR->Undo1Click();
        QCOMPARE(parts(c)->Image1->Bitmap(), TestSalon::Photo());
        // The photo is changed a second time to show that one snapshot serves any number of undos;
        // it is not used up by the first.
        parts(c)->Image1->SetBitmap(changed);
        F_HAIR->Undo1Click();
        QCOMPARE(parts(c)->Image1->Bitmap(), TestSalon::Photo());
    }

    void closingFreesTheWindowAndReevaluates()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        QPointer<TF_FILHO> watch(c);
        // Closing the sub-window disables Salvar1 at once. The TF_FILHO is seen to be freed only
        // after events are processed, so the QPointer check waits with QTRY_VERIFY.
        qobject_cast<QMdiSubWindow *>(c->parentWidget())->close();
        QVERIFY(!F_HAIR->MenuItem("Salvar1")->isEnabled());
        QTRY_VERIFY(watch.isNull());
    }

    // ------------------------------------------------------------ overlay by hand

    void draggingTheOverlayIsNotClampedAndRenewsLT()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        parts(c)->Image2->move(10, 10);
        // The press at (5, 5) in the overlay at (10, 10) starts the drag and records the grab
        // point, DragStartX 5.
        QTest::mousePress(parts(c)->Image2, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(parts(c)->Dragging);
        QCOMPARE(parts(c)->DragStartX, 5);
        // The move to (-200, -100) in overlay coordinates shifts the overlay by (-205, -105) from
        // the grab point. It ends at (-195, -95), off the client and not clamped.
        QTest::mouseMove(parts(c)->Image2, QPoint(-200, -100));
        QCOMPARE(parts(c)->Image2->pos(), QPoint(10 - 205, 10 - 105));
        QCOMPARE(parts(c)->L, QStringLiteral("0")); // only the release renews it
        QTest::mouseRelease(parts(c)->Image2, Qt::LeftButton, {}, QPoint(0, 0));
        QVERIFY(!parts(c)->Dragging);
        QCOMPARE(parts(c)->L, QString::number(parts(c)->Image2->x()));
        QCOMPARE(parts(c)->T, QString::number(parts(c)->Image2->y()));
    }

    void zoomToolClicksStepTheZoom()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        // With the zoom tool, each left click adds 5, Ctrl with a left click adds 1, and a right
        // click takes off 5 or, with Ctrl, 1. Each click also sets a cursor id that depends on the
        // button.
        F_HAIR->ToolItem("BT_ZOOM")->trigger();
        QWidget *client = parts(c)->Image1->ClientArea();
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(parts(c)->Image1->Zoom(), 105);
        QCOMPARE(parts(c)->Image1->CursorId(), 1779);
        QTest::mouseClick(client, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        QCOMPARE(parts(c)->Image1->Zoom(), 106);
        QTest::mouseClick(client, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(parts(c)->Image1->Zoom(), 101);
        QCOMPARE(parts(c)->Image1->CursorId(), 1778);
        // At zoom 5 a right click cannot step down by 5, and at zoom 1 a Ctrl right click cannot
        // step down by 1, so the zoom stays where it is in both cases.
        parts(c)->Image1->SetZoom(5);
        QTest::mouseClick(client, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(parts(c)->Image1->Zoom(), 5);
        parts(c)->Image1->SetZoom(1);
        QTest::mouseClick(client, Qt::RightButton, Qt::ControlModifier, QPoint(20, 20));
        QCOMPARE(parts(c)->Image1->Zoom(), 1);
    }

    void rightAndLeftStepThroughTheCategory()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->setFocus();
        parts(c)->Image2->move(7, 8);
        // L and T are set to match the overlay's position, because a change of hair puts the
        // overlay back at L and T.
        parts(c)->L = QStringLiteral("7");
        parts(c)->T = QStringLiteral("8");
        QList<int> seen;
        for (int i = 0; i < 3; ++i) {
            // Right steps through the category's hairs and wraps after the last: 1 becomes 2, then
            // 3, then 1 again. The picture, position and caption are checked after the wrap.
            QTest::keyClick(c, Qt::Key_Right);
            seen << parts(c)->HairNumber;
        }
        QCOMPARE(seen, QList<int>({2, 3, 1}));
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 1));
        QCOMPARE(parts(c)->Image2->pos(), QPoint(7, 8));
        QCOMPARE(c->windowTitle(), QStringLiteral("1"));
        // Left at hair 1 stays at 1 and reloads it, undoing a resize.
        parts(c)->Image2->resize(300, 300);
        parts(c)->PresetIndex = 3;
        QTest::keyClick(c, Qt::Key_Left);
        QCOMPARE(parts(c)->HairNumber, 1);
        QCOMPARE(parts(c)->Image2->size(), QSize(TestSalon::HairWidth(1), TestSalon::HairHeight(1)));
        QCOMPARE(parts(c)->PresetIndex, 0);
    }

    void upAndDownChooseThePresets()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->setFocus();
        // From a fresh hair, Up gives preset 1, and Down from 1 wraps to 5: the round has five
        // presets.
        QTest::keyClick(c, Qt::Key_Up);
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(m_presets, QList<int>({1, 5}));
        m_presets.clear();
        parts(c)->PresetIndex = 0;
        // From preset 0, Down also gives 1 first, and Up from 1 then gives 2.
        QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(m_presets, QList<int>({1, 2}));
        // The whole cycles from a fresh hair.
        m_presets.clear();
        parts(c)->PresetIndex = 0;
        // NextPreset from 0 runs 1 to 5 and wraps to 1, while PreviousPreset from 0 gives 1 first
        // and then counts down, wrapping from 1 to 5.
        for (int i = 0; i < 6; ++i)
            c->NextPreset();
        QCOMPARE(m_presets, QList<int>({1, 2, 3, 4, 5, 1}));
        m_presets.clear();
        parts(c)->PresetIndex = 0;
        for (int i = 0; i < 7; ++i)
            c->PreviousPreset();
        QCOMPARE(m_presets, QList<int>({1, 5, 4, 3, 2, 1, 5}));
    }

    void theKeysRoundAndTheCaptionChangeOnlyWhereTheyShould()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->setFocus();
        // FormActivate builds the full caption of hair number and category name. The rest of the
        // test checks which actions change it.
        c->FormActivate();
        QCOMPARE(c->windowTitle(), QStringLiteral("1 - Curtos e Claros"));
        QTest::keyClick(c, Qt::Key_Up); // Amarelo
        // A preset from the menu is not the keys' round; showing the hair
        // draws the window again and leaves the round as it was.
        c->PresetVermelho();
        F_HAIR->Inserir1Click();
        QCOMPARE(parts(c)->PresetIndex, 1);
        m_presets.clear();
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(m_presets, QList<int>({2}));
        // Colours leave the caption; another hair makes it the bare number
        // until the window is activated again.
        QCOMPARE(c->windowTitle(), QStringLiteral("1 - Curtos e Claros"));
        QTest::keyClick(c, Qt::Key_Right);
        QCOMPARE(c->windowTitle(), QStringLiteral("2"));
        c->FormActivate();
        QCOMPARE(c->windowTitle(), QStringLiteral("2 - Curtos e Claros"));
    }

    void ctrlF8AndF9ZoomByOne()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->setFocus();
        // Ctrl+F9 and Ctrl+F8 step the zoom by one: 100 becomes 101, then 99 after two presses of
        // Ctrl+F8.
        QTest::keyClick(c, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(parts(c)->Image1->Zoom(), 101);
        QTest::keyClick(c, Qt::Key_F8, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(parts(c)->Image1->Zoom(), 99);
        // Without Ctrl the main window's menu keys step by 5.
        F_HAIR->Zoom2Click();
        QCOMPARE(parts(c)->Image1->Zoom(), 104);
        parts(c)->Image1->SetZoom(5);
        F_HAIR->Zoom1Click();
        QCOMPARE(parts(c)->Image1->Zoom(), 5);
    }

    // ------------------------------------------------------------ tools

    void resizeThenMoveKeepsTheNewSize()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        // The move tool attaches the resize handle SH1 and shows the overlay, even though it was
        // never inserted.
        F_HAIR->ToolItem("BT_MOVE")->trigger();
        QVERIFY(parts(c)->SH1->Attached());
        QVERIFY(parts(c)->Image2->isVisible());
        parts(c)->Image2->setGeometry(12, 14, 100, 70);
        // Going back to the scroll tool lets go of the handle and bakes the picture at the
        // overlay's 100 x 70 size. It also renews L from the overlay's left edge, 12.
        F_HAIR->ToolItem("BT_SCROLL")->trigger();
        QVERIFY(!parts(c)->SH1->Attached());
        QCOMPARE(parts(c)->Image2->geometry(), QRect(12, 14, 100, 70));
        const Picture24 baked = pictureOf(parts(c)->Image2);
        QCOMPARE(baked.width(), 100);
        QCOMPARE(baked.height(), 70);
        // Stretching takes colours over without mixing: two colours remain.
        QSet<std::uint32_t> colours;
        for (int y = 0; y < baked.height(); ++y)
            for (int x = 0; x < baked.width(); ++x)
                colours.insert(baked.pixel(x, y));
        QCOMPARE(colours.size(), 2);
        QCOMPARE(baked.pixel(0, baked.height() - 1), 0xFFFFFFu);
        QCOMPARE(parts(c)->L, QStringLiteral("12"));
        // Resizing again reloads the file and shows it at that size.
        F_HAIR->ToolItem("BT_MOVE")->trigger();
        QCOMPARE(pictureOf(parts(c)->Image2), TestSalon::HairPicture(0, 1));
        QCOMPARE(parts(c)->Image2->size(), QSize(100, 70));
    }

    void rightPressInsideTheHandleSelectsTheMoveTool()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->ToolItem("BT_MOVE")->trigger();
        QVERIFY(parts(c)->SH1->Attached());
        // A right press inside the handle lets it go and checks the scroll tool in the toolbar.
        QTest::mousePress(parts(c)->SH1, Qt::RightButton, {}, QPoint(15, 15));
        QVERIFY(!parts(c)->SH1->Attached());
        QVERIFY(F_HAIR->ToolItem("BT_SCROLL")->isChecked());
    }

    void selectHidesTheHairAndMoveDoesNotShowIt()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        // The lasso hides the overlay, turns off automatic undo snapshots and puts the view into
        // polygon selection.
        F_HAIR->ToolItem("BT_LACO")->trigger();
        QVERIFY(F_HAIR->LassoActive());
        QVERIFY(!parts(c)->Image2->isVisible());
        QVERIFY(!parts(c)->ImageProc1->AutoUndo());
        QCOMPARE(parts(c)->Image1->MouseInteract(), int(TImageView::miSelectPolygon));
        QWidget *client = parts(c)->Image1->ClientArea();
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(60, 10));
        QVERIFY(!parts(c)->Image1->SelectionPoints().empty());
        // The scroll tool clears the selection points and restores automatic undo and scrolling.
        // The hair stays hidden until Inserir1Click.
        F_HAIR->ToolItem("BT_SCROLL")->trigger();
        QVERIFY(!F_HAIR->LassoActive());
        QVERIFY(parts(c)->Image1->SelectionPoints().empty());
        QVERIFY(!parts(c)->Image2->isVisible());
        QVERIFY(parts(c)->ImageProc1->AutoUndo());
        QCOMPARE(parts(c)->Image1->MouseInteract(), int(TImageView::miScroll));
        F_HAIR->Inserir1Click();
        QVERIFY(parts(c)->Image2->isVisible());
    }

    void originalSizeResetsViewWindowAndHair()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        // Zoom, view, window size and overlay geometry are all moved away from their defaults, so
        // that tamanhoOriginal1Click must reset each one.
        parts(c)->Image1->SetZoom(300);
        parts(c)->Image1->SetViewX(90);
        c->SetClientSize(500, 400);
        parts(c)->Image2->setGeometry(40, 40, 120, 90);
        F_HAIR->tamanhoOriginal1Click();
        QCOMPARE(parts(c)->Image1->Zoom(), 100);
        QCOMPARE(parts(c)->Image1->ViewX(), 0);
        QCOMPARE(parts(c)->Image1->ViewY(), 0);
        QCOMPARE(c->size(), QSize(241, 313));
        QCOMPARE(parts(c)->Image2->geometry(),
                 QRect(0, 0, TestSalon::HairWidth(1), TestSalon::HairHeight(1)));
        QCOMPARE(parts(c)->L, QStringLiteral("0"));
    }

    void anArrowOnTheHandleNudgesThenActsOnRelease()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Redimensionar1Click();
        QVERIFY(parts(c)->SH1->Attached());
        parts(c)->SH1->setFocus();
        const QPoint before = parts(c)->Image2->pos();
        // Pressing Down on the handle nudges the overlay by one pixel and chooses no preset yet.
        QTest::keyPress(parts(c)->SH1, Qt::Key_Down);
        QCOMPARE(parts(c)->Image2->pos(), before + QPoint(0, 1));
        QVERIFY(m_presets.isEmpty());
        // Releasing the key is what acts on it: from preset 0, Down gives preset 1, and the handle
        // is let go.
        QTest::keyRelease(parts(c)->SH1, Qt::Key_Down);
        // Down on a fresh hair: the first preset, and the handle let go.
        QCOMPARE(m_presets, QList<int>({1}));
        QVERIFY(!parts(c)->SH1->Attached());
    }

    void aRightClickRemovesTheLasso()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->BT_LACOClick();
        QWidget *client = parts(c)->Image1->ClientArea();
        // Three left clicks add three polygon points. A right click anywhere then removes them
        // all.
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(80, 20));
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(40, 90));
        QCOMPARE(int(parts(c)->Image1->SelectionPoints().size()), 3);
        QTest::mouseClick(client, Qt::RightButton, {}, QPoint(40, 40));
        QVERIFY(parts(c)->Image1->SelectionPoints().empty());
    }

    void moveToolWithTheColourPanelOpenRestoresTheOtherWindow()
    {
        TF_FILHO *first = openPhoto();
        TF_FILHO *second = openPhoto();
        QVERIFY(first && second);
        QCOMPARE(F_HAIR->ActiveComposition(), second);
        // ColourPanelOpen is set by hand because the scroll-tool path reads only the flag, not an
        // open panel.
        F_HAIR->ColourPanelOpen = true;
        F_HAIR->BT_SCROLLClick();
        auto *secondWindow = qobject_cast<QMdiSubWindow *>(second->parentWidget());
        auto *firstWindow = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        // The active one was minimised and restored; the other is untouched.
        QVERIFY(!secondWindow->isMinimized());
        QVERIFY(!firstWindow->isMinimized());
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QCOMPARE(F_HAIR->ActiveComposition(), second);
        F_HAIR->ColourPanelOpen = false;
    }

    void arrangeIconsLinesUpMinimizedWindowsAtTheBottom()
    {
        TF_FILHO *first = openPhoto();
        TF_FILHO *second = openPhoto();
        QVERIFY(first && second);
        auto *a = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        auto *b = qobject_cast<QMdiSubWindow *>(second->parentWidget());
        // Both windows are minimised and scattered, with the first to the right of the second. The
        // arrangement must still put the first at x 0 and the second beside it, with both touching
        // the viewport's bottom.
        a->showMinimized();
        b->showMinimized();
        a->move(300, 10);
        b->move(20, 200);
        F_HAIR->ArranjarIcones1Click();
        const int bottom = F_HAIR->MdiArea()->viewport()->height();
        QCOMPARE(a->geometry().bottom(), bottom - 1);
        QCOMPARE(b->geometry().bottom(), bottom - 1);
        QCOMPARE(a->x(), 0);
        QCOMPARE(b->x(), a->width());
    }

    void copyPutsOnlyThePhotoOnTheClipboard()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->Inserir1Click();
        // Copy puts only the photo on the clipboard, without the hair over it. Pasting it back
        // therefore builds a second window with the plain photo and hair 1 of category 0.
        F_HAIR->Copiar1Click();
        QCOMPARE(PictureImage::FromQImage(QGuiApplication::clipboard()->image()), TestSalon::Photo());
        F_HAIR->Colar1Click();
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        TF_FILHO *pasted = F_HAIR->ActiveComposition();
        QCOMPARE(parts(pasted)->Image1->Bitmap(), TestSalon::Photo());
        QCOMPARE(pictureOf(parts(pasted)->Image2), TestSalon::HairPicture(0, 1));
    }
};

// QTEST_MAIN provides main, which runs each private slot in turn between init and cleanup.
QTEST_MAIN(CompositionTest)
#include "CompositionTest.moc"
