// Turning and shaping the hair in a real window: the menu keys, the grip
// above the resize frame, the shaping grid, what the screen shows, and
// "Ajustar ao Rosto" on a portrait the test turns itself.
#include "CompositionTestAccess.h"
#include "HairFaceFitter.h"
#include "HairShapeView.h"
#include "HairWarp.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "RotationGrip.h"
#include "ShapeGridEditor.h"
#include "ShapedHairDrawer.h"
#include "ShapedHairLayer.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TResizeHandle.h"
#include "TiltedFaceSearch.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Hand labels of the upright sample portraits, measured as a hair's face
// place is: the middle from temple to temple across and from the brows to
// the chin down, and the width from cheek to cheek at eye height. Cliente
// 2's chin is the jaw's edge at y 177, above her neck in shadow, and her
// brows at 91: the middle lies at 134.
struct Portrait
{
    const char *file;
    double cx, cy, width;
};
constexpr Portrait kCollins{"astronaut_eileen_collins.png", 227, 134, 86};
constexpr Portrait kHopper{"grace_hopper.jpg", 261, 250, 192};

// The portrait turned clockwise by `degrees` about its centre on a canvas
// of its own size, corners from the nearest edge pixel.
Picture24 turnedPortrait(const Picture24 &src, double degrees)
{
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const int w = src.width(), h = src.height();
    Picture24 out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
            const int sx =
                std::clamp(int(std::floor(c * dx + s * dy + src.width() / 2.0)), 0, src.width() - 1);
            const int sy =
                std::clamp(int(std::floor(-s * dx + c * dy + src.height() / 2.0)), 0, src.height() - 1);
            out.setPixel(x, y, src.pixel(sx, sy));
        }
    return out;
}

double meanDifference(const Picture24 &a, const Picture24 &b, const QRect &over)
{
    double sum = 0;
    long n = 0;
    for (int y = over.top(); y <= over.bottom(); ++y)
        for (int x = over.left(); x <= over.right(); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int s = 0; s < 24; s += 8)
                sum += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
            n += 3;
        }
    return n ? sum / n : 0;
}

} // namespace

class HairGeometryCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QString m_portrait;

    /** Fits the hair on `c` to the face and gives where the hair's own face
     *  centre landed, in photo pixels (a failed check when the fit is
     *  refused). */
    static HairWarp::Point fittedFaceCentre(TF_FILHO *c)
    {
        const FaceRect hairFace = HairFaceFitter::HairFace(c);
        const QString refused = HairFaceFitter::FitToFace(c);
        if (!refused.isEmpty()) {
            QTest::qFail(qPrintable(c->HairFilePath() + QStringLiteral(": ") + refused), __FILE__, __LINE__);
            return {};
        }
        const CompositionModel &m = c->Model();
        const Picture24 &master = parts(c)->ImageAux2->Bitmap();
        return HairWarp(m.Geometry())
            .ToFrame({hairFace.centerX() / master.width(), hairFace.centerY() / master.height()},
                     m.Placement());
    }

    TF_FILHO *openWithHair(const QString &photo)
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(photo);
        if (F_HAIR->CompositionCount() != before + 1)
            return nullptr;
        TF_FILHO *c = F_HAIR->ActiveComposition();
        c->SetClientSize(512, 600);
        F_HAIR->InsertHair(QStringLiteral("0"));
        c = F_HAIR->ActiveComposition();
        c->SetClientSize(512, 600);
        QApplication::processEvents();
        return c;
    }

    static ShapedHairLayer *layer(TF_FILHO *c) { return c->ShapeView()->Layer(); }

private slots:
    void init()
    {
        StartProgram(3, QSize(1200, 900));
        m_portrait = m_salon->AppDir() + QStringLiteral("Retrato.jpg");
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"), m_portrait));
    }

    void cleanup() { CloseProgram(); }

    void ctrlArrowsTurnTheHairAndNeverStepIt()
    {
        TF_FILHO *c = openWithHair(m_portrait);
        QVERIFY(c);
        QVERIFY(c->HairShown());
        const int number = parts(c)->HairNumber;
        QTest::keyClick(F_HAIR, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(c->HairShape().angle, 1.0);
        QTest::keyClick(F_HAIR, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c->HairShape().angle, 11.0);
        QTest::keyClick(F_HAIR, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(c->HairShape().angle, 10.0);
        QTest::keyClick(F_HAIR, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(F_HAIR, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c->HairShape().angle, -10.0);
        QCOMPARE(parts(c)->HairNumber, number);
        // The model carries it, so a copy of the window does as well.
        QCOMPARE(c->Model().Geometry().angle, -10.0);
        // A plain arrow still steps to the next hair.
        QTest::keyClick(c, Qt::Key_Right);
        QCOMPARE(parts(c)->HairNumber, number + 1);
    }

    void theScreenShowsTheTurnedHairThroughTheLayer()
    {
        TF_FILHO *c = openWithHair(m_portrait);
        QVERIFY(c);
        c->SetHairBounds(QRect(120, 90, 200, 150));
        QApplication::processEvents();
        QVERIFY(parts(c)->Image2->Painted());
        QVERIFY(layer(c)->isHidden());

        HairGeometry g;
        g.angle = 30;
        c->SetHairGeometry(g);
        QApplication::processEvents();
        // The overlay keeps its place and the mouse but paints nothing; the
        // layer shows the turned hair over the turned box.
        QVERIFY(!parts(c)->Image2->Painted());
        QVERIFY(layer(c)->isVisible());
        QCOMPARE(parts(c)->Image2->geometry(), QRect(120, 90, 200, 150));
        const RenderView v = c->ViewOfPhoto();
        const PixelRect box = ShapedHairDrawer::Bounds(
            ShapedHairDrawer::Frame(c->Model().Placement(), v.left, v.top, v.scale), g);
        QCOMPARE(layer(c)->geometry(), QRect(box.left, box.top, box.width, box.height));

        // What the window shows equals the renderer's view of the model.
        const Picture24 shown =
            PictureImage::FromQImage(parts(c)->Image1->ClientArea()->grab().toImage(), Qt::white);
        const Picture24 drawn = CompositionRenderer::Render(c->Model(), c->ViewOfPhoto());
        QCOMPARE(shown.width(), drawn.width());
        const QRect hair = QRect(box.left, box.top, box.width, box.height).intersected(QRect(0, 0, 512, 600));
        const double diff = meanDifference(shown, drawn, hair);
        std::printf("[ figures  ] screen vs renderer over the turned hair: %.2f levels\n", diff);
        QVERIFY2(diff <= 1.5, qPrintable(QString::number(diff)));

        // Moving the overlay carries the layer with it.
        parts(c)->Image2->move(150, 100);
        QApplication::processEvents();
        QCOMPARE(layer(c)->geometry().topLeft(), QPoint(box.left + 30, box.top + 10));

        // Upright again: the overlay draws, as it always did.
        QTest::keyClick(F_HAIR, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        QVERIFY(c->HairShape().isIdentity());
        QVERIFY(parts(c)->Image2->Painted());
        QVERIFY(layer(c)->isHidden());
    }

    void theGripAboveTheResizeFrameTurnsAboutTheCentre()
    {
        TF_FILHO *c = openWithHair(m_portrait);
        QVERIFY(c);
        c->SetHairBounds(QRect(150, 200, 200, 100));
        F_HAIR->BT_MOVEClick(); // the resize tool
        QApplication::processEvents();
        QVERIFY(parts(c)->SH1->Attached());
        RotationGrip *grip = c->ShapeView()->Grip();
        QVERIFY(grip->isVisible());
        // Above the middle of the top edge.
        const QPoint centre = grip->geometry().center();
        QVERIFY(std::abs(centre.x() - 250) <= 1);
        QVERIFY(std::abs(centre.y() - (200 - RotationGrip::kDistance)) <= 1);
        // Dragged round to the right of the centre (250, 250): a quarter turn.
        const QPoint inGrip(RotationGrip::kSize / 2, RotationGrip::kSize / 2);
        QTest::mousePress(grip, Qt::LeftButton, {}, inGrip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip->mapFromParent(QPoint(400, 250))),
                         grip->mapToGlobal(grip->mapFromParent(QPoint(400, 250))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
        QVERIFY2(std::abs(c->HairShape().angle - 90) < 1.0,
                 qPrintable(QString::number(c->HairShape().angle)));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromParent(QPoint(400, 250)));
        QApplication::processEvents();
        // The grip turns with the frame: now beside its (upright) top edge,
        // to the right of the centre by half the height and its distance.
        const QPoint turned = grip->geometry().center();
        QVERIFY2(std::abs(turned.x() - (250 + 50 + RotationGrip::kDistance)) <= 1 &&
                     std::abs(turned.y() - 250) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(turned.x()).arg(turned.y())));
        // Leaving the resize tool hides it.
        F_HAIR->BT_SCROLLClick();
        QApplication::processEvents();
        QVERIFY(grip->isHidden());
    }

    void shapingReachesPointsBeyondTheWindow()
    {
        TF_FILHO *c = openWithHair(m_portrait);
        QVERIFY(c);
        QWidget *area = parts(c)->Image1->ClientArea();
        const QSize view = area->size();
        // A hair reaching past the window's right edge: its last column of
        // points lies outside.
        parts(c)->Image2->setGeometry(40, 40, view.width() + 20, view.height() / 2);
        QTest::keyClick(F_HAIR, Qt::Key_M, Qt::ControlModifier);
        QApplication::processEvents();
        ShapeGridEditor *grid = c->ShapeView()->Grid();
        QVERIFY(grid->isVisible());
        for (int k = 0; k < HairGeometry::kPoints; ++k)
            QVERIFY2(area->rect().contains(grid->PointAt(k).toPoint()), qPrintable(QString::number(k)));
        // The right column's handles wait at the edge; one is taken back in.
        const QPointF handle = grid->PointAt(7);
        QVERIFY(std::abs(handle.x() - (view.width() - ShapeGridEditor::kPointRadius - 2)) <= 1);
        const QPoint at = grid->mapFromParent(handle.toPoint());
        QTest::mousePress(grid, Qt::LeftButton, {}, at);
        QCOMPARE(grid->Dragged(), 7);
        const QPoint target(view.width() / 2, view.height() / 3);
        const QPoint to = grid->mapFromParent(target);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->mapFromParent(target));
        QApplication::processEvents();
        QVERIFY(c->HairShape().offsets[7].dx < -0.1);
        // The point came into sight, towards the pointer (as far as a bend
        // may go).
        const QPointF now = grid->PointAt(7);
        QVERIFY2(now.x() < handle.x() - 20 && area->rect().contains(now.toPoint()),
                 qPrintable(QStringLiteral("%1,%2 from %3,%4 for %5,%6")
                                .arg(now.x())
                                .arg(now.y())
                                .arg(handle.x())
                                .arg(handle.y())
                                .arg(target.x())
                                .arg(target.y())));
        QTest::keyClick(F_HAIR, Qt::Key_M, Qt::ControlModifier);
    }

    void shapingDragsAControlPointAndRestoringFlattensIt()
    {
        TF_FILHO *c = openWithHair(m_portrait);
        QVERIFY(c);
        c->SetHairBounds(QRect(100, 100, 300, 300));
        QTest::keyClick(F_HAIR, Qt::Key_M, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(c->Shaping());
        ShapeGridEditor *grid = c->ShapeView()->Grid();
        QVERIFY(grid->isVisible());
        // Point (1, 1) rests at a third of the hair: (200, 200).
        const QPoint at = grid->mapFromParent(QPoint(200, 200));
        QTest::mousePress(grid, Qt::LeftButton, {}, at);
        QCOMPARE(grid->Dragged(), 5);
        const QPoint to = grid->mapFromParent(QPoint(230, 185));
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, to);
        const HairGeometry::Offset moved = c->HairShape().offsets[5];
        QVERIFY2(std::abs(moved.dx - 0.1) < 0.01 && std::abs(moved.dy + 0.05) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(moved.dx).arg(moved.dy)));
        QApplication::processEvents();
        QVERIFY(layer(c)->isVisible());
        // A bent hair exports bent.
        const Picture24 full = c->FullResolution();
        CompositionModel plain = c->Model();
        plain.SetGeometry({});
        QVERIFY(!(full == CompositionRenderer::Render(plain, CompositionRenderer::WholePhoto(plain))));
        // Shaping again hides the grid; Restaurar flattens the hair.
        QTest::keyClick(F_HAIR, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!c->Shaping());
        QApplication::processEvents();
        QVERIFY(grid->isHidden());
        F_HAIR->MenuItem(QStringLiteral("RestaurarForma1"))->trigger();
        QVERIFY(c->HairShape().isIdentity());
    }

    void ctrlJTurnsTheHairWithATurnedPortrait()
    {
        Picture24 source;
        QVERIFY(ImageFile::load(QUENDA_TEST_PHOTOS "/astronaut_eileen_collins.png", source));
        const auto upright = TiltedFaceSearch::Detect(source);
        QVERIFY(upright && upright->rollKnown);
        for (double turn : {10.0, 20.0, 30.0}) {
            const QString file = m_salon->AppDir() + QStringLiteral("Inclinada%1.png").arg(int(turn));
            QVERIFY(PictureImage::ToQImage(turnedPortrait(source, turn)).save(file));
            TF_FILHO *c = openWithHair(file);
            QVERIFY(c);
            QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
            const double angle = c->HairShape().angle;
            std::printf("[ figures  ] Ctrl+J on the portrait turned %4.1f deg: hair turned %5.1f deg "
                        "(upright roll %+4.1f)\n",
                        turn, angle, upright->roll);
            QVERIFY2(std::abs(angle - upright->roll - turn) <= 3.0, qPrintable(QString::number(angle)));
            QVERIFY(layer(c)->isVisible());
        }
    }

    // Every shipped hair fitted on the portrait turned by 20°: the hair's
    // face place, carried through the turned hair, lands on the labelled
    // face turned with the photo. The face search itself puts the turned
    // face's centre some 9 % of its width off the label; the fit must add
    // little to that.
    void everyShippedHairFollowsTheTurnedFace()
    {
        CloseProgram();
        PrepareSalon(1);
        ProgramWindows::Create(QStringLiteral(QUENDA_SALON_DIR "/"));
        F_HAIR->resize(1200, 900);
        F_HAIR->show();
        Picture24 source;
        QVERIFY(ImageFile::load(QUENDA_TEST_PHOTOS "/astronaut_eileen_collins.png", source));
        const double turn = 20;
        const QString file = m_salon->AppDir() + QStringLiteral("Inclinada.png");
        QVERIFY(PictureImage::ToQImage(turnedPortrait(source, turn)).save(file));
        // The hand label of the upright portrait, turned with it about the
        // picture's centre.
        const double a = turn * std::numbers::pi / 180;
        const double lx = kCollins.cx - 256.0, ly = kCollins.cy - 256.0;
        const double labelX = std::cos(a) * lx - std::sin(a) * ly + 256,
                     labelY = std::sin(a) * lx + std::cos(a) * ly + 256;
        const double labelWidth = kCollins.width;
        F_HAIR->OpenPhotoFile(file);
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        double worst = 0;
        const int checked = ForEachShippedHair(c, [&] {
            const HairWarp::Point at = fittedFaceCentre(c);
            if (QTest::currentTestFailed())
                return;
            const double off = std::hypot(at.x - labelX, at.y - labelY) / labelWidth;
            worst = std::max(worst, off);
            QVERIFY2(std::abs(c->Model().Geometry().angle - turn) <= 6, qPrintable(c->HairFilePath()));
            QVERIFY2(off <= 0.12, qPrintable(QStringLiteral("%1: %2").arg(c->HairFilePath()).arg(off)));
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(checked > 10);
        std::printf(
            "[ figures  ] portrait turned %.0f deg: %d hairs, worst face centre %.1f %% of face width\n",
            turn, checked, 100 * worst);
    }

    // Every shipped hair on both sample portraits turned each way: the
    // face opening's centre stays within 8 % of the face width of the hand
    // label turned with the photo, and the hair turns with the head (the
    // portrait with glasses, through its face's symmetry).
    void everyShippedHairFollowsEachTurnOfBothPortraits()
    {
        CloseProgram();
        PrepareSalon(1);
        ProgramWindows::Create(QStringLiteral(QUENDA_SALON_DIR "/"));
        F_HAIR->resize(1200, 900);
        F_HAIR->show();
        for (const Portrait &portrait : {kCollins, kHopper}) {
            Picture24 source;
            QVERIFY(ImageFile::load(
                QString::fromLatin1(QUENDA_TEST_PHOTOS "/%1").arg(portrait.file).toStdString(), source));
            const auto upright = TiltedFaceSearch::Detect(source);
            QVERIFY(upright && upright->rollKnown);
            for (double turn : {10.0, 20.0, 30.0, -20.0}) {
                const QString file =
                    m_salon->AppDir() + QStringLiteral("Inclinada_%1_%2.png")
                                            .arg(QString::fromLatin1(portrait.file).section('.', 0, 0))
                                            .arg(int(turn));
                QVERIFY(PictureImage::ToQImage(turnedPortrait(source, turn)).save(file));
                const double a = turn * std::numbers::pi / 180;
                const double mx = source.width() / 2.0, my = source.height() / 2.0;
                const double lx = portrait.cx - mx, ly = portrait.cy - my;
                const double labelX = std::cos(a) * lx - std::sin(a) * ly + mx,
                             labelY = std::sin(a) * lx + std::cos(a) * ly + my;
                F_HAIR->OpenPhotoFile(file);
                TF_FILHO *c = F_HAIR->ActiveComposition();
                QVERIFY(c);
                double worst = 0, worstAngle = 0;
                const int checked = ForEachShippedHair(c, [&] {
                    const HairWarp::Point at = fittedFaceCentre(c);
                    if (QTest::currentTestFailed())
                        return;
                    const double off = std::hypot(at.x - labelX, at.y - labelY) / portrait.width;
                    const double angleOff = c->Model().Geometry().angle - upright->roll - turn;
                    worst = std::max(worst, off);
                    worstAngle = std::max(worstAngle, std::abs(angleOff));
                    QVERIFY2(
                        off <= 0.08,
                        qPrintable(
                            QStringLiteral("%1 turned %2: %3").arg(c->HairFilePath()).arg(turn).arg(off)));
                    QVERIFY2(std::abs(angleOff) <= 3.0, qPrintable(c->HairFilePath()));
                });
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(checked > 10);
                std::printf("[ figures  ] %-28s turned %+5.1f deg: %d hairs, worst face centre %4.1f %% of "
                            "face width, worst angle off %3.1f deg\n",
                            portrait.file, turn, checked, 100 * worst, worstAngle);
            }
        }
    }
};

QTEST_MAIN(HairGeometryCommandsTest)
#include "HairGeometryCommandsTest.moc"
