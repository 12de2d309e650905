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

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const auto face = PhotoFace(c);
    if (!face)
        return QString::fromUtf8(kNoFace);
    const Picture24 &master = c->HairMaster();
    if (master.isNull())
        return QString::fromUtf8(kNoFace);
    const FaceRect hairFace = HairFace(c);
    const OverlayBounds b = FaceFit::Fit(hairFace, master.width(), master.height(), face->face, mappingOf(c));
    c->SetHairBounds(QRect(b.left, b.top, b.width, b.height));
    // The same fit on the photo's own pixels: the model keeps that, so the
    // export does not depend on the zoom the fit was made at.
    const OverlayBounds onPhoto =
        FaceFit::Fit(hairFace, master.width(), master.height(), face->face, ViewMapping{});
    c->SetHairPlacement(
        {double(onPhoto.left), double(onPhoto.top), double(onPhoto.width), double(onPhoto.height)});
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
