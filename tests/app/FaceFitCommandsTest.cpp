// "Ajustar ao Rosto", "Ajuste Automático" and "Gravar Ajuste" in real
// windows with real keys, and the fit of every shipped hair on the sample
// portraits against hand-labelled faces.
#include "CompositionTestAccess.h"
#include "FaceFile.h"
#include "FaceFit.h"
#include "FaceFitAnchors.h"
#include "FacePlaces.h"
#include "FifoRelease.h"
#include "HairCatalogue.h"
#include "HairFaceFitter.h"
#include "HairTags.h"
#include "ImageFile.h"
#include "LandmarkModel.h"
#include "MainWindowFixture.h"
#include "PictureImage.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_THUMBS.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TThumbGrid.h"
#include "VisagismoCommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hand measurements on the sample photographs (cheek to cheek at eye height,
// brows to chin): centre and width in picture pixels.
struct Label
{
    const char *file;
    double cx, cy, width;
};
constexpr Label kPortraits[] = {{"grace_hopper.jpg", 261, 250, 192},
                                {"astronaut_eileen_collins.png", 227, 134, 86}};

QSet<QRgb> coloursOf(const Picture24 &p)
{
    QSet<QRgb> colours;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            colours.insert(p.pixel(x, y));
    return colours;
}

} // namespace

class FaceFitCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QString m_portrait;

    void start(const QString &appDir)
    {
        m_messages.clear();
        TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
        ProgramWindows::Create(appDir);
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

    static bool landmarks() { return LandmarkModel::Shared().Wait() != nullptr; }

    // What the composition's fit must give, from the same face search: on
    // the face's landmarks when the model is there, else on the face box.
    static OverlayBounds expected(TF_FILHO *c)
    {
        const ViewMapping view{double(parts(c)->Image1->Zoom()),
                               double(parts(c)->Image1->PictureToClientX(0)),
                               double(parts(c)->Image1->PictureToClientY(0))};
        const Picture24 &master = parts(c)->ImageAux2->Bitmap();
        if (landmarks()) {
            const auto face = HairFaceFitter::PhotoLandmarks(c);
            const auto fit =
                FaceFitAnchors::Fit(HairFaceFitter::HairFace(c), master.width(), master.height(), *face);
            const FaceRect v = view.toClient(
                {fit.placement.left, fit.placement.top, fit.placement.width, fit.placement.height});
            return {int(std::lround(v.x)), int(std::lround(v.y)),
                    std::max(FaceFit::kMinimumSide, int(std::lround(v.width))),
                    std::max(FaceFit::kMinimumSide, int(std::lround(v.height)))};
        }
        const auto face = HairFaceFitter::PhotoFace(c);
        return FaceFit::Fit(HairFaceFitter::HairFace(c), master.width(), master.height(), face->face, view);
    }

    // Where the middle of a hair place lies on the view's client, the hair
    // drawn turned by the model's angle about its rectangle's middle.
    static QPointF placeCentre(TF_FILHO *c, const FaceRect &place)
    {
        // The model's upright rectangle: a turned hair's overlay takes the
        // turned picture's bounds.
        const PhotoRect p = c->Model().Placement();
        const ViewMapping view{double(parts(c)->Image1->Zoom()),
                               double(parts(c)->Image1->PictureToClientX(0)),
                               double(parts(c)->Image1->PictureToClientY(0))};
        const FaceRect r = view.toClient({p.left, p.top, p.width, p.height});
        const QRectF g(r.x, r.y, r.width, r.height);
        const Picture24 &master = parts(c)->ImageAux2->Bitmap();
        const double sx = double(g.width()) / master.width(), sy = double(g.height()) / master.height();
        const double mx = g.x() + g.width() / 2.0, my = g.y() + g.height() / 2.0;
        const double dx = (place.centerX() - master.width() / 2.0) * sx;
        const double dy = (place.centerY() - master.height() / 2.0) * sy;
        const double a = c->Model().Geometry().angle * M_PI / 180;
        return {mx + std::cos(a) * dx - std::sin(a) * dy, my + std::sin(a) * dx + std::cos(a) * dy};
    }

    // The middle of the face the fit lays the hair's place on.
    static FacePoint faceCentre(TF_FILHO *c)
    {
        if (landmarks()) {
            const auto face = HairFaceFitter::PhotoLandmarks(c);
            const Picture24 &master = parts(c)->ImageAux2->Bitmap();
            return FaceFitAnchors::Fit(HairFaceFitter::HairFace(c), master.width(), master.height(), *face)
                .centre;
        }
        const auto face = HairFaceFitter::PhotoFace(c);
        return {face->face.centerX(), face->face.centerY()};
    }

    static OverlayBounds boundsOf(TF_FILHO *c)
    {
        const QRect g = parts(c)->Image2->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }

    void writeFaces(int category, const std::string &text)
    {
        QFile f(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(category) +
                QStringLiteral("/Rostos.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }

private slots:
    void init()
    {
        PrepareSalon(3);
        m_portrait = m_salon->AppDir() + QStringLiteral("Retrato.jpg");
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"), m_portrait));
    }

    void cleanup() { CloseProgram(); }

    // First, while nothing has been fitted in this run: without the model
    // the older search fits, and the user hears once that the finer reading
    // is off.
    void withoutTheModelTheFinerReadingIsSaidOffOnce()
    {
        if (landmarks())
            QSKIP("the landmark model is installed (the run without it checks this)");
        start(m_salon->AppDir());
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(m_messages, QStringList{QString::fromUtf8(HairFaceFitter::kFineReadingOff)});
        QCOMPARE(boundsOf(c), expected(c));
        m_messages.clear();
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(m_messages.isEmpty());
    }

    void ctrlJFitsTheHairWithItsFileEntry()
    {
        start(m_salon->AppDir());
        writeFaces(0, FacePlaces::Format({{1, {10, 12, 30, 30}}}));
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        QVERIFY(!parts(c)->Image2->isVisible());
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(parts(c)->Image2->isVisible());
        QCOMPARE(boundsOf(c), expected(c));
        // Far bigger than the 50 x 35 hair: fixed like a resize, a plain
        // stretch that keeps exactly the hair's two colours.
        QVERIFY(parts(c)->Image2->width() > 250);
        QCOMPARE(parts(c)->Image2->Picture().width(), parts(c)->Image2->width());
        QCOMPARE(coloursOf(parts(c)->Image2->Picture()), coloursOf(TestSalon::HairPicture(0, 1)));
        QCOMPARE(parts(c)->L, QString::number(parts(c)->Image2->x()));
        QCOMPARE(parts(c)->T, QString::number(parts(c)->Image2->y()));
        // The hair's face sits on the face found (the hair turned with the
        // head about its middle).
        const QPointF place = placeCentre(c, {10, 12, 30, 30});
        QVERIFY(std::hypot(place.x() - faceCentre(c).x, place.y() - faceCentre(c).y) <= 1.5);
    }

    void theFitFollowsZoomAndScroll()
    {
        start(m_salon->AppDir());
        TF_FILHO *c = open(m_portrait, QSize(241, 313));
        QVERIFY(c);
        parts(c)->Image1->SetZoom(60);
        parts(c)->Image1->SetViewX(40);
        parts(c)->Image1->SetViewY(25);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(boundsOf(c), expected(c));
        // No entry in the file: the estimate from the hair's own shape.
        bool fromFile = true;
        HairFaceFitter::HairFace(c, &fromFile);
        QVERIFY(!fromFile);
    }

    void noFaceLeavesEverythingAndSaysSo()
    {
        start(m_salon->AppDir());
        TF_FILHO *c = open(m_salon->PhotoPath()); // a colour gradient
        QVERIFY(c);
        const OverlayBounds before = boundsOf(c);
        const Picture24 picture = parts(c)->Image2->Picture();
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Nenhum rosto encontrado na foto.")});
        QCOMPARE(boundsOf(c), before);
        QCOMPARE(parts(c)->Image2->Picture(), picture);
    }

    void commandsFollowTheEnablingRule()
    {
        start(m_salon->AppDir());
        for (const char *name : {"AjustarRosto1", "AjusteAutomatico1", "GravarAjuste1"})
            QVERIFY(!F_HAIR->MenuItem(QString::fromLatin1(name))->isEnabled());
        QVERIFY(!F_HAIR->MenuItem(QStringLiteral("AjusteAutomatico1"))->isChecked());
        QVERIFY(open(m_portrait));
        for (const char *name : {"AjustarRosto1", "AjusteAutomatico1", "GravarAjuste1"})
            QVERIFY(F_HAIR->MenuItem(QString::fromLatin1(name))->isEnabled());
    }

    void automaticFitOnInsertReplayAndArrowKeys()
    {
        start(m_salon->AppDir());
        TF_FILHO *first = open(m_portrait);
        QVERIFY(first);
        const QSize natural = parts(first)->Image2->size();
        // Off: nothing is fitted.
        F_HAIR->InsertHair(QStringLiteral("2"));
        TF_FILHO *plain = F_HAIR->ActiveComposition();
        QCOMPARE(parts(plain)->Image2->size(), QSize(TestSalon::HairWidth(2), TestSalon::HairHeight(2)));
        Q_UNUSED(natural);

        F_HAIR->MenuItem(QStringLiteral("AjusteAutomatico1"))->trigger();
        QVERIFY(F_HAIR->AutoFitOn());
        F_HAIR->InsertHair(QStringLiteral("2"));
        TF_FILHO *inserted = F_HAIR->ActiveComposition();
        QVERIFY(inserted != plain);
        QCOMPARE(boundsOf(inserted), expected(inserted));
        QVERIFY(parts(inserted)->Image2->width() > 100);

        QTest::keyClick(F_HAIR, Qt::Key_R, Qt::ControlModifier); // Replay: hair 3
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        QVERIFY(replayed != inserted);
        QCOMPARE(parts(replayed)->HairNumber, 3);
        QCOMPARE(boundsOf(replayed), expected(replayed));

        QTest::keyClick(replayed, Qt::Key_Left);
        QCOMPARE(parts(replayed)->HairNumber, 2);
        QCOMPARE(boundsOf(replayed), expected(replayed));
        QVERIFY(m_messages.isEmpty());
    }

    void recordedPlacementIsReproduced()
    {
        // On the landmarks the hair on this portrait is turned with its
        // eyes, so the record is made in the face's upright frame and read
        // back through it.
        start(m_salon->AppDir());
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!landmarks() || c->Model().Geometry().angle != 0);
        // The operator drags the fitted hair a little and records it: the
        // look keeps the place the drag ends at, and the record reads the
        // look.
        const QRect placed = parts(c)->Image2->geometry().translated(14, -9);
        QTest::mousePress(parts(c)->Image2, Qt::LeftButton, {}, QPoint(60, 60));
        QTest::mouseMove(parts(c)->Image2, QPoint(74, 51));
        QTest::mouseRelease(parts(c)->Image2, Qt::LeftButton, {}, QPoint(74, 51));
        QCOMPARE(parts(c)->Image2->geometry(), placed);
        F_HAIR->MenuItem(QStringLiteral("GravarAjuste1"))->trigger();
        QVERIFY(m_messages.isEmpty());
        QFile file(HairFaceFitter::FacesFilePath(c));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(FacePlaces::Find(text.toStdString(), 1).has_value());
        // Another composition of the same photo and hair, fitted.
        TF_FILHO *other = open(m_portrait);
        QVERIFY(other);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        const QRect again = parts(other)->Image2->geometry();
        QVERIFY2(std::abs(again.x() - placed.x()) <= 1 && std::abs(again.y() - placed.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(again.x())
                                .arg(again.y())
                                .arg(placed.x())
                                .arg(placed.y())));
        QVERIFY(std::abs(again.width() - placed.width()) <= 1);
    }

    void recordingIntoAnUnwritablePlaceSaysSo()
    {
        start(m_salon->AppDir());
        // A folder where the face file should be: no file can be written
        // there, even as root.
        QVERIFY(QDir().mkpath(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                              QStringLiteral("/Rostos.ini")));
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        parts(c)->Image2->show();
        F_HAIR->MenuItem(QStringLiteral("GravarAjuste1"))->trigger();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Não foi possível gravar o ajuste do rosto.\n")));
        QVERIFY(m_messages[0].endsWith(QStringLiteral("/Rostos.ini")));
    }

    // A FIFO in place of the face file holds neither Ctrl+J nor "Gravar
    // Ajuste", and a link to /dev/zero is not read without end: the fit
    // takes the estimate, recording says it cannot write, and the odd file
    // stays as it was.
    void aFaceFileThatIsNoPlainFileHoldsNothing()
    {
        start(m_salon->AppDir());
        const QString faces = m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                              QStringLiteral("/Rostos.ini");
        const std::string name = QFile::encodeName(faces).toStdString();
        QCOMPARE(::mkfifo(name.c_str(), 0644), 0);
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        {
            FifoRelease watch(name);
            QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
            QVERIFY2(!watch.finish(), "Ctrl+J opened the FIFO");
        }
        QVERIFY(m_messages.isEmpty());
        QVERIFY(parts(c)->Image2->isVisible());
        {
            FifoRelease watch(name);
            bool fromFile = true;
            // The fit from the hair's own outline, the file being no file.
            const OverlayBounds wanted = expected(c);
            HairFaceFitter::HairFace(c, &fromFile);
            QVERIFY(!fromFile);
            QCOMPARE(boundsOf(c), wanted);
            F_HAIR->MenuItem(QStringLiteral("GravarAjuste1"))->trigger();
            QVERIFY2(!watch.finish(), "Gravar Ajuste opened the FIFO");
        }
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Não foi possível gravar o ajuste do rosto.\n")));
        struct stat info = {};
        QCOMPARE(::lstat(name.c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));

        QVERIFY(QFile::remove(faces));
        QCOMPARE(::symlink("/dev/zero", name.c_str()), 0);
        m_messages.clear();
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(m_messages.isEmpty());
        F_HAIR->MenuItem(QStringLiteral("GravarAjuste1"))->trigger();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(::lstat(name.c_str(), &info), 0);
        QVERIFY(S_ISLNK(info.st_mode));
    }

    // Two people side by side, 640 x 480: Modelo at three quarters on the
    // left (her face 144 px wide), Cliente 2 as she is on the right (86 px),
    // each face in the middle of its half.
    QString twoPeople()
    {
        QImage canvas(640, 480, QImage::Format_RGB32);
        canvas.fill(QColor(0x8C, 0x9A, 0xA8));
        QPainter painter(&canvas);
        for (int side = 0; side < 2; ++side) {
            const Label &label = kPortraits[side];
            const double scale = side == 0 ? 0.75 : 1.0;
            const QImage photo(QStringLiteral(QUENDA_TEST_PHOTOS "/") + QString::fromLatin1(label.file));
            painter.save();
            painter.setClipRect(side * 320, 0, 320, 480);
            painter.translate(160 + side * 320 - scale * label.cx, 240 - scale * label.cy);
            painter.scale(scale, scale);
            painter.drawImage(0, 0, photo);
            painter.restore();
        }
        painter.end();
        const QString path = m_salon->AppDir() + QStringLiteral("Duas.png");
        return canvas.save(path) ? path : QString();
    }

    // Which half of the photo the fitted hair's face place lies in.
    static int fittedSide(TF_FILHO *c)
    {
        const QPointF place = placeCentre(c, HairFaceFitter::HairFace(c));
        return place.x() < 320 ? 0 : 1;
    }

    void aPhotoOfTwoPeopleFitsTheLargerFaceAndTheOtherOnRequest()
    {
        start(m_salon->AppDir());
        const QString photo = twoPeople();
        QVERIFY(!photo.isEmpty());
        TF_FILHO *c = open(photo, QSize(640, 480));
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(fittedSide(c), 0);
        const OverlayBounds onLarger = boundsOf(c);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        if (!landmarks()) {
            // The older search knows one face: the hair stays and the user
            // hears why.
            QCOMPARE(m_messages, QStringList{QString::fromUtf8(HairFaceFitter::kNextFaceNeedsReading)});
            QCOMPARE(boundsOf(c), onLarger);
            return;
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(c->Model().Face(), 1);
        QCOMPARE(fittedSide(c), 1);
        // On her own face, and sized to it: the smaller face, the smaller hair.
        const QPointF place = placeCentre(c, HairFaceFitter::HairFace(c));
        QVERIFY(std::hypot(place.x() - faceCentre(c).x, place.y() - faceCentre(c).y) <= 1.5);
        QVERIFY(boundsOf(c).width < onLarger.width);
        // Ctrl+J now keeps to the face chosen; past the last face, the
        // largest again.
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(fittedSide(c), 1);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c->Model().Face(), 0);
        QCOMPARE(boundsOf(c), onLarger);
        QVERIFY(m_messages.isEmpty());
    }

    void anotherFaceOnAPhotoOfOneSaysSoAndLeavesTheHair()
    {
        start(m_salon->AppDir());
        TF_FILHO *c = open(m_portrait);
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
        m_messages.clear();
        const OverlayBounds fitted = boundsOf(c);
        const std::string look = c->Model().ToJson();
        QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_messages,
                 QStringList{QString::fromUtf8(landmarks() ? HairFaceFitter::kOneFace
                                                           : HairFaceFitter::kNextFaceNeedsReading)});
        QCOMPARE(boundsOf(c), fitted);
        QCOMPARE(c->Model().ToJson(), look);
    }

    // A drawn face and a face cut by the photo's edge: a fit on the photo or
    // the hair left where it was with one of the two messages; never a crash
    // nor a hair flung off the picture.
    void aDrawingOrACutFaceIsFittedOrRefusedWithAMessage()
    {
        start(m_salon->AppDir());
        QImage drawing(512, 512, QImage::Format_RGB32);
        drawing.fill(QColor(250, 250, 245));
        QPainter painter(&drawing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 40, 20));
        painter.drawEllipse(QPointF(256, 250), 150, 190);
        painter.setBrush(QColor(240, 200, 170));
        painter.drawEllipse(QPointF(256, 280), 120, 150);
        for (double x : {206.0, 306.0}) {
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(x, 240), 24, 12);
            painter.setBrush(QColor(40, 30, 20));
            painter.drawEllipse(QPointF(x, 240), 9, 9);
            painter.drawRect(QRectF(x - 28, 208, 56, 7));
        }
        painter.setBrush(QColor(180, 60, 60));
        painter.drawEllipse(QPointF(256, 360), 45, 10);
        painter.end();
        const QString drawn = m_salon->AppDir() + QStringLiteral("Desenho.png");
        QVERIFY(drawing.save(drawn));
        // Her face's right third cut away by the photo's edge.
        const QString cut = m_salon->AppDir() + QStringLiteral("Cortada.png");
        QVERIFY(QImage(m_portrait).copy(0, 0, 285, 600).save(cut));
        const QStringList refusals = {QString::fromUtf8(HairFaceFitter::kNoFace),
                                      QString::fromUtf8(HairFaceFitter::kUnsure)};
        for (const QString &photo : {drawn, cut}) {
            m_messages.clear();
            TF_FILHO *c = open(photo);
            QVERIFY(c);
            const OverlayBounds before = boundsOf(c);
            QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
            if (!m_messages.isEmpty()) {
                QCOMPARE(m_messages.size(), 1);
                QVERIFY2(refusals.contains(m_messages[0]), qPrintable(m_messages[0]));
                QCOMPARE(boundsOf(c), before);
                continue;
            }
            // Fitted: the hair covers part of the photo and is no larger
            // than a few photos.
            const PhotoRect at = c->Model().Placement();
            const QImage shown(photo);
            QVERIFY2(at.left < shown.width() && at.top < shown.height() && at.left + at.width > 0 &&
                         at.top + at.height > 0,
                     qPrintable(photo));
            QVERIFY(at.width < 4 * shown.width() && at.height < 4 * shown.height());
            QVERIFY(parts(c)->Image2->isVisible());
        }
    }

    // The catalogue marks the hairs that suit the face of the composition in
    // front, and marks them again when another comes forward.
    void theCatalogueMarksWhatSuitsTheCompositionInFront()
    {
        if (!landmarks())
            QSKIP("the face's shape is read with the landmark model");
        start(QStringLiteral(QUENDA_SALON_DIR "/"));
        TF_FILHO *read = open(m_portrait);
        QVERIFY(read);
        TF_FILHO *chosen = open(m_portrait);
        QVERIFY(chosen);
        const std::string own = VisagismoCommand::ShapeOf(read);
        QVERIFY(!own.empty());
        // The stylist says the second one is another shape.
        const std::string other = own == "redondo" ? "longo" : "redondo";
        chosen->SetFaceShape(other);
        F_THUMBS->Present();
        F_THUMBS->ShowPage(0);
        const TThumbGrid *grid = F_THUMBS->ThumbGrid[0];
        QVERIFY(grid->ImageCount() > 3);
        std::string faces;
        FaceFile::Read(
            QFile::encodeName(QFileInfo(grid->ImageFileName(0)).path() + QStringLiteral("/Rostos.ini"))
                .toStdString(),
            faces);
        const auto marked = [&](const std::string &shape) {
            int differs = 0, green = 0;
            for (int i = 0; i < grid->ImageCount(); ++i) {
                const int number = int(
                    HairCatalogue::HairNumber(QFileInfo(grid->ImageFileName(i)).fileName().toStdString()));
                const bool suits = HairTags::Find(faces, number).Suits(shape);
                green += suits ? 1 : 0;
                differs += (grid->ImageBackground(i) != QColor(Qt::white)) != suits ? 1 : 0;
            }
            return std::pair{green, differs};
        };
        // Listed with the second in front: its chosen shape.
        QCOMPARE(marked(other).second, 0);
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(read->parentWidget()));
        QCOMPARE(F_HAIR->ActiveComposition(), read);
        const auto [green, wrong] = marked(own);
        QCOMPARE(wrong, 0);
        // The two shapes do not suit the same hairs, or the test shows nothing.
        QVERIFY(green != marked(other).first || marked(other).second != 0);
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(chosen->parentWidget()));
        QCOMPARE(marked(other).second, 0);
    }

    // Every shipped hair of both collections, fitted on both portraits: the
    // fitted face lands on the labelled face.
    void everyShippedHairLandsOnTheLabelledFace()
    {
        const QString salon = QStringLiteral(QUENDA_SALON_DIR "/");
        QVERIFY(QFile::exists(salon + QStringLiteral("Quenda5")));
        start(salon);
        double worstCentre = 0, worstWidth = 0;
        for (const Label &label : kPortraits) {
            TF_FILHO *c = open(QStringLiteral(QUENDA_TEST_PHOTOS "/") + QString::fromLatin1(label.file));
            QVERIFY(c);
            const int checked = ForEachShippedHair(c, [&] {
                bool fromFile = false;
                const FaceRect hairFace = HairFaceFitter::HairFace(c, &fromFile);
                QVERIFY2(fromFile, qPrintable(c->HairFilePath()));
                QCOMPARE(HairFaceFitter::FitToFace(c), QString());
                // The hair's face rectangle, where it ended up, in photo pixels
                // (the view is at 100 % and not scrolled here).
                const double s = parts(c)->Image2->width() / double(parts(c)->ImageAux2->Bitmap().width());
                const QPointF centre = placeCentre(c, hairFace);
                const double cx = centre.x(), cy = centre.y();
                const double centreOff = std::hypot(cx - label.cx, cy - label.cy) / label.width;
                const double widthOff = std::abs(hairFace.width * s - label.width) / label.width;
                worstCentre = std::max(worstCentre, centreOff);
                worstWidth = std::max(worstWidth, widthOff);
                QVERIFY2(centreOff <= 0.08 && widthOff <= 0.15,
                         qPrintable(QStringLiteral("%1: centre off by %2, width by %3")
                                        .arg(c->HairFilePath())
                                        .arg(centreOff)
                                        .arg(widthOff)));
                // QUENDA_FIT_SHOTS=DIR keeps what each fit looks like.
                const QString shots = qEnvironmentVariable("QUENDA_FIT_SHOTS");
                if (!shots.isEmpty())
                    parts(c)->Image1->ClientArea()->grab().save(
                        QStringLiteral("%1/%2-%3-%4-%5.png")
                            .arg(shots, QString::fromLatin1(label.file).section('.', 0, 0), parts(c)->Hair)
                            .arg(parts(c)->lblTipo)
                            .arg(parts(c)->HairNumber));
            });
            if (QTest::currentTestFailed())
                return;
            std::printf("[ figures ] %s: %d hairs, worst centre %.1f %% of face width, worst width %.1f %%\n",
                        label.file, checked, 100 * worstCentre, 100 * worstWidth);
            worstCentre = worstWidth = 0;
        }
    }
};

QTEST_MAIN(FaceFitCommandsTest)
#include "FaceFitCommandsTest.moc"
