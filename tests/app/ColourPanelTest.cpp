// The colour panel, the preset colours, Flip and the Ajuste menu, driven
// through the real main window with its compositions.
#include "ChannelShift.h"
#include "ColourRecompute.h"
#include "CompositionTestAccess.h"
#include "DragPreview.h"
#include "HairPixels.h"
#include "HsvShift.h"
#include "MainWindowFixture.h"
#include "PolygonCopy.h"
#include "ProgramWindows.h"
#include "TBitBtn.h"
#include "TColourPanel.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TGradientPanel.h"
#include "THSVBox.h"
#include "TImage.h"
#include "TImageView.h"
#include "TLabel.h"
#include "TMenuItem.h"
#include "TRasterBMP.h"
#include "TResizeHandle.h"
#include "TToolItem.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

using S = ColourPanelState;

// The saved pixels recomputed with the given settings, as the panel must show them.
Picture24 recomputed(const Picture24 &saved, const ColourRecompute::Settings &settings)
{
    // Loads the saved pixels into a fresh raster and recomputes them into a separate one, so each
    // expected picture comes from the untouched source and never from what the panel has already
    // shown.
    TRasterBMP from;
    from.LoadFromBitmapHandle(saved);
    TRasterBMP work;
    ColourRecompute::Apply(from, work, settings);
    return work.Picture();
}

// An asymmetric hair on white: a dark block at the left, a light bar on top.
Picture24 asymmetricHair()
{
    // The hair is white, 60 by 40 pixels. Row 6 crosses both the dark block (x 4 to 19) and the
    // light bar (x 20 to 49). A mirror therefore changes that row: the dark pixel at x 5 lands at
    // x 54 after a flip.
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

} // namespace

// Each slot runs between init and cleanup with a freshly opened main window, so no panel state,
// open composition or message carries over from one test to the next.
class ColourPanelTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // The colour panel is reached through the main window's member, the same object whichever
    // composition is active.
    TColourPanel *panel() const { return F_HAIR->ColourPanel; }

    // Returns the new composition only when exactly one more is open afterwards. A failed open
    // then gives null, and QVERIFY(c) stops the test instead of letting it work on an older
    // window.
    TF_FILHO *openPhoto()
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        return F_HAIR->CompositionCount() == before + 1 ? F_HAIR->ActiveComposition() : nullptr;
    }

    // Inserts the current hair into the photo just opened. It returns the composition even if the
    // insert did nothing; the tests then detect that through the hair's pixels.
    TF_FILHO *openWithHair()
    {
        TF_FILHO *c = openPhoto();
        if (c)
            F_HAIR->Inserir1Click();
        return c;
    }

    // Runs the waiting (coalesced) recomputation, if any.
    static void settle() { QTRY_VERIFY(!F_HAIR->ColourPanel->RecomputePending()); }

    // A composition's parent widget is its MDI subwindow. Making that subwindow active is what
    // changes ActiveComposition(), which the panel follows.
    static void activate(TF_FILHO *c)
    {
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(c->parentWidget()));
    }

    // Builds a style option that mirrors the bar's current range, position and steps, so the style
    // reports where it paints the handle. The centre has to be taken again after the value
    // changes, because the handle moves with it.
    static QPoint handleCentre(QScrollBar *bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        option.subControls = QStyle::SC_All;
        return bar->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
            .center();
    }

private slots:
    // The asymmetric hair is written into the salon as hair file 3 before the windows open, so
    // ChangeHair(3) finds it. Waiting for the main window to become active lets QTest key clicks
    // such as F5 and Ctrl+F reach it.
    void init()
    {
        PrepareSalon(3);
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Claros/3.GIF"), asymmetricHair()));
        OpenProgramWindows(QSize(1100, 800));
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
    }

    // Any message collected during a test fails it here, so every scenario in this class must
    // finish without the program showing text to the user.
    void cleanup()
    {
        CloseProgram();
        QVERIFY(m_messages.isEmpty());
    }

    // ------------------------------------------------------------ the panel

    void panelHoldsItsControlsAtTheirPlaces()
    {
        // The colour panel button stays disabled until a photo is open, and becomes enabled once
        // one is.
        QVERIFY(!F_HAIR->ToolItem("BT_SLIDERS")->isEnabled());
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        QVERIFY(F_HAIR->ToolItem("BT_SLIDERS")->isEnabled());
        F_HAIR->ToolItem("BT_SLIDERS")->trigger();
        TGradientPanel *gp = F_HAIR->GradientPanel1;
        QVERIFY(gp->isVisible());
        QVERIFY(F_HAIR->ColourPanelOpen);
        // The panel keeps a fixed size of 257 by 242 at x 264. The edge-dragging checks further
        // down depend on this size being restored.
        QCOMPARE(gp->size(), QSize(257, 242));
        QCOMPARE(gp->x(), 264);
        TColourPanel *p = panel();
        QCOMPARE(p->PanelLabel1->Caption(), QStringLiteral("Color Panel"));
        QVERIFY(p->PanelLabel1->font().bold());
        QCOMPARE(p->BitBtn1->geometry(), QRect(211, 3, 26, 20));
        QCOMPARE(p->BitBtn2->geometry(), QRect(185, 3, 26, 20));
        QCOMPARE(p->BitBtn21->geometry(), QRect(237, 3, 19, 20));
        QCOMPARE(p->BitBtn1->Hint(), QStringLiteral("Undo"));
        QCOMPARE(p->BitBtn2->Hint(), QStringLiteral("Esconde/Mostra Seleção"));
        QCOMPARE(p->BitBtn21->Hint(), QStringLiteral("Fechar Color Panel"));
        const QStringList captions{"Vermelho", "Verde", "Azul", "Contraste", "Luz", "Saturação", "Nitidez"};
        const int tops[] = {29, 42, 55, 68, 81, 94, 107};
        // Each of the seven sliders sits 13 pixels below the previous one (29, 42, 55, …), starts
        // at its range's neutral value and steps by 1, or by 10 per page. Its label ends at x 55,
        // leaving a two-pixel gap before the bar at x 58.
        for (int s = 0; s < S::SliderCount; ++s) {
            QScrollBar *bar = p->Slider(S::Slider(s));
            QCOMPARE(bar->geometry(), QRect(58, tops[s], 192, 12));
            QCOMPARE(bar->minimum(), S::RangeOf(S::Slider(s)).minimum);
            QCOMPARE(bar->maximum(), S::RangeOf(S::Slider(s)).maximum);
            QCOMPARE(bar->value(), S::RangeOf(S::Slider(s)).neutral);
            QCOMPARE(bar->singleStep(), 1);
            QCOMPARE(bar->pageStep(), 10);
            QCOMPARE(p->SliderLabels[s]->Caption(), captions[s]);
            QCOMPARE(p->SliderLabels[s]->objectName(), QStringLiteral("PanelLabel%1").arg(s + 2));
            QCOMPARE(p->SliderLabels[s]->geometry().right() + 1, 56);
        }
        QCOMPARE(p->Panel1->geometry(), QRect(8, 125, 241, 108));
        QVERIFY(p->Panel1->geometry().contains(p->HSVBox1->geometry().translated(p->Panel1->pos())));
        QVERIFY(p->Label1->isHidden());
        QCOMPARE(p->Label1->Caption(), QStringLiteral("1"));
        // Edge dragging has no lasting effect.
        gp->resize(300, 100);
        gp->setGeometry(gp->x(), gp->y(), 10, 500);
        QCOMPARE(gp->size(), QSize(257, 242));
        // Dragged by its surface.
        const QPoint at = gp->pos();
        // Pressing on the panel's surface at (120,240) and moving to (150,250) moves the panel by
        // the same offset, (30,10).
        QTest::mousePress(gp, Qt::LeftButton, Qt::NoModifier, QPoint(120, 240));
        QTest::mouseMove(gp, QPoint(150, 250));
        QTest::mouseRelease(gp, Qt::LeftButton, Qt::NoModifier, QPoint(150, 250));
        QCOMPARE(gp->pos(), at + QPoint(30, 10));
    }

    void hairHiddenAndLassoOffRecolourTheWholePhoto()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        // With only a photo open, the hair overlay is hidden, so the blue change applies to the
        // whole photo. The hair pixels must stay unchanged, and each slider's tooltip shows its
        // own value.
        QVERIFY(parts(c)->Image2->isHidden());
        const Picture24 photo = parts(c)->Image1->Bitmap();
        const Picture24 hair = parts(c)->Image2->Picture();
        F_HAIR->BT_SLIDERSClick();
        panel()->sBlue->setValue(-80);
        settle();
        ColourRecompute::Settings s;
        s.blue = -80;
        QCOMPARE(parts(c)->Image1->Bitmap(), recomputed(photo, s));
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        QCOMPARE(panel()->sRed->toolTip(), QStringLiteral("0"));
        QCOMPARE(panel()->sBlue->toolTip(), QStringLiteral("-80"));
    }

    void realMouseOnASliderRecoloursTheHair()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 hair = parts(c)->Image2->Picture();
        const QSize onScreen = parts(c)->Image2->size();
        F_HAIR->ColorPanel1Click();
        QVERIFY(F_HAIR->ToolItem("BT_SLIDERS")->isChecked());
        QScrollBar *red = panel()->sRed;
        // A click on the groove right of the handle: one large step.
        QTest::mouseClick(red, Qt::LeftButton, Qt::NoModifier, QPoint(red->width() - 30, red->height() / 2));
        settle();
        QCOMPARE(red->value(), 10);
        ColourRecompute::Settings s;
        s.red = 10;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(hair, s));
        // Drag the handle to the right and let go.
        const QPoint from = handleCentre(red);
        QTest::mousePress(red, Qt::LeftButton, Qt::NoModifier, from);
        for (int dx = 5; dx <= 40; dx += 5)
            QTest::mouseMove(red, from + QPoint(dx, 0));
        // Releasing the handle recomputes at once, with no waiting, so the count goes up by
        // exactly one before any settle().
        const int before = panel()->RecomputeCount();
        QTest::mouseRelease(red, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
        // The end of the action recomputes at once, with the final position.
        QCOMPARE(panel()->RecomputeCount(), before + 1);
        QVERIFY(red->value() > 10);
        s.red = red->value();
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(hair, s));
        QCOMPARE(red->toolTip(), QString::number(red->value()));
        // Recolouring replaces the overlay's pixels only; its size on screen stays as it was.
        QCOMPARE(parts(c)->Image2->size(), onScreen);
    }

    void movementsDuringADragAreCoalesced()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 hair = parts(c)->Image2->Picture();
        F_HAIR->BT_SLIDERSClick();
        QScrollBar *light = panel()->sLightness;
        const int start = panel()->RecomputeCount();
        // Holding the slider down stands for a drag in progress. The four values only mark one
        // recomputation as pending, and it runs later with the last value, 60, which raises the
        // count by exactly one.
        light->setSliderDown(true);
        for (int v : {5, 17, 33, 60})
            light->setValue(v);
        // Nothing computed yet, one recomputation waiting.
        QCOMPARE(panel()->RecomputeCount(), start);
        QVERIFY(panel()->RecomputePending());
        settle();
        QCOMPARE(panel()->RecomputeCount(), start + 1);
        ColourRecompute::Settings s;
        s.lightness = 60;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(hair, s));
        light->setValue(-20);
        // Letting go recomputes at once, with -20. That makes two recomputations in all, and
        // nothing is left pending.
        light->setSliderDown(false); // the end-of-scroll notification
        QCOMPARE(panel()->RecomputeCount(), start + 2);
        QVERIFY(!panel()->RecomputePending());
        s.lightness = -20;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(hair, s));
    }

    // Each step is computed into the block the photo view shows; the saved
    // copy and the earlier results must never leak into a later step.
    void successiveStepsOnThePhotoEachRecomputeTheSavedCopy()
    {
        // Sharpen stays at 1 throughout, and each red value is checked against the original photo.
        // A result built on the previous step would give a visible difference, for instance at 31
        // right after -70.
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        const Picture24 photo = parts(c)->Image1->Bitmap();
        F_HAIR->BT_SLIDERSClick();
        ColourRecompute::Settings s;
        s.sharpen = 1;
        panel()->sSharpen->setValue(1);
        settle();
        for (int red : {30, -70, 31, 255, 0}) {
            panel()->sRed->setValue(red);
            settle();
            s.red = red;
            QCOMPARE(parts(c)->Image1->Bitmap(), recomputed(photo, s));
        }
        // The panel's Undo button brings back the exact photo as it was captured, not the last
        // intermediate step.
        QTest::mouseClick(panel()->BitBtn1, Qt::LeftButton);
        QCOMPARE(parts(c)->Image1->Bitmap(), photo);
    }

    // Over a photo larger than its view a drag recomputes only what the
    // view shows; letting go gives the whole picture, as without the drag.
    void aDragOverALargePhotoShowsTheViewAndTheReleaseTheWhole()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        // A small subwindow makes the photo larger than its view. QTRY waits until the layout
        // reports that a drag preview is worthwhile, so the preview path is taken.
        c->parentWidget()->resize(260, 200);
        QTRY_VERIFY(DragPreview::Worthwhile(parts(c)->Image1->Layout()));
        const Picture24 photo = parts(c)->Image1->Bitmap();
        F_HAIR->BT_SLIDERSClick();
        ColourRecompute::Settings s;
        s.lightness = 40;
        panel()->sLightness->setValue(40);
        settle();
        QVERIFY(!parts(c)->Image1->PreviewShown());
        QCOMPARE(parts(c)->Image1->Bitmap(), recomputed(photo, s));
        const Picture24 beforeDrag = parts(c)->Image1->Bitmap();

        QScrollBar *red = panel()->sRed;
        const QPoint from = handleCentre(red);
        QTest::mousePress(red, Qt::LeftButton, Qt::NoModifier, from);
        for (int dx = 5; dx <= 30; dx += 5)
            QTest::mouseMove(red, from + QPoint(dx, 0));
        // During the drag only the view is recomputed. The stored picture still holds the result
        // from before the drag, while the screen shows the preview.
        settle();
        QVERIFY(red->value() > 0);
        QVERIFY(parts(c)->Image1->PreviewShown());
        QCOMPARE(parts(c)->Image1->Bitmap(), beforeDrag);
        QCOMPARE(red->toolTip(), QString::number(red->value()));
        s.red = red->value();
        Picture24 expected;
        // The expected screen is the drawn part of the full recomputation. It is sampled every 7
        // rows and every 5 columns, and the grabbed pixel's alpha byte is masked off before
        // comparing.
        parts(c)->Image1->Layout().renderDrawn(recomputed(photo, s), expected);
        const QImage shot =
            parts(c)->Image1->ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ViewRect drawn = parts(c)->Image1->Layout().drawnRect();
        QCOMPARE(expected.width(), drawn.width);
        for (int y = 0; y < drawn.height; y += 7)
            for (int x = 0; x < drawn.width; x += 5)
                QCOMPARE(shot.pixel(drawn.x + x, drawn.y + y) & 0xFFFFFFu, expected.pixel(x, y));

        // On release the preview ends and the whole picture gets the final value, just as if no
        // drag had happened.
        QTest::mouseRelease(red, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
        QVERIFY(!parts(c)->Image1->PreviewShown());
        s.red = red->value();
        QCOMPARE(parts(c)->Image1->Bitmap(), recomputed(photo, s));
    }

    // The panel hidden under a dragged slider: the photo does not keep
    // showing a part that its picture does not hold.
    void hidingThePanelDuringADragEndsIt()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->parentWidget()->resize(260, 200);
        QTRY_VERIFY(DragPreview::Worthwhile(parts(c)->Image1->Layout()));
        const Picture24 photo = parts(c)->Image1->Bitmap();
        F_HAIR->BT_SLIDERSClick();
        QScrollBar *red = panel()->sRed;
        const QPoint from = handleCentre(red);
        QTest::mousePress(red, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(red, from + QPoint(20, 0));
        settle();
        QVERIFY(parts(c)->Image1->PreviewShown());
        // Hiding the panel in the middle of a drag ends the preview and releases the slider. The
        // picture then holds the full recomputation for the slider's last value.
        panel()->GradientPanel1->hide();
        QVERIFY(!parts(c)->Image1->PreviewShown());
        QVERIFY(!red->isSliderDown());
        ColourRecompute::Settings s;
        s.red = red->value();
        QCOMPARE(parts(c)->Image1->Bitmap(), recomputed(photo, s));
    }

    void undoShowsTheCapturedBytesAndResetsTheHints()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 hair = parts(c)->Image2->Picture();
        F_HAIR->BT_SLIDERSClick();
        TColourPanel *p = panel();
        // Four sliders are moved far from neutral, so the hair visibly changes before Undo is
        // expected to restore its exact captured pixels.
        p->sGreen->setValue(100);
        p->sContrast->setValue(-40);
        p->sSaturation->setValue(400);
        p->sSharpen->setValue(3);
        settle();
        QVERIFY(parts(c)->Image2->Picture() != hair);
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        // After Undo every slider is back at neutral. The expected tooltip is "255" for saturation
        // and "0" for every other slider.
        for (int s = 0; s < S::SliderCount; ++s) {
            QCOMPARE(p->Slider(S::Slider(s))->value(), S::RangeOf(S::Slider(s)).neutral);
            QCOMPARE(p->Slider(S::Slider(s))->toolTip(),
                     s == S::Saturation ? QStringLiteral("255") : QStringLiteral("0"));
        }
    }

    void aPickKeepsTheOtherSlidersAndFollowsTheActiveComposition()
    {
        TF_FILHO *a = openWithHair();
        QVERIFY(a);
        F_HAIR->BT_SLIDERSClick();
        TColourPanel *p = panel();
        p->sContrast->setValue(30);
        settle();
        const Picture24 hairA = TestSalon::HairPicture(0, 1);
        // A click in the picker's square.
        QTest::mouseClick(p->HSVBox1, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        const int r = p->HSVBox1->Red(), g = p->HSVBox1->Green(), b = p->HSVBox1->Blue();
        QCOMPARE(p->sRed->value(), r);
        QCOMPARE(p->sGreen->value(), g);
        QCOMPARE(p->sBlue->value(), b);
        QCOMPARE(p->sContrast->value(), 30);
        ColourRecompute::Settings s;
        s.red = r;
        s.green = g;
        s.blue = b;
        s.contrast = 30;
        QCOMPARE(parts(a)->Image2->Picture(), recomputed(hairA, s));
        const Picture24 aAfter = parts(a)->Image2->Picture();

        // Another composition with another hair becomes active: the pick
        // opens the panel on it afresh (sliders reset) first.
        F_HAIR->InsertHair(QStringLiteral("2"));
        TF_FILHO *b2 = F_HAIR->ActiveComposition();
        QVERIFY(b2 && b2 != a);
        QCOMPARE(parts(b2)->HairNumber, 2);
        const Picture24 hairB = parts(b2)->Image2->Picture();
        p->HSVBox1Click();
        QCOMPARE(p->Label1->Caption(), QStringLiteral("2"));
        QCOMPARE(p->sContrast->value(), 0);
        ColourRecompute::Settings t;
        t.red = p->HSVBox1->Red();
        t.green = p->HSVBox1->Green();
        t.blue = p->HSVBox1->Blue();
        QCOMPARE(parts(b2)->Image2->Picture(), recomputed(hairB, t));
        QCOMPARE(parts(a)->Image2->Picture(), aAfter);
    }

    void closingAndReopeningKeepsTheChanges()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->BT_SLIDERSClick();
        panel()->sRed->setValue(-90);
        settle();
        const Picture24 changed = parts(c)->Image2->Picture();
        // The close button hides the panel and clears the open flag, returning to the scroll tool.
        // The recoloured pixels stay, and reopening uses them as the new base, so Undo returns to
        // the changed hair rather than the original.
        QTest::mouseClick(panel()->BitBtn21, Qt::LeftButton);
        QVERIFY(!F_HAIR->GradientPanel1->isVisible());
        QVERIFY(!F_HAIR->ColourPanelOpen);
        QVERIFY(F_HAIR->ToolItem("BT_SCROLL")->isChecked());
        QVERIFY(!F_HAIR->ToolItem("BT_SLIDERS")->isChecked());
        QCOMPARE(parts(c)->Image2->Picture(), changed);
        F_HAIR->BT_SLIDERSClick();
        QCOMPARE(panel()->sRed->value(), 0);
        panel()->sBlue->setValue(20);
        settle();
        ColourRecompute::Settings s;
        s.blue = 20;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(changed, s));
        panel()->BitBtn1Click();
        QCOMPARE(parts(c)->Image2->Picture(), changed);
    }

    void toolsHideThePanelWithoutClearingTheFlag()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // Each tool hides the panel but leaves ColourPanelOpen set. The panel is reopened on each
        // pass, so every tool is tested starting from a visible panel.
        for (const char *tool : {"BT_ZOOM", "BT_MOVE", "BT_LACO", "BT_SCROLL"}) {
            F_HAIR->BT_SLIDERSClick();
            QVERIFY(F_HAIR->GradientPanel1->isVisible());
            F_HAIR->ToolItem(QString::fromLatin1(tool))->trigger();
            QVERIFY2(!F_HAIR->GradientPanel1->isVisible(), tool);
            QVERIFY(F_HAIR->ColourPanelOpen);
        }
    }

    // ------------------------------------------------------- re-capturing

    void aNewHairIsCapturedAgainBeforeTheNextMovement()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->BT_SLIDERSClick();
        panel()->sRed->setValue(50);
        settle();
        // Releasing the Right key switches to hair 2. The next slider movement captures the new
        // hair and keeps red at 50 alongside the new green, and the overlay takes the new hair's
        // size.
        c->FormKeyUp(Qt::Key_Right, Qt::NoModifier);
        QCOMPARE(parts(c)->HairNumber, 2);
        const Picture24 hair2 = parts(c)->Image2->Picture();
        QCOMPARE(hair2, TestSalon::HairPicture(0, 2));
        panel()->sGreen->setValue(-30);
        settle();
        ColourRecompute::Settings s;
        s.red = 50;
        s.green = -30;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(hair2, s));
        QCOMPARE(parts(c)->Image2->size(), QSize(hair2.width(), hair2.height()));

        // A preset replaces the overlay too.
        F_HAIR->Marrom1Click();
        const Picture24 brown = parts(c)->Image2->Picture();
        panel()->sGreen->setValue(-31);
        settle();
        s.green = -31;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(brown, s));

        // Flip and Original size replace the overlay's pixels as well; the
        // panel, hidden by their move-tool step, is opened again by the user
        // with the sliders where they were.
        F_HAIR->Flip1Click();
        const Picture24 flipped = parts(c)->Image2->Picture();
        panel()->sGreen->setValue(-32);
        settle();
        s.green = -32;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(flipped, s));
        F_HAIR->tamanhoOriginal1Click();
        const Picture24 original = parts(c)->Image2->Picture();
        QCOMPARE(original, TestSalon::HairPicture(0, 2));
        panel()->sGreen->setValue(-33);
        settle();
        s.green = -33;
        QCOMPARE(parts(c)->Image2->Picture(), recomputed(original, s));
    }

    void anotherActiveCompositionIsCapturedAndTheFirstLeftAlone()
    {
        // Both compositions show the same photo file. Repainting a corner of b makes its pixels
        // differ from a's, so a recomputation that still used a's capture would fail the
        // comparison.
        TF_FILHO *a = openPhoto();
        TF_FILHO *b = openPhoto();
        QVERIFY(a && b);
        activate(a);
        QCOMPARE(F_HAIR->ActiveComposition(), a);
        F_HAIR->BT_SLIDERSClick();
        panel()->sLightness->setValue(40);
        settle();
        const Picture24 aChanged = parts(a)->Image1->Bitmap();
        activate(b);
        QCOMPARE(F_HAIR->ActiveComposition(), b);
        // The same photo file, but not the same pixels any more.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                parts(b)->Image1->Bitmap().setPixel(x, y, 0x204060);
        parts(b)->Image1->Refresh();
        const Picture24 bBefore = parts(b)->Image1->Bitmap();
        panel()->sLightness->setValue(41);
        settle();
        ColourRecompute::Settings s;
        s.lightness = 41;
        QCOMPARE(parts(b)->Image1->Bitmap(), recomputed(bBefore, s));
        QCOMPARE(parts(a)->Image1->Bitmap(), aChanged);
    }

    void aClosedCompositionLeavesNothingBehind()
    {
        // Once the only composition is closed, nothing is captured any more. Moving sliders,
        // calling the scroll handler and picking must then run no recomputation, as the unchanged
        // count shows.
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        F_HAIR->BT_SLIDERSClick();
        panel()->sRed->setValue(10);
        settle();
        F_HAIR->Fechar1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(!panel()->State().Captured());
        const int count = panel()->RecomputeCount();
        panel()->sRed->setValue(20);
        settle();
        panel()->sRedScroll();
        panel()->HSVBox1Click();
        QCOMPARE(panel()->RecomputeCount(), count);

        // A composition opened later is captured from its own fresh pixels, without any value left
        // over from the closed one.
        TF_FILHO *d = openPhoto();
        QVERIFY(d);
        const Picture24 fresh = parts(d)->Image1->Bitmap();
        panel()->sRed->setValue(21);
        settle();
        ColourRecompute::Settings s;
        s.red = 21;
        QCOMPARE(parts(d)->Image1->Bitmap(), recomputed(fresh, s));
    }

    // ------------------------------------------------------------- lasso

    void ajusteFotoWithTheLassoRecoloursOnlyTheSelection()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // The lasso tool hides the hair; Ajuste Foto hides it in any case.
        F_HAIR->ToolItem("BT_LACO")->trigger();
        parts(c)->Image2->show();
        QWidget *client = parts(c)->Image1->ClientArea();
        // Four clicks set the corners, and the double click near the last corner closes the
        // polygon. The test expects four points, so the double click must not add a fifth.
        const QList<QPoint> corners{{20, 20}, {150, 30}, {120, 140}, {30, 120}};
        for (const QPoint &pt : corners)
            QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, pt);
        QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(31, 121));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(31, 121));
        const std::vector<ViewPoint> points = parts(c)->Image1->SelectionPoints();
        QCOMPARE(points.size(), std::size_t(4));
        const Picture24 photo = parts(c)->Image1->Bitmap();
        F_HAIR->AjusteFoto1Click();
        QVERIFY(parts(c)->Image2->isHidden());
        QVERIFY(F_HAIR->GradientPanel1->isVisible());
        panel()->sRed->setValue(-200);
        settle();
        ColourRecompute::Settings s;
        s.red = -200;
        const Picture24 all = recomputed(photo, s);
        const Picture24 &now = parts(c)->Image1->Bitmap();
        // Every photo pixel is checked. Pixels inside a span of the polygon must carry the
        // recomputation, and all others must keep the photo's value. Requiring more than 1000
        // inside pixels keeps the check from passing on a degenerate polygon.
        const auto spans = PolygonCopy::Spans(points);
        int inside = 0;
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x) {
                bool in = false;
                for (const PolygonSpan &sp : spans)
                    in = in || (sp.y == y && x >= sp.x0 && x < sp.x1);
                inside += in;
                if (now.pixel(x, y) != (in ? all.pixel(x, y) : photo.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(inside > 1000);
        // The outline toggles; the polygon stays.
        const bool shown = parts(c)->Image1->SelectionShown();
        QTest::mouseClick(panel()->BitBtn2, Qt::LeftButton);
        QCOMPARE(parts(c)->Image1->SelectionShown(), !shown);
        QCOMPARE(parts(c)->Image1->SelectionPoints().size(), std::size_t(4));
        // A hair decoded through the scratch view meanwhile changes nothing.
        c->FormKeyUp(Qt::Key_Right, Qt::NoModifier);
        panel()->sGreen->setValue(60);
        settle();
        s.green = 60;
        const Picture24 again = recomputed(photo, s);
        for (const PolygonSpan &sp : spans)
            for (int x = sp.x0; x < sp.x1; ++x)
                QCOMPARE(parts(c)->Image1->Bitmap().pixel(x, sp.y), again.pixel(x, sp.y));
    }

    void ajusteCabeloOpensOnTheVisibleHairElseThePhoto()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 photo = parts(c)->Image1->Bitmap();
        const Picture24 hair = parts(c)->Image2->Picture();
        // Ajuste Cabelo works on the hair while the hair is visible, leaving the photo alone.
        // After Apagar Cabelo hides the hair, the same command recolours the photo instead.
        F_HAIR->AjusteCabelo1Click();
        panel()->sBlue->setValue(33);
        settle();
        QCOMPARE(parts(c)->Image1->Bitmap(), photo);
        QVERIFY(parts(c)->Image2->Picture() != hair);
        F_HAIR->ApagarCabelo1Click();
        F_HAIR->AjusteCabelo1Click();
        panel()->sBlue->setValue(34);
        settle();
        QVERIFY(parts(c)->Image1->Bitmap() != photo);
    }

    void overlayCacheLeavesOutOnlyTheKeyColourWhenTransparent()
    {
        // Width 4: rows without padding, so the last pixel of the last row
        // ends the pixel block.
        Picture24 p(4, 2);
        p.fill(10, 20, 30);
        p.setPixel(3, 0, 0x0A141F); // one off the key in blue
        p.setPixel(2, 1, 0x0A141E); // the key (bottom-left) colour
        TImage image(QStringLiteral("probe"));
        image.SetAutoSize(true);
        image.SetPicture(p);
        // The opaque render keeps every colour with full alpha, so the bottom-right pixel shows
        // the key colour itself.
        QImage opaque = image.Rendered(Qt::magenta);
        QCOMPARE(opaque.pixel(3, 1), 0xFF0A141Eu);
        image.SetTransparent(true);
        // Once transparent, only pixels equal to the bottom-left colour take the magenta
        // background, so (3,1) and (0,0) turn magenta. The pixel one step off in blue stays as it
        // is.
        const QImage cut = image.Rendered(Qt::magenta);
        QCOMPARE(cut.pixel(3, 1), 0xFFFF00FFu);
        QCOMPARE(cut.pixel(0, 0), 0xFFFF00FFu);
        QCOMPARE(cut.pixel(3, 0), 0xFF0A141Fu);
        const std::uint64_t before = image.Revision();
        // ExchangePicture swaps the pixels: the empty picture comes back holding the original, and
        // the revision goes up by exactly one.
        Picture24 other(4, 2);
        image.ExchangePicture(other);
        QCOMPARE(other, p);
        QCOMPARE(image.Revision(), before + 1);
    }

    // ------------------------------------------------------------ presets

    void amareloLeavesWhiteAndMovesTheHairColour()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // Amarelo shifts red and green by 100 on the overlay only, leaving the white corner white.
        // The master copy in ImageAux2 keeps the colours as loaded.
        F_HAIR->Amarelo1Click();
        const Picture24 shown = parts(c)->Image2->Picture();
        QCOMPARE(shown.pixel(0, 0), 0xFFFFFFu);
        Picture24 expected = TestSalon::HairPicture(0, 1);
        ShiftChannels(expected, 100, 100, 0);
        QCOMPARE(shown, expected);
        // The master keeps the loaded colours.
        QCOMPARE(parts(c)->ImageAux2->Bitmap(), TestSalon::HairPicture(0, 1));
    }

    void marromTurnsTheGreyBackgroundWhiteAgain()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // F5 applies Marrom. The expected result lowers the value by 20, which turns the white
        // background grey (203 each), and then whitens that background again.
        QTest::keyClick(F_HAIR, Qt::Key_F5);
        Picture24 expected = TestSalon::HairPicture(0, 1);
        ShiftHSV(expected, 0, 0, -20);
        QCOMPARE(expected.pixel(0, 0), 0xCBCBCBu); // 203 before the background step
        WhitenHairBackground(expected);
        QCOMPARE(parts(c)->Image2->Picture(), expected);
        QCOMPARE(parts(c)->Image2->Picture().pixel(0, 0), 0xFFFFFFu);
        // Amarelo then Marrom is Marrom alone.
        F_HAIR->Amarelo1Click();
        F_HAIR->Marrom1Click();
        QCOMPARE(parts(c)->Image2->Picture(), expected);
        QCOMPARE(parts(c)->ImageAux2->Bitmap(), TestSalon::HairPicture(0, 1));
    }

    void normalRestoresSizeAndColours()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        // The overlay is moved first, so the test can check that Normal restores the loaded pixels
        // and size but keeps this position.
        parts(c)->Image2->move(30, 40);
        F_HAIR->Preto1Click();
        F_HAIR->ToolItem("BT_MOVE")->trigger();
        parts(c)->Image2->resize(120, 90);
        // Leaving the move tool fixes the resized overlay's pixels, so the picture becomes 120
        // pixels wide before Normal undoes it.
        F_HAIR->ToolItem("BT_SCROLL")->trigger(); // fixes the new size
        QCOMPARE(parts(c)->Image2->Picture().width(), 120);
        F_HAIR->Normal1Click();
        QCOMPARE(parts(c)->Image2->Picture(), TestSalon::HairPicture(0, 1));
        QCOMPARE(parts(c)->Image2->size(), QSize(TestSalon::HairWidth(1), TestSalon::HairHeight(1)));
        QCOMPARE(parts(c)->Image2->pos(), QPoint(30, 40));
    }

    void flipMirrorsTheOverlayOnlyAndTwiceRestores()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->ChangeHair(3);
        F_HAIR->Inserir1Click();
        const Picture24 hair = asymmetricHair();
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        // Ctrl+F flips the overlay. Row 6 is read in reverse, the master stays unflipped, and a
        // second flip restores the hair exactly.
        QTest::keyClick(F_HAIR, Qt::Key_F, Qt::ControlModifier);
        const Picture24 once = parts(c)->Image2->Picture();
        QVERIFY(parts(c)->Image2->isVisible());
        for (int x = 0; x < hair.width(); ++x)
            QCOMPARE(once.pixel(x, 6), hair.pixel(hair.width() - 1 - x, 6));
        QCOMPARE(parts(c)->ImageAux2->Bitmap(), hair);
        F_HAIR->Flip1Click();
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        // A preset after Flip shows the loaded orientation.
        F_HAIR->Flip1Click();
        F_HAIR->Normal1Click();
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        // With no visible hair, Flip changes nothing.
        F_HAIR->ApagarCabelo1Click();
        F_HAIR->Flip1Click();
        QCOMPARE(parts(c)->Image2->Picture(), hair);
        QVERIFY(parts(c)->Image2->isHidden());
    }

    void flipOfAResizedHairMirrorsTheResizedPixels()
    {
        TF_FILHO *c = openPhoto();
        QVERIFY(c);
        c->ChangeHair(3);
        F_HAIR->Inserir1Click();
        F_HAIR->ToolItem("BT_MOVE")->trigger();
        parts(c)->Image2->resize(90, 50);
        // Flip while the move tool holds a resized overlay first fixes the 90 by 50 pixels. A
        // second flip is then the exact mirror of the first, column x matching column 89 - x.
        F_HAIR->Flip1Click(); // the move tool fixes the size first
        const Picture24 flipped = parts(c)->Image2->Picture();
        QCOMPARE(flipped.width(), 90);
        QCOMPARE(parts(c)->Image2->size(), QSize(90, 50));
        F_HAIR->Flip1Click();
        const Picture24 back = parts(c)->Image2->Picture();
        for (int x = 0; x < 90; ++x)
            QCOMPARE(flipped.pixel(x, 10), back.pixel(89 - x, 10));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ColourPanelTest)
#include "ColourPanelTest.moc"
