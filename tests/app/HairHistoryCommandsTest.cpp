// "Desfazer no Cabelo" and "Refazer no Cabelo" in real windows: the steps
// that presets and Flip throw away come back, drawn as they were, and the
// photo's own Undo goes on as before.
#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "MainWindowFixture.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TResizeHandle.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTest>

namespace {

// Mirrored, it is told apart from itself.
Picture24 asymmetricHair()
{
    Picture24 hair(60, 40);
    hair.fill(255, 255, 255);
    for (int y = 5; y < 35; ++y)
        for (int x = 4; x < 20; ++x)
            hair.setPixel(x, y, 0x402010);
    for (int y = 5; y < 9; ++y)
        for (int x = 20; x < 50; ++x)
            hair.setPixel(x, y, 0xC08040);
    return hair;
}

Picture24 render(const TF_FILHO *c)
{
    const CompositionModel &m = c->Model();
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

// The event that made a change is over: its step is recorded.
void settle()
{
    QCoreApplication::processEvents();
}

void run(const char *entry)
{
    TMenuItem *item = F_HAIR->MenuItem(QString::fromLatin1(entry));
    QVERIFY2(item, entry);
    QVERIFY2(item->isEnabled(), entry);
    item->trigger();
    settle();
}

} // namespace

class HairHistoryCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    TF_FILHO *openWithHair()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->InsertHair(QStringLiteral("1"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        if (c)
            c->SetClientSize(500, 400);
        settle();
        return c;
    }

private slots:
    void init()
    {
        PrepareSalon(3);
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) + "/1.GIF",
                                   asymmetricHair()));
        OpenProgramWindows(QSize(1100, 800));
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
    }

    void cleanup()
    {
        CloseProgram();
        QVERIFY(m_messages.isEmpty());
    }

    void entriesStandInEditarWithTheirKeys()
    {
        TMenuItem *undo = F_HAIR->MenuItem(QStringLiteral("DesfazerCabelo1"));
        TMenuItem *redo = F_HAIR->MenuItem(QStringLiteral("RefazerCabelo1"));
        QVERIFY(undo && redo);
        QCOMPARE(undo->text(), QStringLiteral("&Desfazer no Cabelo"));
        QCOMPARE(redo->text(), QStringLiteral("Re&fazer no Cabelo"));
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
        QMenu *editar = F_HAIR->MenuItem(QStringLiteral("Editar1"))->menu();
        QVERIFY(editar->actions().contains(undo) && editar->actions().contains(redo));
        // The photo's Undo keeps its key and its place.
        QCOMPARE(F_HAIR->MenuItem(QStringLiteral("Undo1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(editar->actions().first(), F_HAIR->MenuItem(QStringLiteral("Undo1")));
        // Nothing to step through without a composition.
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QVERIFY(openWithHair());
        QVERIFY(undo->isEnabled() && redo->isEnabled());
    }

    void aPresetAfterAGripResizeIsUndoneToTheResizedHair()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const QRect natural = parts(c)->Image2->geometry();
        run("Redimensionar1");
        QVERIFY(c->ResizeHandleAttached());
        // A drag of the grip ends with the handle's new bounds.
        const QRect grown(natural.x() + 10, natural.y() + 5, natural.width() * 2, natural.height() * 3 / 2);
        parts(c)->SH1->SetHandleBounds(grown.adjusted(-3, -3, 3, 3));
        settle();
        const QRect resized = parts(c)->Image2->geometry();
        QVERIFY(resized.width() > natural.width());
        const Picture24 before = render(c);
        const PhotoRect placed = c->Model().Placement();

        run("Marrom1"); // F5: back to the catalogue size, in brown
        QCOMPARE(parts(c)->Image2->size(), natural.size());
        QVERIFY(!(render(c) == before));

        run("DesfazerCabelo1");
        QCOMPARE(c->Model().Placement(), placed);
        QCOMPARE(c->Model().Preset(), 0);
        QVERIFY(render(c) == before);
        // The window shows it: overlay where and as large as it was.
        QCOMPARE(parts(c)->Image2->geometry(), resized);
        QVERIFY(parts(c)->Image2->isVisible());

        run("RefazerCabelo1");
        QCOMPARE(c->Model().Preset(), 2);
        QCOMPARE(parts(c)->Image2->size(), natural.size());
    }

    void aPresetAfterFlipIsUndoneToTheFlippedHair()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 plain = c->ViewSnapshot();
        run("Flip1");
        QVERIFY(c->Model().Flipped());
        const Picture24 flipped = render(c);
        const Picture24 flippedOnScreen = c->ViewSnapshot();
        const Picture24 flippedOverlay = parts(c)->Image2->Picture();
        QVERIFY(!(flippedOnScreen == plain));

        run("Preto1");
        QVERIFY(!c->Model().Flipped());
        run("DesfazerCabelo1");
        QVERIFY(c->Model().Flipped());
        QVERIFY(render(c) == flipped);
        QVERIFY(c->ViewSnapshot() == flippedOnScreen);
        QVERIFY(parts(c)->Image2->Picture() == flippedOverlay);
        // A further step back is the unflipped hair, a step forward the black one.
        run("DesfazerCabelo1");
        QVERIFY(c->ViewSnapshot() == plain);
        run("RefazerCabelo1");
        run("RefazerCabelo1");
        QCOMPARE(c->Model().Preset(), 4);
    }

    void aRestoredStepTakesFurtherCommandsAsAFreshOne()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        run("Flip1");
        run("Amarelo1");
        run("DesfazerCabelo1");
        // The flip of the restored (flipped) hair turns it back.
        run("Flip1");
        QVERIFY(!c->Model().Flipped());
        const Picture24 overlay = parts(c)->Image2->Picture();
        Picture24 expected = *c->Model().HairPicture();
        QCOMPARE(overlay.width(), expected.width());
        QVERIFY(overlay == expected);
    }

    void sixtyMovesLeaveAtLeastFiftyToUndo()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const QRect start = parts(c)->Image2->geometry();
        for (int i = 1; i <= 60; ++i) {
            // A drag's end, as the mouse lets go of the hair.
            parts(c)->Image2->move(start.x() + i, start.y());
            c->Image2MouseUp(Qt::LeftButton, {}, 0, 0);
            settle();
        }
        int steps = 0;
        for (;;) {
            const int x = parts(c)->Image2->x();
            run("DesfazerCabelo1");
            if (parts(c)->Image2->x() == x)
                break;
            ++steps;
            QCOMPARE(parts(c)->Image2->x(), start.x() + 60 - steps);
            QCOMPARE(parts(c)->L.toInt(), parts(c)->Image2->x());
        }
        QVERIFY2(steps >= 50, qPrintable(QString::number(steps)));
    }

    void aNewChangeDropsTheStepsUndone()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        run("Flip1");
        run("DesfazerCabelo1");
        QVERIFY(c->CanRedoHair());
        run("Vermelho1");
        QVERIFY(!c->CanRedoHair());
        run("RefazerCabelo1");
        QCOMPARE(c->Model().Preset(), 3);
        QVERIFY(!c->Model().Flipped());
    }

    void aNewCompositionStartsWithoutHistory()
    {
        TF_FILHO *first = openWithHair();
        QVERIFY(first);
        run("Flip1");
        run("Replay1");
        TF_FILHO *second = F_HAIR->ActiveComposition();
        QVERIFY(second && second != first);
        QVERIFY(!second->CanUndoHair());
        const CompositionModel was = second->Model();
        run("DesfazerCabelo1");
        QVERIFY(second->Model().SameHairAs(was));
        // The first keeps its own.
        QVERIFY(first->CanUndoHair());
    }

    void thePhotosUndoStaysThePhotosAlone()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        c->Image1DblClick(); // the photo's snapshot
        Picture24 painted = c->Photo();
        painted.fill(10, 20, 30);
        parts(c)->Image1->SetBitmap(painted);
        run("Flip1");
        const PhotoRect placed = c->Model().Placement();

        // Hair steps leave the painted photo as it is.
        run("DesfazerCabelo1");
        QVERIFY(!c->Model().Flipped());
        QVERIFY(c->Photo() == painted);
        run("RefazerCabelo1");
        QVERIFY(c->Model().Flipped());

        // The photo's Undo brings the photo back and leaves the hair.
        run("Undo1");
        QVERIFY(c->Photo() == TestSalon::Photo());
        QVERIFY(c->Model().Flipped());
        QCOMPARE(c->Model().Placement(), placed);
    }
};

QTEST_MAIN(HairHistoryCommandsTest)
#include "HairHistoryCommandsTest.moc"
