// The composition's model in real windows: the full-resolution export after
// "Foto Inteira" and a face fit, the model's drawing against the overlay on
// screen, the "before" picture, and the commands that keep the model in
// step (presets, flip, zoom, retouch, replay and insert).
#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "FacePlaces.h"
#include "ImageFile.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "RetouchBridge.h"
#include "TColourPanel.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TSaveImageDialog.h"
#include "TToolItem.h"
#include "TestSalon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

constexpr std::uint32_t kGrey = 0x808080;

Picture24 readPicture(const QString &file)
{
    Picture24 p;
    ImageFile::load(file.toStdString(), p);
    return p;
}

// A hair with fine texture: stripes one or two pixels wide in 16 shades on a
// white key. An enlargement of a reduced copy of it shows as blocks and
// smears, far from the hair drawn once from its own pixels.
Picture24 texturedHair()
{
    Picture24 p(300, 400);
    p.fill(255, 255, 255);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x) {
            const double dx = (x - 150) / 140.0, dy = (y - 170) / 160.0;
            if (dx * dx + dy * dy > 1 || (y > 150 && std::abs(x - 150) < 60))
                continue;
            const int shade = (x / 2 + y / 3) % 16;
            p.setPixel(x, y, std::uint32_t(40 + 12 * shade) << 16 | std::uint32_t(20 + 8 * shade) << 8 | 10u);
        }
    return p;
}

double meanDifference(const Picture24 &a, const Picture24 &b, const TargetRect &r)
{
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, r.top); y < std::min(a.height(), r.top + r.height); ++y)
        for (int x = std::max(0, r.left); x < std::min(a.width(), r.left + r.width); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int s = 0; s < 24; s += 8)
                sum += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
            count += 3;
        }
    return count ? sum / double(count) : 0;
}

} // namespace

class CompositionModelCommandsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSalon> m_salon;
    QStringList m_messages;

    void start()
    {
        m_messages.clear();
        TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
        ProgramWindows::Create(m_salon->AppDir());
        F_HAIR->resize(1200, 900);
        F_HAIR->show();
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
    }

    TF_FILHO *open(const QString &photo, QSize client = QSize(512, 600))
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(photo);
        if (F_HAIR->CompositionCount() != before + 1)
            return nullptr;
        TF_FILHO *c = F_HAIR->ActiveComposition();
        c->SetClientSize(client.width(), client.height());
        return c;
    }

    // The salon photo with hair 1 of the first category shown over it.
    TF_FILHO *openWithHair(QSize client = QSize(512, 600))
    {
        if (!open(m_salon->PhotoPath()))
            return nullptr;
        F_HAIR->InsertHair(QStringLiteral("1"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        if (c)
            c->SetClientSize(client.width(), client.height());
        return c;
    }

    void saveAs(const QString &file)
    {
        TSaveImageDialog::SetRunner([file](TSaveImageDialog &d) {
            d.SetFileName(file);
            return true;
        });
    }

    Picture24 exportFullResolution(const QString &name)
    {
        const QString file = m_salon->AppDir() + name;
        saveAs(file);
        F_HAIR->MenuItem(QStringLiteral("SalvarAltaResolucao1"))->trigger();
        return readPicture(file);
    }

    // The overlay's client rectangle in a grab of the window.
    static QRect overlayInWindow(TF_FILHO *c)
    {
        return parts(c)->Image2->geometry().translated(
            parts(c)->Image1->ClientArea()->mapTo(c, QPoint(0, 0)));
    }

private slots:
    void init() { m_salon = std::make_unique<TestSalon>(3); }

    void cleanup()
    {
        ProgramWindows::Destroy();
        TF_HAIR::SetMessageSink({});
        TSaveImageDialog::SetRunner({});
        QDir::setCurrent(QDir::tempPath());
        m_salon.reset();
    }

    void wholePhotoAndFaceFitExportTheHairAsAtZoom100()
    {
        // A 4000 x 6000 portrait made from a sample photo, and a finely
        // textured hair whose face place is known.
        const QImage sample(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"));
        QVERIFY(!sample.isNull());
        const QImage big =
            sample.scaled(4000, 6000, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QString portrait = m_salon->AppDir() + QStringLiteral("Retrato24.jpg");
        QVERIFY(big.copy((big.width() - 4000) / 2, (big.height() - 6000) / 2, 4000, 6000)
                    .save(portrait, "JPG", 95));
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                                       QStringLiteral("/1.GIF"),
                                   texturedHair()));
        {
            QFile faces(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                        QStringLiteral("/Rostos.ini"));
            QVERIFY(faces.open(QIODevice::WriteOnly));
            const std::string text = FacePlaces::Format({{1, {50, 120, 200, 200}}});
            faces.write(text.data(), qint64(text.size()));
        }
        start();

        // At zoom 100: the fit, then the export.
        TF_FILHO *atFull = open(portrait);
        QVERIFY(atFull);
        QCOMPARE(parts(atFull)->Image1->Zoom(), 100);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        const Picture24 reference = exportFullResolution(QStringLiteral("zoom100.bmp"));
        QCOMPARE(reference.width(), 4000);
        QCOMPARE(reference.height(), 6000);

        // The whole photo on screen (a small zoom), the same fit, the export.
        TF_FILHO *whole = open(portrait);
        QVERIFY(whole);
        F_HAIR->MenuItem(QStringLiteral("FotoInteira1"))->trigger();
        QVERIFY(parts(whole)->Image1->Zoom() < 25);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(m_messages.isEmpty());
        const int overlayWidth = parts(whole)->Image2->Picture().width();
        const Picture24 exported = exportFullResolution(QStringLiteral("inteira.bmp"));
        QCOMPARE(exported.width(), 4000);

        // Where the hair lies at full resolution: large, and really drawn.
        const TargetRect hair = CompositionRenderer::HairRect(
            atFull->Model().Placement(), CompositionRenderer::WholePhoto(atFull->Model()));
        QVERIFY2(hair.width > 1000, qPrintable(QString::number(hair.width)));
        // The overlay's own bitmap is a small copy: drawing the export from it
        // would enlarge it into blocks.
        QVERIFY2(overlayWidth * 4 < hair.width, qPrintable(QString::number(overlayWidth)));
        const Picture24 photo = readPicture(portrait);
        QVERIFY(meanDifference(reference, photo, hair) > 10);
        const double difference = meanDifference(exported, reference, hair);
        QVERIFY2(difference <= 2.0, qPrintable(QString::number(difference)));
    }

    void theModelDrawsWhatTheOverlayShows()
    {
        start();
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        parts(c)->Image1->SetZoom(37);
        parts(c)->Image1->SetViewX(13);
        parts(c)->Image1->SetViewY(7);
        parts(c)->Image2->move(31, 42);
        c->Image2MouseUp(Qt::LeftButton, {}, 0, 0); // the drag's end
        for (const bool resized : {false, true}) {
            if (resized)
                c->SetHairBounds(QRect(35, 40, 93, 71));
            const QRect g = overlayInWindow(c);
            QCOMPARE(CompositionRenderer::HairRect(c->Model().Placement(), c->ViewOfPhoto()),
                     (TargetRect{parts(c)->Image2->x(), parts(c)->Image2->y(), parts(c)->Image2->width(),
                                 parts(c)->Image2->height()}));
            // Without soft edges: the same pixels as the window on screen.
            const QImage shown = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const Picture24 drawn = c->ViewSnapshot();
            long differing = 0;
            for (int y = g.top(); y <= g.bottom(); ++y)
                for (int x = g.left(); x <= g.right(); ++x)
                    differing += drawn.pixel(x, y) != (shown.pixel(x, y) & 0xFFFFFFu);
            QVERIFY2(differing == 0,
                     qPrintable(QStringLiteral("%1 pixels differ, resized %2").arg(differing).arg(resized)));
            // The renderer at the view's zoom lays the same hair pixels.
            const Picture24 view = CompositionRenderer::Render(c->Model(), c->ViewOfPhoto());
            const std::uint32_t key = parts(c)->Image2->TransparentColour();
            for (int y = 0; y < parts(c)->Image2->height(); ++y)
                for (int x = 0; x < parts(c)->Image2->width(); ++x) {
                    const std::uint32_t hair = parts(c)->Image2->Picture().pixel(x, y);
                    if (hair != key)
                        QCOMPARE(view.pixel(parts(c)->Image2->x() + x, parts(c)->Image2->y() + y), hair);
                }
        }
        // With soft edges: within one level everywhere.
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        QVERIFY(c->SoftEdges());
        c->SetHairBounds(QRect(35, 40, 50, 35)); // back to the natural size
        const QRect g = overlayInWindow(c);
        const QImage shown = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const Picture24 drawn = c->ViewSnapshot();
        int worst = 0;
        for (int y = g.top(); y <= g.bottom(); ++y)
            for (int x = g.left(); x <= g.right(); ++x)
                for (int s = 0; s < 24; s += 8)
                    worst = std::max(worst, std::abs(int((drawn.pixel(x, y) >> s) & 0xFF) -
                                                     int((shown.pixel(x, y) >> s) & 0xFF)));
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    void beforeIsThePhotoAsOpened()
    {
        start();
        const QString greyFile = m_salon->AppDir() + QStringLiteral("Cinza.bmp");
        Picture24 grey(600, 400);
        grey.fill(0x80, 0x80, 0x80);
        QVERIFY(ImageFile::save(greyFile.toStdString(), grey));
        TF_FILHO *c = open(greyFile);
        QVERIFY(c);
        // A lasso or colour-panel change works on the photo's pixels ...
        for (int y = 10; y < 60; ++y)
            for (int x = 10; x < 90; ++x)
                parts(c)->Image1->Bitmap().setPixel(x, y, 0x3050F0);
        parts(c)->Image1->Refresh();
        // ... and a retouch returns a new photo.
        Picture24 retouched = parts(c)->Image1->Bitmap();
        for (int y = 200; y < 260; ++y)
            for (int x = 300; x < 400; ++x)
                retouched.setPixel(x, y, 0xF03020);
        F_HAIR->RetouchTarget = QStringLiteral("Foto");
        Picture24 returned = retouched; // the editor hands its picture over
        QVERIFY(RetouchBridge(*F_HAIR).ReturnRetouch(returned));
        QCOMPARE(parts(c)->Image1->Bitmap(), retouched);

        const QString file = m_salon->AppDir() + QStringLiteral("antes.bmp");
        saveAs(file);
        F_HAIR->MenuItem(QStringLiteral("SalvarAntesDepois1"))->trigger();
        QVERIFY(m_messages.isEmpty());
        const Picture24 pair = readPicture(file);
        QCOMPARE(pair.width(), 1200);
        // The words "Antes" and "Depois" stand on a band at the foot.
        const int band = pair.height() * 4 / 5;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < 600; ++x)
                QCOMPARE(pair.pixel(x, y), kGrey);
        QCOMPARE(pair.pixel(600 + 50, 30), 0x3050F0u);
        QCOMPARE(pair.pixel(600 + 350, 230), 0xF03020u);
        // The model tells the two apart.
        QCOMPARE(*c->Model().OriginalPhoto(), grey);
        QCOMPARE(*c->Model().CurrentPhoto(), retouched);
    }

    void theModelFollowsTheHairCommands()
    {
        start();
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 master = parts(c)->ImageAux2->Bitmap();
        QCOMPARE(*c->Model().HairMaster(), master);
        QCOMPARE(c->Model().Hair().number, 1);
        QCOMPARE(c->Model().Hair().category, std::string("0"));
        QVERIFY(c->Model().HairVisible());

        // A preset: the overlay's colours at the master's size.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(c->Model().Preset(), 1);
        QCOMPARE(*c->Model().HairPicture(), parts(c)->Image2->Picture());
        QVERIFY(!(*c->Model().HairPicture() == master));

        // A flip is kept as a flag; the picture stays the right way round.
        const Picture24 coloured = *c->Model().HairPicture();
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        QVERIFY(c->Model().Flipped());
        QCOMPARE(*c->Model().HairPicture(), coloured);

        // What the colour panel draws on the overlay is taken in, unflipped.
        Picture24 painted = parts(c)->Image2->Picture();
        painted.setPixel(20, 10, 0x123456);
        parts(c)->Image2->SetPicture(painted);
        c->TakeColourPanelResult(true, false); // as the panel tells its window
        QCOMPARE(c->Model().HairPicture()->pixel(painted.width() - 1 - 20, 10), 0x123456u);

        // Resizing keeps the hair's own pixels; the resize tool reloads the file.
        c->SetHairBounds(QRect(5, 6, 20, 14));
        QCOMPARE(c->Model().HairPicture()->width(), master.width());
        QCOMPARE(c->Model().Placement().width, 20.0);
        F_HAIR->ToolItem(QStringLiteral("BT_MOVE"))->trigger();
        F_HAIR->ToolItem(QStringLiteral("BT_SCROLL"))->trigger();
        QCOMPARE(c->Model().HairPicture(), c->Model().HairMaster());
        QCOMPARE(c->Model().Preset(), 0);
        QVERIFY(!c->Model().Flipped());

        // A retouched hair is recorded as such.
        Picture24 retouched = master;
        retouched.setPixel(10, 10, 0xABCDEF);
        F_HAIR->RetouchTarget = QStringLiteral("Cabelo");
        Picture24 returned = retouched; // the editor hands its picture over
        QVERIFY(RetouchBridge(*F_HAIR).ReturnRetouch(returned));
        QVERIFY(c->Model().HairRetouch());
        QCOMPARE(*c->Model().HairRetouch(), retouched);
        QCOMPARE(*c->Model().HairPicture(), retouched);

        // Hiding the hair hides it in the model.
        F_HAIR->MenuItem(QStringLiteral("ApagarCabelo1"))->trigger();
        QVERIFY(!c->Model().HairVisible());

        // The live model reads back from its text form.
        std::string error;
        const auto back = CompositionModel::FromJson(c->Model().ToJson(), error);
        QVERIFY2(back.has_value(), error.c_str());
        QVERIFY(*back == c->Model());
    }

    void theColourPanelsChangesAreRecordedWithTheirSliders()
    {
        start();
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        c->SetHairBounds(QRect(20, 30, 100, 70)); // a resized hair
        F_HAIR->BT_SLIDERSClick();
        F_HAIR->ColourPanel->sRed->setValue(-60);
        F_HAIR->ColourPanel->sContrast->setValue(15);
        QTRY_VERIFY(!F_HAIR->ColourPanel->RecomputePending());
        const CompositionModel &m = c->Model();
        QCOMPARE(m.HairRecipe().target, ColourRecipe::Target::Hair);
        QCOMPARE(m.HairRecipe().sliders[0], -60);
        QCOMPARE(m.HairRecipe().sliders[3], 15);
        // What the overlay shows is what the model draws.
        QCOMPARE(*m.HairPicture(), parts(c)->Image2->Picture());
        QCOMPARE(m.Placement(), (PhotoRect{20, 30, 100, 70}));

        // Hidden hair: the sliders work on the photo, kept as its edits.
        F_HAIR->MenuItem(QStringLiteral("ApagarCabelo1"))->trigger();
        F_HAIR->BT_SLIDERSClick();
        F_HAIR->ColourPanel->sBlue->setValue(-80);
        QTRY_VERIFY(!F_HAIR->ColourPanel->RecomputePending());
        QVERIFY(c->Model().EditedPhoto());
        QCOMPARE(*c->Model().EditedPhoto(), parts(c)->Image1->Bitmap());
        QCOMPARE(*c->Model().OriginalPhoto(), TestSalon::Photo());
        QCOMPARE(c->Model().PhotoRecipe().target, ColourRecipe::Target::Photograph);
        QCOMPARE(c->Model().PhotoRecipe().sliders[2], -80);
    }

    void zoomAndWholePhotoKeepThePlaceOnThePhoto()
    {
        start();
        TF_FILHO *c = openWithHair(QSize(300, 250));
        QVERIFY(c);
        c->SetHairBounds(QRect(40, 30, 75, 52));
        const PhotoRect placed = c->Model().Placement();
        QCOMPARE(placed, (PhotoRect{40, 30, 75, 52}));
        // A zoom moves the photo under the overlay, which stays in client
        // pixels: the place on the photo follows the view's mapping.
        parts(c)->Image1->SetZoom(150);
        QCOMPARE(CompositionRenderer::HairRect(c->Model().Placement(), c->ViewOfPhoto()),
                 (TargetRect{40, 30, 75, 52}));
        parts(c)->Image1->SetZoom(100);
        QCOMPARE(c->Model().Placement(), placed);
        // "Foto Inteira" keeps the hair on the same part of the photo, to the
        // fraction.
        F_HAIR->MenuItem(QStringLiteral("FotoInteira1"))->trigger();
        QCOMPARE(c->Model().Placement(), placed);
    }

    void aFitAfterWholePhotoStretchesTheHairsOwnPixels()
    {
        start();
        TF_FILHO *c = openWithHair(QSize(300, 250));
        QVERIFY(c);
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        const Picture24 master = parts(c)->ImageAux2->Bitmap();
        Picture24 mirrored = master;
        for (int y = 0; y < master.height(); ++y)
            for (int x = 0; x < master.width(); ++x)
                mirrored.setPixel(x, y, master.pixel(master.width() - 1 - x, y));
        // A whole photo twice the view: the overlay is reduced with it ...
        c->SetHairBounds(QRect(10, 10, 9, 6));
        QCOMPARE(parts(c)->Image2->Picture().width(), 9);
        // ... and a later fit to a large place starts again from the hair's
        // own pixels, flip kept, not from the 9 x 6 copy.
        c->SetHairBounds(QRect(10, 10, 150, 105));
        const Picture24 expected = PictureImage::FromQImage(
            PictureImage::ToQImage(mirrored).scaled(150, 105, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QCOMPARE(parts(c)->Image2->Picture(), expected);
    }

    void replayAndInsertCopyTheModel()
    {
        start();
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        parts(c)->Image2->move(60, 70);
        c->Image2MouseUp(Qt::LeftButton, {}, 0, 0); // the drag's end
        const CompositionModel source = c->Model();

        QTest::keyClick(F_HAIR, Qt::Key_R, Qt::ControlModifier);
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        QVERIFY(replayed && replayed != c);
        const CompositionModel &copy = replayed->Model();
        // A copy: the same photo in memory, history carried on.
        QCOMPARE(copy.OriginalPhoto().get(), source.OriginalPhoto().get());
        QVERIFY(copy.Revision() > source.Revision());
        QVERIFY(copy.SoftEdges());
        QCOMPARE(copy.Hair().number, 2);
        QCOMPARE(copy.Placement().left, source.Placement().left);
        QCOMPARE(copy.Placement().top, source.Placement().top);
        QCOMPARE(copy.Placement().width, double(TestSalon::HairWidth(2)));
        // The source keeps its own.
        QVERIFY(c->Model() == source);

        F_HAIR->InsertHair(QStringLiteral("3"));
        TF_FILHO *inserted = F_HAIR->ActiveComposition();
        QVERIFY(inserted && inserted != replayed);
        QCOMPARE(inserted->Model().OriginalPhoto().get(), source.OriginalPhoto().get());
        QCOMPARE(inserted->Model().Hair().number, 3);
        QVERIFY(inserted->Model().Revision() > copy.Revision());
    }
};

QTEST_MAIN(CompositionModelCommandsTest)
#include "CompositionModelCommandsTest.moc"
