// The composition window as a view of its document, through real windows:
// colour steps come back exactly, every change of a look is told once,
// brushed-away hair comes back with a consultation, and "Duplicar Look"
// opens a copy of the look; a replay and an insert open a copy of the look
// with its next hair, the photo as its file holds it.
#include "BrushStroke.h"
#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "ConsultationCommands.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "OwnHairControl.h"
#include "OwnHairView.h"
#include "TColourPanel.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TGradientPanel.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TToolItem.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kStrandX = 300; // photo column of the client's own strand

Picture24 render(const TF_FILHO *c)
{
    const CompositionModel &m = c->Model();
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const Picture24 &a, const Picture24 &b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16})
                worst = std::max(
                    worst, std::abs(int(a.pixel(x, y) >> shift & 0xFF) - int(b.pixel(x, y) >> shift & 0xFF)));
    return worst;
}

void run(const char *entry)
{
    TMenuItem *item = F_HAIR->MenuItem(QString::fromLatin1(entry));
    QVERIFY2(item && item->isEnabled(), entry);
    item->trigger();
    QCoreApplication::processEvents();
}

} // namespace

class LookDocumentTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QString m_photo;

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

    static void settle() { QTRY_VERIFY(!F_HAIR->ColourPanel->RecomputePending()); }

private slots:
    void initTestCase() { qRegisterMetaType<TF_FILHO *>(); }

    void init()
    {
        StartProgram(3, QSize(1100, 800));
        m_photo = m_salon->AppDir() + QStringLiteral("Cliente.bmp");
        Picture24 p(640, 480);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y,
                           std::abs(x - kStrandX) < 5
                               ? 0x302010u
                               : std::uint32_t(210 - x / 20) << 16 | std::uint32_t(160 - y / 20) << 8 | 130u);
        QVERIFY(ImageFile::save(m_photo.toStdString(), p));
    }

    void cleanup()
    {
        ConsultationCommands::SetRunner({});
        CloseProgram();
    }

    void colourStepsUndoneAndRedoneDrawTheHairExactly()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        run("Amarelo1");
        std::vector<Picture24> looks{render(c)};
        F_HAIR->ClickSlidersTool();
        TColourPanel *panel = F_HAIR->ColourPanel;
        QVERIFY(panel->GradientPanel1->isVisible());
        for (auto [bar, value] : {std::pair{panel->sRed, 60},
                                  {panel->sGreen, -45},
                                  {panel->sContrast, 30},
                                  {panel->sRed, -70},
                                  {panel->sSaturation, 80}}) {
            bar->setValue(value);
            settle();
            QCoreApplication::processEvents();
            looks.push_back(render(c));
            QVERIFY(!(looks.back() == looks[looks.size() - 2]));
        }
        // Back through every colour step, the preset, and forward again:
        // each one as it was drawn when it was made.
        for (std::size_t i = looks.size() - 1; i-- > 0;) {
            run("DesfazerCabelo1");
            QCOMPARE(largestDifference(render(c), looks[i]), 0);
        }
        for (std::size_t i = 1; i < looks.size(); ++i) {
            run("RefazerCabelo1");
            QCOMPARE(largestDifference(render(c), looks[i]), 0);
        }
        QVERIFY(!c->CanRedoHair());
    }

    void everyChangeOfALookIsToldOnceAndNothingElse()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        QCoreApplication::processEvents();
        // Her own hair, searched off the interface's thread once a hair is
        // shown, is a change of its own, told when it lands.
        for (TF_FILHO *w : F_HAIR->Compositions())
            QTRY_VERIFY_WITH_TIMEOUT(!w->OwnHair()->Busy(), 120000);
        QCoreApplication::processEvents();
        QSignalSpy told(F_HAIR, &TF_HAIR::CompositionLookChanged);
        run("Flip1");
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().first().value<TF_FILHO *>(), c);
        // A click on the hair that does not move it, keys and menus that
        // change nothing: no change to tell.
        c->Image2MouseDown(Qt::LeftButton, {}, 5, 5);
        c->Image2MouseUp(Qt::LeftButton, {}, 5, 5);
        QTest::keyClick(F_HAIR, Qt::Key_Shift);
        run("Copiar1");
        QCOMPARE(told.count(), 1);
        // A drag is one change, told when it ends.
        c->Image2MouseDown(Qt::LeftButton, {}, 5, 5);
        c->Image2MouseMove(Qt::LeftButton, {}, 25, 15);
        QCOMPARE(told.count(), 1);
        c->Image2MouseUp(Qt::LeftButton, {}, 25, 15);
        QCOMPARE(told.count(), 2);
        run("DesfazerCabelo1");
        QCOMPARE(told.count(), 3);
    }

    // A look started here hides her hair; the entry's check follows the
    // look, goes back with the hair's history, and a photo where the search
    // is unsure (this one has no face) hides nothing.
    void hidingHerHairIsALooksOwnStep()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        TMenuItem *item = F_HAIR->MenuItem(QStringLiteral("EsconderCabeloCliente1"));
        QVERIFY(item && item->isCheckable());
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
        QVERIFY(c->Model().HideOwnHair());
        QTRY_VERIFY_WITH_TIMEOUT(c->Model().OwnHair().Searched(), 120000);
        QCOMPARE(c->Model().OwnHair().Unsure(), OwnHairLook::Doubt::NoFace);
        QVERIFY(!c->Model().HidesOwnHair());
        QVERIFY(c->OwnHair()->View()->isHidden());
        QVERIFY(item->isChecked());
        run("EsconderCabeloCliente1");
        QVERIFY(!c->Model().HideOwnHair());
        QVERIFY(!item->isChecked());
        run("DesfazerCabelo1");
        QVERIFY(c->Model().HideOwnHair());
        QVERIFY(item->isChecked());
        // The search belongs to the photo: the step back kept it.
        QVERIFY(c->Model().OwnHair().Searched());
    }

    void strokesComeBackWithTheConsultationOnScreenAndInTheLook()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // The hair away from the strand, which a stroke then brushes away.
        c->SetHairBounds(QRect(0, 0, 60, 40));
        QVERIFY(c->AddClientHairStroke(BrushStroke{{{kStrandX + 0.0, 60}, {kStrandX + 0.0, 300}}, 12}));
        const Picture24 look = render(c);
        const Picture24 screen = c->ViewSnapshot();
        QCOMPARE(c->Model().ClientHair().Strokes().size(), std::size_t(1));

        const QString file = m_salon->AppDir() + QStringLiteral("Consulta.quenda");
        ConsultationCommands::SetRunner([file](bool) { return file; });
        run("SalvarConsulta1");
        F_HAIR->FecharTudo1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        run("AbrirConsulta1");
        // The photo's own window and the one with the hair.
        QTRY_COMPARE(F_HAIR->CompositionCount(), 2);
        TF_FILHO *again = F_HAIR->ActiveComposition();
        QVERIFY(again);
        QCOMPARE(again->Model().ClientHair().Strokes().size(), std::size_t(1));
        QCOMPARE(largestDifference(render(again), look), 0);
        // What the window shows: the strand gone there too.
        QCOMPARE(largestDifference(again->ViewSnapshot(), screen), 0);
    }

    void duplicarLookOpensACopyOfTheLookWithAHistoryOfItsOwn()
    {
        TMenuItem *item = F_HAIR->MenuItem(QStringLiteral("DuplicarLook1"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("D&uplicar Look"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(F_HAIR->MenuItem(QStringLiteral("Editar1"))->menu()->actions().contains(item));
        QVERIFY(!item->isEnabled());

        TF_FILHO *source = openWithHair();
        QVERIFY(source);
        run("Flip1");
        run("Marrom1");
        source->Image2MouseDown(Qt::LeftButton, {}, 5, 5);
        source->Image2MouseMove(Qt::LeftButton, {}, 37, 21);
        source->Image2MouseUp(Qt::LeftButton, {}, 37, 21);
        QVERIFY(source->AddClientHairStroke(BrushStroke{{{kStrandX + 0.0, 60}, {kStrandX + 0.0, 300}}, 12}));
        const Picture24 look = render(source);
        const std::size_t steps = source->Document().UndoCount();
        const int count = F_HAIR->CompositionCount();

        run("DuplicarLook1");
        QCOMPARE(F_HAIR->CompositionCount(), count + 1);
        TF_FILHO *copy = F_HAIR->ActiveComposition();
        QVERIFY(copy && copy != source);
        QCOMPARE(largestDifference(render(copy), look), 0);
        QVERIFY(copy->Model().SameHairAs(source->Model()));
        QCOMPARE(copy->PhotoFile(), source->PhotoFile());
        QCOMPARE(copy->CurrentHairNumber(), source->CurrentHairNumber());
        QCOMPARE(parts(copy)->Image2->geometry(), parts(source)->Image2->geometry());
        QVERIFY(!copy->CanUndoHair());

        // Each goes its own way.
        run("Vermelho1");
        QVERIFY(!(render(copy) == look));
        QCOMPARE(largestDifference(render(source), look), 0);
        QCOMPARE(source->Document().UndoCount(), steps);
        run("DesfazerCabelo1");
        QCOMPARE(largestDifference(render(copy), look), 0);
    }

    void replayAndInsertCopyTheLookWithTheNextHairAndTheFilesPhoto()
    {
        TF_FILHO *source = openWithHair();
        QVERIFY(source);
        run("Marrom1");
        source->Image2MouseDown(Qt::LeftButton, {}, 5, 5);
        source->Image2MouseMove(Qt::LeftButton, {}, 37, 21);
        source->Image2MouseUp(Qt::LeftButton, {}, 37, 21);
        source->SetHideOwnHair(false);
        QVERIFY(source->AddClientHairStroke(BrushStroke{{{kStrandX + 0.0, 60}, {kStrandX + 0.0, 300}}, 12}));
        const CompositionModel before = source->Model();
        const QPoint hairAt = source->HairBounds().topLeft();

        run("Replay1");
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        QVERIFY(replayed && replayed != source);
        const CompositionModel &r = replayed->Model();
        // The next hair of the category, at the source's place and its own
        // size, in its file's colours; the source is as it was.
        QCOMPARE(r.Hair().number, before.Hair().number + 1);
        QCOMPARE(r.Hair().category, before.Hair().category);
        QCOMPARE(r.Preset(), 0);
        QVERIFY(!r.HairRecoloured());
        QCOMPARE(replayed->HairBounds().topLeft(), hairAt);
        QCOMPARE(replayed->HairBounds().size(), QSize(r.HairMaster()->width(), r.HairMaster()->height()));
        QVERIFY(r.HairVisible());
        // (Her own hair, searched for in the background, may land meanwhile.)
        QVERIFY(source->Model().SameHairAs(before));
        // The photo is the look's own picture, not read again; the stylist's
        // choices about her hair go with it, the strokes under the new hair.
        QCOMPARE(r.OriginalPhoto().get(), before.OriginalPhoto().get());
        QVERIFY(!r.HideOwnHair());
        QCOMPARE(r.ClientHair().Strokes().size(), std::size_t(1));
        QVERIFY(r.ClientHair().HasUnderHair());
        // Its history starts with it, and the window shows the look.
        QVERIFY(!replayed->CanUndoHair());
        QCOMPARE(parts(replayed)->Image2->Picture(), *r.HairMaster());
        QCOMPARE(replayed->windowTitle(), QStringLiteral("2 - Curtos e Claros"));

        // An edit of the photo not written to its file stays in its window.
        Picture24 edited = *before.OriginalPhoto();
        edited.fill(10, 20, 30);
        parts(source)->Image1->SetBitmap(edited);
        source->TakeColourPanelResult(false, false);
        QVERIFY(source->Model().EditedPhoto());
        F_HAIR->InsertHair(QStringLiteral("3"));
        TF_FILHO *inserted = F_HAIR->ActiveComposition();
        QVERIFY(inserted && inserted != replayed && inserted != source);
        QCOMPARE(inserted->Model().Hair().number, 3);
        QVERIFY(!inserted->Model().EditedPhoto());
        QCOMPARE(inserted->Model().OriginalPhoto().get(), before.OriginalPhoto().get());
        QCOMPARE(parts(inserted)->Image1->Bitmap(), *before.OriginalPhoto());
        QVERIFY(!inserted->CanUndoHair());
        // An insert is worked on with the move tool.
        QVERIFY(F_HAIR->ToolItem(QStringLiteral("BT_SCROLL"))->isChecked());
    }
};

QTEST_MAIN(LookDocumentTest)
#include "LookDocumentTest.moc"
