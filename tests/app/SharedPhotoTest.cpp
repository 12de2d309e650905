// Windows of one photo (opened twice, inserted, replayed) hold its pixels
// once, and a change in one of them (a lasso recolouring, the colour panel
// on the photo, a retouch) reaches none of the others.
#include "CompositionTestAccess.h"
#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "RetouchBridge.h"
#include "TColourPanel.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TMenuItem.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <filesystem>

class SharedPhotoTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    static const Picture24 &photoOf(TF_FILHO *c) { return std::as_const(*parts(c)->Image1).Bitmap(); }

    void activate(TF_FILHO *c)
    {
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(c->parentWidget()));
        QCOMPARE(F_HAIR->ActiveComposition(), c);
    }

    TF_FILHO *open(const QString &file)
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(file);
        return F_HAIR->CompositionCount() == before + 1 ? F_HAIR->ActiveComposition() : nullptr;
    }

    // Two windows of the salon photo, the second given a hair; that one
    // replayed (a third) and another hair inserted (a fourth).
    QList<TF_FILHO *> fourWindows()
    {
        QList<TF_FILHO *> windows;
        windows << open(m_salon->PhotoPath()) << open(m_salon->PhotoPath());
        F_HAIR->InsertHair(QStringLiteral("1"));
        QTest::keyClick(F_HAIR, Qt::Key_R, Qt::ControlModifier);
        windows << F_HAIR->ActiveComposition();
        F_HAIR->InsertHair(QStringLiteral("3"));
        windows << F_HAIR->ActiveComposition();
        return windows;
    }

private slots:
    void init()
    {
        DecodedPhotoCache::Clear();
        StartProgram(3);
    }
    void cleanup() { CloseProgram(); }

    void windowsOfOnePhotoHoldItsPixelsOnce()
    {
        const QList<TF_FILHO *> w = fourWindows();
        QCOMPARE(F_HAIR->CompositionCount(), 4);
        QCOMPARE(QSet<TF_FILHO *>(w.begin(), w.end()).size(), 4);
        QCOMPARE(photoOf(w[0]), TestSalon::Photo());
        for (TF_FILHO *c : w) {
            QVERIFY(photoOf(c).sharesPixelsWith(photoOf(w[0])));
            // The model and the undo copy add nothing either.
            QVERIFY(c->Model().OriginalPhoto()->sharesPixelsWith(photoOf(w[0])));
            QVERIFY(!c->Model().EditedPhoto());
            QVERIFY(parts(c)->ImageProc1->UndoSnapshot().isNull() ||
                    parts(c)->ImageProc1->UndoSnapshot().sharesPixelsWith(photoOf(w[0])));
        }
        QVERIFY(m_messages.isEmpty());
    }

    void aChangeInOneWindowReachesNoOther()
    {
        const QList<TF_FILHO *> w = fourWindows();
        const Picture24 original = TestSalon::Photo();

        // A lasso recolouring writes into the first window's photo.
        for (int y = 5; y < 40; ++y)
            for (int x = 5; x < 60; ++x)
                parts(w[0])->Image1->Bitmap().setPixel(x, y, 0x2040F0);
        parts(w[0])->Image1->Refresh();
        w[0]->TakeColourPanelResult(false, false); // as the panel tells its window
        QCOMPARE(photoOf(w[0]).pixel(10, 10), 0x2040F0u);
        for (TF_FILHO *c : w.mid(1)) {
            QCOMPARE(photoOf(c), original);
            QVERIFY(photoOf(c).sharesPixelsWith(photoOf(w[1])));
        }
        QVERIFY(w[0]->Model().EditedPhoto());
        QCOMPARE(*w[0]->Model().OriginalPhoto(), original);

        // The colour panel on the photo of the inserted window.
        activate(w[3]);
        F_HAIR->MenuItem(QStringLiteral("ApagarCabelo1"))->trigger();
        F_HAIR->BT_SLIDERSClick();
        F_HAIR->ColourPanel->sBlue->setValue(-80);
        QTRY_VERIFY(!F_HAIR->ColourPanel->RecomputePending());
        QVERIFY(!(photoOf(w[3]) == original));
        QCOMPARE(photoOf(w[1]), original);
        QCOMPARE(photoOf(w[2]), original);
        QCOMPARE(photoOf(w[0]).pixel(10, 10), 0x2040F0u);
        QCOMPARE(photoOf(w[0]).pixel(200, 200), original.pixel(200, 200));

        // A retouched photo returned to the replayed window.
        activate(w[2]);
        Picture24 retouched = photoOf(w[2]);
        retouched.fill(0x10, 0x90, 0x10);
        F_HAIR->RetouchTarget = QStringLiteral("Foto");
        QVERIFY(RetouchBridge(*F_HAIR).ReturnRetouch(retouched));
        QCOMPARE(photoOf(w[2]).pixel(0, 0), 0x109010u);
        QCOMPARE(photoOf(w[1]), original);

        // A window opened now still shows the file as it is.
        TF_FILHO *again = open(m_salon->PhotoPath());
        QVERIFY(again);
        QCOMPARE(photoOf(again), original);
        QVERIFY(photoOf(again).sharesPixelsWith(photoOf(w[1])));
        // Undo in the first window gives back the photo it opened.
        activate(w[0]);
        w[0]->UndoPhoto();
        QCOMPARE(photoOf(w[1]), original);
        QVERIFY(m_messages.isEmpty());
    }

    // The autosave reads every window's model every few seconds: reading it
    // never looks at the view's pixels; what the colour panel leaves in them
    // is the look's once it is told as an operation, and pixels put back as
    // they were drop the edits.
    void readingTheModelNeverComparesThePhoto()
    {
        TF_FILHO *c = open(m_salon->PhotoPath());
        QVERIFY(c);
        const Picture24 original = TestSalon::Photo();
        Picture24 &shown = parts(c)->Image1->Bitmap();

        const std::uint64_t revision = c->Model().Revision();
        const CompositionModel::PicturePtr opened = c->Model().CurrentPhoto();
        shown.setPixel(7, 37, 0x123456);
        QCOMPARE(c->Model().Revision(), revision);
        QCOMPARE(c->Model().CurrentPhoto(), opened);
        QCOMPARE(opened->pixel(7, 37), original.pixel(7, 37));

        c->TakeColourPanelResult(false, false);
        QVERIFY(c->Model().EditedPhoto());
        QCOMPARE(c->Model().EditedPhoto()->pixel(7, 37), 0x123456u);
        QVERIFY(c->Model().Revision() != revision);
        QVERIFY(c->Model().EditedPhoto()->sharesPixelsWith(photoOf(c)));
        shown.setPixel(7, 37, original.pixel(7, 37));
        c->TakeColourPanelResult(false, false);
        QVERIFY(!c->Model().EditedPhoto());
        QCOMPARE(*c->Model().CurrentPhoto(), original);
        QCOMPARE(photoOf(c), original);
        QVERIFY(m_messages.isEmpty());
    }

    void aPastedPhotoIsHeldOnce()
    {
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(TestSalon::Photo()));
        F_HAIR->Colar1Click();
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        QCOMPARE(photoOf(c), TestSalon::Photo());
        // Pasted twice, stored in a file and read back: one picture.
        QVERIFY(parts(c)->ImageProc1->UndoSnapshot().sharesPixelsWith(photoOf(c)));
        QVERIFY(c->Model().OriginalPhoto()->sharesPixelsWith(photoOf(c)));
        F_HAIR->Colar1Click();
        TF_FILHO *d = F_HAIR->ActiveComposition();
        QVERIFY(d && d != c);
        QVERIFY(parts(d)->lblFilename != parts(c)->lblFilename);
        QVERIFY(photoOf(d).sharesPixelsWith(photoOf(c)));
        // Another picture on the clipboard is not taken for it.
        Picture24 other = TestSalon::Photo();
        other.setPixel(1, 1, 0x123456);
        QGuiApplication::clipboard()->setImage(PictureImage::ToQImage(other));
        F_HAIR->Colar1Click();
        QCOMPARE(photoOf(F_HAIR->ActiveComposition()), other);
        QCOMPARE(photoOf(c), TestSalon::Photo());
        QVERIFY(m_messages.isEmpty());
    }

    void aRewrittenFileIsReadAgain()
    {
        TF_FILHO *first = open(m_salon->PhotoPath());
        QVERIFY(first);
        Picture24 changed = TestSalon::Photo();
        changed.fill(0xC0, 0x20, 0x20);
        QVERIFY(ImageFile::save(m_salon->PhotoPath().toStdString(), changed));
        // A file system with coarse times may keep the old time for a
        // rewrite within the same second; a later time is what a user's
        // save gives.
        const std::filesystem::path path = m_salon->PhotoPath().toStdString();
        std::filesystem::last_write_time(path,
                                         std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        TF_FILHO *second = open(m_salon->PhotoPath());
        QVERIFY(second);
        QCOMPARE(photoOf(second), changed);
        QCOMPARE(photoOf(first), TestSalon::Photo());
        QVERIFY(!photoOf(second).sharesPixelsWith(photoOf(first)));
    }
};

QTEST_MAIN(SharedPhotoTest)
#include "SharedPhotoTest.moc"
