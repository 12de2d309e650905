// The four tools as objects: what choosing each one does to a composition,
// with no main window around it.
#include "CompositionTools.h"

#include "CompositionHost.h"
#include "CompositionTestAccess.h"
#include "ImageCursors.h"
#include "TF_FILHO.h"
#include "TImage.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TResizeHandle.h"
#include "TestSalon.h"

#include <QTest>

namespace {

/** A host that answers for the tools the way the main window does. */
class ToolHost : public CompositionHost
{
public:
    // Reads the salon's application folder and photo path, so the salon must be built before the
    // host, as init does.
    explicit ToolHost(const TestSalon &salon)
    {
        handOff.AppDir = salon.AppDir();
        photo = salon.PhotoPath();
    }

    CompositionHandOff &HandOff() override { return handOff; }
    QString CategoryName(int code) const override { return TestSalon::Categories().value(code); }
    QString OpenDialogFileName() const override { return photo; }
    // Records each requested path in loads so tests can count reloads. When missingHair is set it
    // fails without touching hair; otherwise it always yields the salon's hair 0/1 picture,
    // whatever the path.
    ImageStatus LoadHairThroughScratch(const QString &path, Picture24 &hair) override
    {
        loads << path;
        if (missingHair)
            return ImageStatus::failure("Arquivo não encontrado.");
        hair = TestSalon::HairPicture(0, 1);
        return ImageStatus::success();
    }
    // Forwards to the shared tools object with whatever composition init stored; before init
    // assigns it, this passes a null pointer.
    void ClickMoveTool() override { tools.BackToMove(composition); }
    // Reports the zoom tool as down only while the tools object's current kind is Zoom.
    bool ZoomToolDown() const override { return tools.Current() == CompositionTools::Kind::Zoom; }
    bool LassoActive() const override { return tools.LassoActive(); }
    void CompositionClosing(TF_FILHO *) override {}
    void ApplyPreset(TF_FILHO *c, int number) override { c->ApplyPresetNumber(number); }
    void ShowMessage(const QString &text, const QString &) override { messages << text; }
    // Joins text and file with a '|' into one entry, so a test can check that a message ends with
    // a given file path.
    void ShowFileMessage(const QString &text, const QString &file, const QString &) override
    {
        messages << text + QLatin1Char('|') + file;
    }

    CompositionHandOff handOff;
    QString photo;
    CompositionTools tools;
    // Stays null until init has built the composition and hands it over.
    TF_FILHO *composition = nullptr;
    QStringList loads;
    QStringList messages;
    bool missingHair = false;
};

} // namespace

class CompositionToolsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSalon> m_salon;
    std::unique_ptr<ToolHost> m_host;
    std::unique_ptr<TF_FILHO> m_c;

    using Kind = CompositionTools::Kind;

    // The tools object lives in the host, so the composition and the test drive the same instance.
    CompositionTools &tools() { return m_host->tools; }
    CompositionTestAccess c() { return parts(m_c.get()); }

    // Three clicks at distinct client points; with the lasso chosen, these leave a non-empty list
    // of selection points.
    void drawLasso()
    {
        QWidget *client = c()->Image1->ClientArea();
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(60, 10));
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(40, 50));
    }

private slots:
    // Order matters: the host reads the salon, FromFile is set before the composition is
    // constructed against the host, and the host's pointer is set before any tool call needs it.
    // The window must be exposed before mouse events reach the client area.
    void init()
    {
        m_salon = std::make_unique<TestSalon>(1);
        m_host = std::make_unique<ToolHost>(*m_salon);
        m_host->handOff.FromFile = true;
        m_c = std::make_unique<TF_FILHO>(m_host.get());
        QVERIFY(m_c->Built());
        m_host->composition = m_c.get();
        m_c->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_c.get()));
        c()->Image2->show();
    }

    // Releases in reverse order of creation, so the composition goes before the host it was built
    // with.
    void cleanup()
    {
        m_c.reset();
        m_host.reset();
        m_salon.reset();
    }

    // Walks Move, Zoom, Lasso, Resize and back to Move, checking the view's mouse mode, cursor,
    // overlay visibility and automatic undo after each choice.
    void eachToolPutsThePhotoViewIntoItsMode()
    {
        QCOMPARE(tools().Current(), Kind::Move);
        tools().Choose(Kind::Zoom, m_c.get());
        QCOMPARE(tools().Current(), Kind::Zoom);
        QCOMPARE(c()->Image1->MouseInteract(), 0);
        QCOMPARE(c()->Image1->CursorId(), int(ImageCursors::ZoomIn));
        QVERIFY(c()->Image2->isVisible());

        tools().Choose(Kind::Lasso, m_c.get());
        QCOMPARE(c()->Image1->MouseInteract(), int(TImageView::miSelectPolygon));
        QCOMPARE(c()->Image1->CursorId(), int(ImageCursors::Cross));
        QVERIFY(tools().LassoActive());
        QVERIFY(!c()->Image2->isVisible());
        QVERIFY(!c()->ImageProc1->AutoUndo());

        // The resize tool leaves the photo's mode and the select mode alone.
        tools().Choose(Kind::Resize, m_c.get());
        QCOMPARE(tools().Current(), Kind::Resize);
        QVERIFY(tools().LassoActive());
        QCOMPARE(c()->Image1->MouseInteract(), int(TImageView::miSelectPolygon));
        QCOMPARE(c()->Image1->CursorId(), int(ImageCursors::Hand));
        QVERIFY(c()->SH1->Attached());
        QVERIFY(c()->Image2->isVisible());

        tools().BackToMove(m_c.get());
        QCOMPARE(tools().Current(), Kind::Move);
        QVERIFY(!tools().LassoActive());
        QVERIFY(!c()->SH1->Attached());
        QCOMPARE(c()->Image1->MouseInteract(), int(TImageView::miScroll));
        QCOMPARE(c()->Image1->CursorId(), int(ImageCursors::Hand));
        QVERIFY(c()->ImageProc1->AutoUndo());
    }

    // Resize, then a geometry change standing in for a dragged grip; only the return to Move
    // resamples the picture to 120x90 and writes the new left and top as text.
    void backToMoveFixesAResizeAtItsNewSize()
    {
        c()->Image2->move(5, 6);
        tools().Choose(Kind::Resize, m_c.get());
        QVERIFY(c()->SH1->Attached());
        // What pulling a grip does to the overlay.
        c()->Image2->setGeometry(20, 30, 120, 90);
        // While resizing, only the overlay's geometry changes; its picture keeps the file's width.
        QCOMPARE(c()->Image2->Picture().width(), TestSalon::HairWidth(1));

        tools().BackToMove(m_c.get());
        QVERIFY(!c()->SH1->Attached());
        QCOMPARE(c()->Image2->geometry(), QRect(20, 30, 120, 90));
        QCOMPARE(c()->Image2->Picture().width(), 120);
        QCOMPARE(c()->Image2->Picture().height(), 90);
        QCOMPARE(c()->L, QStringLiteral("20"));
        QCOMPARE(c()->T, QStringLiteral("30"));

        // Fixed once: a second return changes nothing.
        const Picture24 fixed = c()->Image2->Picture();
        tools().BackToMove(m_c.get());
        QCOMPARE(c()->Image2->Picture(), fixed);
    }

    // Choosing Resize reloads the hair exactly once through the host. The picture is the file's
    // own, while the overlay keeps the 70x50 size it had on screen.
    void theResizeToolStartsFromTheFileAtTheSizeShown()
    {
        c()->Image2->resize(70, 50);
        const int loads = m_host->loads.size();
        tools().Choose(Kind::Resize, m_c.get());
        QCOMPARE(m_host->loads.size(), loads + 1);
        QCOMPARE(c()->Image2->Picture(), TestSalon::HairPicture(0, 1));
        QCOMPARE(c()->Image2->size(), QSize(70, 50));
    }

    // With the load failing, exactly one message appears, ending in the hair file's path, and the
    // handle still attaches.
    void aHairFileThatCannotBeReadIsReportedAndTheHandleStillFrames()
    {
        m_host->missingHair = true;
        tools().Choose(Kind::Resize, m_c.get());
        QCOMPARE(m_host->messages.size(), 1);
        QVERIFY(m_host->messages[0].endsWith(m_c->HairFilePath()));
        QVERIFY(c()->SH1->Attached());
    }

    // In zoom mode a left click raises the zoom by 5 and a right click lowers it by 5. Once back
    // on Move, the same left click leaves the zoom unchanged.
    void zoomClicksEndWithTheMoveTool()
    {
        tools().Choose(Kind::Zoom, m_c.get());
        const int zoom = c()->Image1->Zoom();
        QWidget *client = c()->Image1->ClientArea();
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(c()->Image1->Zoom(), zoom + 5);
        QTest::mouseClick(client, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(c()->Image1->Zoom(), zoom);

        tools().BackToMove(m_c.get());
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(c()->Image1->Zoom(), zoom);
    }

    // A drawn selection survives switching to Resize, and is cleared when either Move or Zoom is
    // chosen.
    void theLassoEndsWithTheMoveOrZoomToolButNotWithResize()
    {
        for (Kind ending : {Kind::Move, Kind::Zoom}) {
            tools().Choose(Kind::Lasso, m_c.get());
            drawLasso();
            QVERIFY(!c()->Image1->SelectionPoints().empty());
            tools().Choose(Kind::Resize, m_c.get());
            QVERIFY(!c()->Image1->SelectionPoints().empty());
            tools().Choose(ending, m_c.get());
            QVERIFY(!tools().LassoActive());
            QVERIFY(c()->Image1->SelectionPoints().empty());
        }
    }

    // With a null composition only the tools' own state changes. The composition keeps scroll mode
    // and a visible overlay.
    void withNoCompositionOnlyTheSelectModeChanges()
    {
        tools().Choose(Kind::Lasso, nullptr);
        QVERIFY(tools().LassoActive());
        tools().Choose(Kind::Resize, nullptr);
        QVERIFY(tools().LassoActive());
        tools().Choose(Kind::Zoom, nullptr);
        QVERIFY(!tools().LassoActive());
        QCOMPARE(tools().Current(), Kind::Zoom);
        // The composition was left as it was.
        QCOMPARE(c()->Image1->MouseInteract(), int(TImageView::miScroll));
        QVERIFY(c()->Image2->isVisible());
    }

    // A right-button press on the resize handle ends resizing: the tool returns to Move and the
    // handle detaches.
    void theHandlesRightButtonGoesBackToMove()
    {
        tools().Choose(Kind::Resize, m_c.get());
        QTest::mousePress(c()->SH1, Qt::RightButton, {}, QPoint(15, 15));
        QCOMPARE(tools().Current(), Kind::Move);
        QVERIFY(!c()->SH1->Attached());
    }
};

QTEST_MAIN(CompositionToolsTest)
#include "CompositionToolsTest.moc"
