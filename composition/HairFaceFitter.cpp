#include "HairFaceFitter.h"

#include "BusyCursor.h"
#include "CompositionHost.h"
#include "FaceFile.h"
#include "FaceFit.h"
#include "FacePlaces.h"
#include "HairFiles.h"
#include "TF_FILHO.h"
#include "TImage.h"
#include "TImageView.h"
#include "TiltFit.h"
#include "TiltedFaceSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString HairFaceFitter::FitToFace(TF_FILHO *c)
{
    BusyCursor busy;
    // Searched turned back as well when the head is tilted; an upright
    // photo finds the same face as PhotoFace.
    const auto tilted = TiltedFaceSearch::Find(c->PhotoFile().toStdString(), c->Photo());
    const std::optional<FaceFound> face = tilted ? std::optional<FaceFound>(tilted->face) : std::nullopt;
    if (!face)
        return QString::fromUtf8(kNoFace);
    const Picture24 &master = c->HairMaster();
    if (master.isNull())
        return QString::fromUtf8(kNoFace);
    const FaceRect hairFace = HairFace(c);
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

QString HairFaceFitter::RecordPlacement(TF_FILHO *c, QString *file)
{
    const auto face = PhotoFace(c);
    if (!face)
        return QString::fromUtf8(kNoFace);
    const Picture24 &master = c->HairMaster();
    const QRect g = c->HairBounds();
    const FaceRect place = FaceFit::Recorded({g.x(), g.y(), g.width(), g.height()}, master.width(),
                                             master.height(), face->face, mappingOf(c));
    if (place.isEmpty())
        return QString::fromUtf8(kNoFace);
    const QString path = FacesFilePath(c);
    if (!FaceFile::Record(QFile::encodeName(path).toStdString(), c->CurrentHairNumber(), place))
        return cannotWrite(path, file);
    return {};
}
