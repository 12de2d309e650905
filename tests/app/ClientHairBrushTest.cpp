// "Apagar Cabelo da Cliente" in real windows: the brush over the photo,
// its bar, what a stroke does to the screen, the saved picture and the
// photo as opened, and taking strokes back.
#include "ClientHairBrush.h"

#include "BrushSizeScale.h"
#include "ClientHairBrushBar.h"
#include "CompositionTestAccess.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "OwnHairControl.h"
#include "OwnHairView.h"
#include "ProgramWindows.h"
#include "RememberedFlags.h"
#include "RememberedOptions.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kStrandX = 300; // photo column of the client's own strand
constexpr std::uint32_t kStrand = 0x302010;

std::uint32_t skin(int x, int y)
{
    return std::uint32_t(210 - x / 20) << 16 | std::uint32_t(160 - y / 20) << 8 | 130u;
}

bool isStrand(std::uint32_t v)
{
    return (v >> 16 & 0xFF) < 90;
}

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses at `from`, drags through to `to` in steps, releases there.
void drag(QWidget *w, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        mouse(w, QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class ClientHairBrushTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QString m_photo;
    QTemporaryDir m_config;

    TF_FILHO *openWithHair()
    {
        F_HAIR->OpenPhotoFile(m_photo);
        if (!F_HAIR->ActiveComposition())
            return nullptr;
        F_HAIR->InsertHair(QStringLiteral("1"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        if (c)
            c->SetClientSize(500, 400);
        return c;
    }

    static ClientHairBrush *brushOf(TF_FILHO *c) { return c->findChild<ClientHairBrush *>(); }
    static ClientHairBrushBar *barOf(TF_FILHO *c) { return c->findChild<ClientHairBrushBar *>(); }

private slots:
    void initTestCase()
    {
        // The user's configuration folder, a throw-away one.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY(RememberedOptions::SettingsFile().startsWith(m_config.path()));
        QFile::remove(RememberedOptions::SettingsFile());
    }

    void init()
    {
        StartProgram(2, QSize(1100, 800));
        m_photo = m_salon->AppDir() + QStringLiteral("Cliente.bmp");
        Picture24 p(640, 480);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, std::abs(x - kStrandX) < 5 ? kStrand : skin(x, y));
        QVERIFY(ImageFile::save(m_photo.toStdString(), p));
    }

    void cleanup() { CloseProgram(); }

    void theEntryStandsInImagemAndNeedsAPhoto()
    {
        TMenuItem *item = F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Apagar Cabelo da &Cliente"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
        // Right after "Foto Inteira", the soft edges option still last.
        const QList<QAction *> imagem = F_HAIR->MenuAction(2)->menu()->actions();
        QCOMPARE(imagem.value(imagem.indexOf(F_HAIR->MenuItem(QStringLiteral("FotoInteira1"))) + 1), item);
        QCOMPARE(imagem.last(), F_HAIR->MenuItem(QStringLiteral("BordasSuaves1")));
        // The positions the enabling rule counts are those of before.
        QCOMPARE(F_HAIR->MenuEntry(2, 3), F_HAIR->MenuItem(QStringLiteral("tamanhoOriginal1")));
        item->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("É preciso abrir uma foto primeiro!")});
    }

    void aStrokeHidesTheStrandOnScreenAndInTheSavedPictureNotInTheOriginal()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // The hair away from the strand, at the top left.
        c->SetHairBounds(QRect(0, 0, 60, 40));
        ClientHairBrush *brush = brushOf(c);
        ClientHairBrushBar *bar = barOf(c);
        QVERIFY(brush && bar);
        QVERIFY(!c->ClientHairBrushOn());
        QVERIFY(!bar->isVisible());

        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        QVERIFY(c->ClientHairBrushOn());
        QVERIFY(bar->isVisible());
        QVERIFY(parts(c)->Image2->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(m_messages.isEmpty());

        TImageView *view = parts(c)->Image1;
        const int cx = view->PictureToClientX(kStrandX);
        drag(brush, QPoint(cx, view->PictureToClientY(120)), QPoint(cx, view->PictureToClientY(300)));
        const CompositionModel &m = c->Model();
        QCOMPARE(m.ClientHair().Strokes().size(), std::size_t(1));
        QCOMPARE(m.ClientHair().Strokes()[0].radius, double(ClientHairBrush::kDefaultRadius));

        const Picture24 full = c->FullResolution();
        QVERIFY(!isStrand(full.pixel(kStrandX, 200)));
        QVERIFY(isStrand(full.pixel(kStrandX, 400))); // below the stroke
        QVERIFY(isStrand(c->PhotoAsOpened().pixel(kStrandX, 200)));
        QVERIFY(isStrand(view->Bitmap().pixel(kStrandX, 200))); // the photo itself is left alone

        // The screen shows the fill over the photo.
        const Picture24 shot = c->ViewSnapshot();
        const QPoint onScreen = view->ClientArea()->mapTo(c, QPoint(cx, view->PictureToClientY(200)));
        QVERIFY(!isStrand(shot.pixel(onScreen.x(), onScreen.y())));

        // Taking the stroke back shows the strand again.
        bar->UndoButton()->click();
        QVERIFY(c->Model().ClientHair().IsEmpty());
        QVERIFY(isStrand(c->FullResolution().pixel(kStrandX, 200)));
        QVERIFY(isStrand(c->ViewSnapshot().pixel(onScreen.x(), onScreen.y())));
        QVERIFY(!c->UndoClientHairStroke());

        // Done: the hair takes the mouse again.
        bar->DoneButton()->click();
        QVERIFY(!c->ClientHairBrushOn());
        QVERIFY(!bar->isVisible());
        QVERIFY(!parts(c)->Image2->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A press on the photo with the brush off makes no stroke.
        drag(brush, QPoint(cx, 50), QPoint(cx, 90));
        QVERIFY(c->Model().ClientHair().IsEmpty());
    }

    void theSliderSizesTheBrushInScreenPixelsAtAnyZoom()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        parts(c)->Image1->SetZoom(50);
        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        barOf(c)->SizeSlider()->setValue(
            BrushSizeScale::PositionFor(10, ClientHairBrush::kMinRadius, ClientHairBrush::kMaxRadius));
        QCOMPARE(brushOf(c)->Radius(), 10);
        // Its bar stands above the photo, not over it, and the slider's
        // first third stays among small brushes.
        QVERIFY(barOf(c)->isVisible());
        QVERIFY(parts(c)->Image1->geometry().top() > barOf(c)->geometry().bottom());
        QCOMPARE(parts(c)->Image1->geometry().bottom(), c->rect().bottom());
        const int ten = barOf(c)->SizeSlider()->value();
        barOf(c)->SizeSlider()->setValue(BrushSizeScale::kSteps / 3);
        QVERIFY(brushOf(c)->Radius() <= 9);
        barOf(c)->SizeSlider()->setValue(ten);
        TImageView *view = parts(c)->Image1;
        const int cx = view->PictureToClientX(kStrandX);
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(100)), QPoint(cx, view->PictureToClientY(200)));
        const std::vector<BrushStroke> &strokes = c->Model().ClientHair().Strokes();
        QCOMPARE(strokes.size(), std::size_t(1));
        // Ten screen pixels at half size are twenty photo pixels.
        QCOMPARE(strokes[0].radius, 20.0);
        QVERIFY(std::abs(strokes[0].points.front().x - kStrandX) <= 2);
        QVERIFY(std::abs(strokes[0].points.front().y - 100) <= 2);
        QVERIFY(std::abs(strokes[0].points.back().y - 200) <= 2);
        // The command again ends the brush.
        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        QVERIFY(!c->ClientHairBrushOn());
        QCOMPARE(parts(c)->Image1->geometry(), c->rect()); // the photo has its room back
        QVERIFY(!isStrand(c->FullResolution().pixel(kStrandX, 150)));
    }

    // The strokes stay with the photo, but the new hair does not cover what
    // the old one did: beside it her own hair shows, not a patch of skin.
    void aReplayKeepsTheStrokesUnderItsHairOnly()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        QVERIFY(c->AddClientHairStroke(BrushStroke{{{double(kStrandX), 100}, {double(kStrandX), 300}}, 12}));
        F_HAIR->Replay1Click();
        TF_FILHO *copy = F_HAIR->ActiveComposition();
        QVERIFY(copy && copy != c);
        QCOMPARE(copy->Model().ClientHair().Strokes().size(), std::size_t(1));
        QVERIFY(copy->Model().ClientHair().Strokes()[0].underHairOnly);
        QVERIFY(isStrand(copy->FullResolution().pixel(kStrandX, 200)));
        // The window as large as its source, so the point is in view.
        copy->SetClientSize(500, 400);
        TImageView *view = parts(copy)->Image1;
        const QPoint at = view->ClientArea()->mapTo(
            copy, QPoint(view->PictureToClientX(kStrandX), view->PictureToClientY(200)));
        QVERIFY(copy->rect().contains(at));
        QVERIFY(isStrand(copy->ViewSnapshot().pixel(at.x(), at.y())));
        // The look it was replayed from keeps its strokes as they were.
        QVERIFY(!c->Model().ClientHair().Strokes()[0].underHairOnly);
        QVERIFY(!isStrand(c->FullResolution().pixel(kStrandX, 200)));
    }

    // Sparing the hair beside a stroke is off on the first start, goes with
    // each stroke drawn while it is on, and is what the brush offers next
    // time, in any window.
    void sparingTheHairBesideIsOffFirstThenRemembered()
    {
        QFile::remove(RememberedOptions::SettingsFile());
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        QCheckBox *spare = barOf(c)->KeepHairOutBox();
        QVERIFY(spare && spare->isVisible());
        QCOMPARE(spare->text(), QStringLiteral("&Poupar o Cabelo ao Lado"));
        QVERIFY(!spare->isChecked());

        TImageView *view = parts(c)->Image1;
        const int cx = view->PictureToClientX(kStrandX);
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(100)), QPoint(cx, view->PictureToClientY(150)));
        spare->setChecked(true);
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(250)), QPoint(cx, view->PictureToClientY(300)));
        const std::vector<BrushStroke> &strokes = c->Model().ClientHair().Strokes();
        QCOMPARE(strokes.size(), std::size_t(2));
        QVERIFY(!strokes[0].keepHairOut);
        QVERIFY(strokes[1].keepHairOut);
        QVERIFY(RememberedFlags::Flag("PouparCabeloAoLado"));

        // Another window's brush starts with it on.
        TF_FILHO *other = openWithHair();
        QVERIFY(other && other != c);
        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        QVERIFY(barOf(other)->KeepHairOutBox()->isChecked());
        barOf(other)->KeepHairOutBox()->setChecked(false);
        QVERIFY(!RememberedFlags::Flag("PouparCabeloAoLado"));
    }

    // "Marcar" and "Desmarcar Cabelo da Cliente" lend the brush and its bar
    // to correcting where her own hair was found: each stroke a step of the
    // hair's history, the erasing brush untouched.
    void markingHerHairCorrectsTheSearchWithTheSameBrush()
    {
        using Mode = OwnHairMarking::Mode;
        TMenuItem *mark = F_HAIR->MenuItem(QStringLiteral("MarcarCabeloCliente1"));
        TMenuItem *unmark = F_HAIR->MenuItem(QStringLiteral("DesmarcarCabeloCliente1"));
        QVERIFY(mark && unmark);
        QCOMPARE(mark->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        QCOMPARE(unmark->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
        mark->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("É preciso abrir uma foto primeiro!")});

        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        c->SetHairBounds(QRect(0, 0, 60, 40));
        mark->trigger();
        QCOMPARE(c->OwnHairMarkingMode(), Mode::Mark);
        QVERIFY(c->ClientHairBrushOn() && barOf(c)->isVisible());
        QVERIFY(!barOf(c)->KeepHairOutBox()->isVisible());
        // No face on this photo: her hair is searched, unsure, and only the
        // stylist's strokes make it.
        QTRY_VERIFY_WITH_TIMEOUT(c->Model().OwnHair().Searched(), 20000);
        QVERIFY(!c->Model().OwnHair().HasHair());
        const std::size_t steps = c->Document().UndoCount();

        TImageView *view = parts(c)->Image1;
        const int cx = view->PictureToClientX(kStrandX);
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(100)), QPoint(cx, view->PictureToClientY(300)));
        const auto corrections = [c] { return c->Model().OwnHair().Corrections(); };
        QCOMPARE(corrections().size(), std::size_t(1));
        QVERIFY(corrections()[0].add);
        QVERIFY(c->Model().ClientHair().IsEmpty()); // nothing erased
        QCOMPARE(c->Document().UndoCount(), steps + 1);
        QVERIFY(c->Model().OwnHair().HasHair());
        QCOMPARE(int(c->Model().OwnHair().Matte()->At(kStrandX, 200)), 255);
        // What is marked shows over the photo while the brush is lent.
        QVERIFY(c->OwnHair()->View()->Matte());

        unmark->trigger();
        QCOMPARE(c->OwnHairMarkingMode(), Mode::Unmark);
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(150)), QPoint(cx, view->PictureToClientY(250)));
        QCOMPARE(corrections().size(), std::size_t(2));
        QVERIFY(!corrections()[1].add);
        QCOMPARE(int(c->Model().OwnHair().Matte()->At(kStrandX, 200)), 0);
        QCOMPARE(int(c->Model().OwnHair().Matte()->At(kStrandX, 120)), 255);

        // The bar's "Desfazer Traço" and the hair's history both take it back.
        barOf(c)->UndoButton()->click();
        QCOMPARE(corrections().size(), std::size_t(1));
        QVERIFY(c->UndoHair());
        QCOMPARE(corrections().size(), std::size_t(2));
        QVERIFY(c->UndoHair());
        QVERIFY(c->UndoHair());
        QVERIFY(corrections().empty());
        QCOMPARE(c->Document().UndoCount(), steps);
        QVERIFY(c->RedoHair());
        QCOMPARE(corrections().size(), std::size_t(1));
        QCOMPARE(int(c->Model().OwnHair().Matte()->At(kStrandX, 200)), 255);

        // "Apagar Cabelo da Cliente" takes the brush back to erasing.
        F_HAIR->MenuItem(QStringLiteral("ApagarCabeloCliente1"))->trigger();
        QCOMPARE(c->OwnHairMarkingMode(), Mode::Off);
        QVERIFY(c->ClientHairBrushOn());
        QVERIFY(barOf(c)->KeepHairOutBox()->isVisible());
        QVERIFY(!c->OwnHair()->View()->Matte());
        drag(brushOf(c), QPoint(cx, view->PictureToClientY(100)), QPoint(cx, view->PictureToClientY(150)));
        QCOMPARE(c->Model().ClientHair().Strokes().size(), std::size_t(1));
        QCOMPARE(corrections().size(), std::size_t(1));
        // The same command twice ends the brush.
        mark->trigger();
        mark->trigger();
        QCOMPARE(c->OwnHairMarkingMode(), Mode::Off);
        QVERIFY(!c->ClientHairBrushOn());
        QVERIFY(!barOf(c)->isVisible());
    }
};

QTEST_MAIN(ClientHairBrushTest)
#include "ClientHairBrushTest.moc"
