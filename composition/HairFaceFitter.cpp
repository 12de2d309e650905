#include "HairFaceFitter.h"

#include "BusyCursor.h"
#include "CompositionHost.h"
#include "FaceFile.h"
#include "FaceFit.h"
#include "FaceFitAnchors.h"
#include "FacePlaces.h"
#include "HairFiles.h"
#include "HeadPose.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "TF_FILHO.h"
#include "TImage.h"
#include "TImageView.h"
#include "TiltFit.h"
#include "TiltedFaceSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

ViewMapping mappingOf(const TF_FILHO *c)
{
    // PictureToClient of picture pixel 0 is exactly the view's offset minus
    // its scroll position: a whole number, so no rounding creeps in.
    return {double(c->PhotoView()->Zoom()), double(c->PhotoView()->PictureToClientX(0)),
            double(c->PhotoView()->PictureToClientY(0))};
}

QString cannotWrite(const QString &path, QString *file)
{
    if (file)
        *file = QDir::toNativeSeparators(path);
    return QString::fromUtf8(HairFaceFitter::kCannotWrite);
}

} // namespace

std::optional<FaceFound> HairFaceFitter::PhotoFace(TF_FILHO *c)
{
    return FaceCache::Find(c->PhotoFile().toStdString(), c->Photo());
}

QString HairFaceFitter::FacesFilePath(TF_FILHO *c)
{
    const QString hairFile = c->HairFilePath();
    const QString folder = QFileInfo(hairFile).path();
    const QString appDir = c->AppDirectory();
    const QString realFolder = HairFiles::Resolve(appDir, folder);
    const QString wanted = (realFolder.isEmpty() ? folder : realFolder) + QLatin1Char('/') +
                           QString::fromLatin1(FacePlaces::kFileName);
    const QString existing = HairFiles::Resolve(appDir, wanted);
    return existing.isEmpty() ? wanted : existing;
}

FaceRect HairFaceFitter::HairFace(TF_FILHO *c, bool *fromFile)
{
    if (fromFile)
        *fromFile = false;
    if (auto place =
            FaceFile::Find(QFile::encodeName(FacesFilePath(c)).toStdString(), c->CurrentHairNumber())) {
        if (fromFile)
            *fromFile = true;
        return *place;
    }
    return FaceFit::EstimateFromPicture(c->HairMaster());
}

std::optional<FaceLandmarks> HairFaceFitter::PhotoLandmarks(TF_FILHO *c)
{
    return LandmarkSearch::Find(c->PhotoFile().toStdString(), c->Photo(), c->Model().Face());
}

namespace {

// The finer reading is said to be off once per run, not at every fit.
std::atomic<bool> g_toldFineReadingOff{false};

// The view scrolled so the face is in sight; the hair is placed after, on
// the view as it then is.
void bringIntoSight(TF_FILHO *c, const FaceRect &face)
{
    TImageView *view = c->PhotoView();
    const QSize client = view->ClientArea()->size();
    const double k = view->Zoom() / 100.0;
    const FaceFitAnchors::Scroll to = FaceFitAnchors::ScrollToShow(
        face, view->Zoom(), client.width(), client.height(), {view->ViewX(), view->ViewY()},
        int(std::lround(c->Photo().width() * k)), int(std::lround(c->Photo().height() * k)));
    if (to.x != view->ViewX() || to.y != view->ViewY())
        view->SetViewXY(to.x, to.y);
}

// The older fit, on the face box and eyes of the cascade search.
QString fitOnFaceBox(TF_FILHO *c)
{
    // Searched turned back as well when the head is tilted; an upright
    // photo finds the same face as PhotoFace.
    const auto tilted = TiltedFaceSearch::Find(c->PhotoFile().toStdString(), c->Photo());
    const std::optional<FaceFound> face = tilted ? std::optional<FaceFound>(tilted->face) : std::nullopt;
    if (!face)
        return QString::fromUtf8(HairFaceFitter::kNoFace);
    const Picture24 &master = c->HairMaster();
    if (master.isNull())
        return QString::fromUtf8(HairFaceFitter::kNoFace);
    bringIntoSight(c, face->face);
    const FaceRect hairFace = HairFaceFitter::HairFace(c);
    OverlayBounds b = FaceFit::Fit(hairFace, master.width(), master.height(), face->face, mappingOf(c));
    // The same fit on the photo's own pixels: the model keeps that, so the
    // export does not depend on the zoom the fit was made at.
    const OverlayBounds onPhoto =
        FaceFit::Fit(hairFace, master.width(), master.height(), face->face, ViewMapping{});
    PhotoRect placement{double(onPhoto.left), double(onPhoto.top), double(onPhoto.width),
                        double(onPhoto.height)};
    // A tilted head: the hair turns with the eyes, about its centre, and
    // moves so the face's place in it stays on the face.
    const double angle = TiltFit::HairAngle(tilted->roll, tilted->rollKnown, tilted->bySymmetry);
    if (angle != 0) {
        const PhotoRect turned =
            TiltFit::KeepingPoint(placement, face->face.centerX(), face->face.centerY(), angle);
        const ViewMapping view = mappingOf(c);
        b.left += int(std::lround((turned.left - placement.left) * view.zoom / 100));
        b.top += int(std::lround((turned.top - placement.top) * view.zoom / 100));
        placement = turned;
    }
    c->SetHairBounds(QRect(b.left, b.top, b.width, b.height));
    c->SetHairPlacement(placement);
    HairGeometry geometry = c->HairShape();
    geometry.angle = angle;
    c->SetHairGeometry(geometry);
    // A hair opened hidden with its photo is shown: the user asked to see it
    // on the face.
    c->ShowHair(true);
    return {};
}

} // namespace

QString HairFaceFitter::FitToFace(TF_FILHO *c, QString *notice)
{
    BusyCursor busy;
    if (notice)
        notice->clear();
    // Read once, on its own thread; a fit asked for before it is ready
    // waits for it.
    if (!LandmarkModel::Shared().Wait()) {
        if (notice && !g_toldFineReadingOff.exchange(true))
            *notice = QString::fromUtf8(kFineReadingOff);
        return fitOnFaceBox(c);
    }
    const Picture24 &master = c->HairMaster();
    const std::optional<FaceLandmarks> face = PhotoLandmarks(c);
    if (!face || master.isNull())
        return QString::fromUtf8(kNoFace);
    if (face->confidence < FaceLandmarks::kConfident)
        return QString::fromUtf8(kUnsure);
    const FaceRect hairFace = HairFace(c);
    const FaceFitAnchors::Result fit = FaceFitAnchors::Fit(hairFace, master.width(), master.height(), *face);
    if (!fit.ok)
        return QString::fromUtf8(kNoFace);
    const FaceRect around{fit.centre.x - fit.face.width / 2, fit.centre.y - fit.face.height / 2,
                          fit.face.width, fit.face.height};
    bringIntoSight(c, around);
    // The overlay's rectangle in the view, from the placement on the photo.
    const ViewMapping view = mappingOf(c);
    const FaceRect onView =
        view.toClient({fit.placement.left, fit.placement.top, fit.placement.width, fit.placement.height});
    const int width = std::max(FaceFit::kMinimumSide, int(std::lround(onView.width)));
    const int height = std::max(FaceFit::kMinimumSide, int(std::lround(onView.height)));
    c->SetHairBounds(QRect(int(std::lround(onView.x)), int(std::lround(onView.y)), width, height));
    c->SetHairPlacement(fit.placement);
    HairGeometry geometry = c->HairShape();
    geometry.angle = fit.angle;
    const auto pose = HeadPose::FromLandmarks(*face, c->Photo().width(), c->Photo().height());
    // A head turned aside shows less of the hair on the side it turns to.
    if (pose) {
        // The shape is laid on the hair as shown, mirrored or not.
        const double middle = hairFace.centerX() / master.width();
        geometry =
            FaceFitAnchors::TurnedHeadShape(geometry, *pose, c->Model().Flipped() ? 1 - middle : middle);
    }
    c->SetHairGeometry(geometry);
    c->ShowHair(true);
    if (notice && pose && pose->Imprecise())
        *notice = QString::fromUtf8(kTurnedHead);
    return {};
}

QString HairFaceFitter::FitToNextFace(TF_FILHO *c, QString *notice)
{
    BusyCursor busy;
    if (notice)
        notice->clear();
    if (!LandmarkModel::Shared().Wait())
        return QString::fromUtf8(kNextFaceNeedsReading);
    const std::size_t faces = LandmarkSearch::FindAll(c->PhotoFile().toStdString(), c->Photo()).size();
    if (faces == 0)
        return QString::fromUtf8(kNoFace);
    if (faces == 1)
        return QString::fromUtf8(kOneFace);
    const int was = c->Model().Face();
    c->SetFace(int((std::size_t(was) + 1) % faces));
    const QString problem = FitToFace(c, notice);
    if (!problem.isEmpty())
        c->SetFace(was);
    return problem;
}

QString HairFaceFitter::RecordPlacement(TF_FILHO *c, QString *file)
{
    const Picture24 &master = c->HairMaster();
    FaceRect place;
    if (LandmarkModel::Shared().Wait()) {
        // In the terms the fit reads: the hair as placed, laid into the
        // face's upright frame.
        const auto face = PhotoLandmarks(c);
        if (!face || face->confidence < FaceLandmarks::kConfident)
            return QString::fromUtf8(!face ? kNoFace : kUnsure);
        place = FaceFitAnchors::Recorded(c->Model().Placement(), c->HairShape().angle, master.width(),
                                         master.height(), *face);
    } else {
        const auto face = PhotoFace(c);
        if (!face)
            return QString::fromUtf8(kNoFace);
        const QRect g = c->HairBounds();
        place = FaceFit::Recorded({g.x(), g.y(), g.width(), g.height()}, master.width(), master.height(),
                                  face->face, mappingOf(c));
    }
    if (place.isEmpty())
        return QString::fromUtf8(kNoFace);
    const QString path = FacesFilePath(c);
    if (!FaceFile::Record(QFile::encodeName(path).toStdString(), c->CurrentHairNumber(), place))
        return cannotWrite(path, file);
    return {};
}
