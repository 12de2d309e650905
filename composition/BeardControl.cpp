/*
 * Lays, refits and removes a look's single beard layer. Each change is built as a
 * CompositionOperation and handed to the Access apply callback, then Refresh re-reads the model
 * into the BeardView. Placement first tries the face landmarks together with the beard's place
 * from its folder's face file. Without a usable face it falls back to a spot derived from the hair
 * or the photo, with a status message saying why.
 */
#include "BeardControl.h"

#include "BeardFit.h"
#include "BeardView.h"
#include "FaceFile.h"
#include "FacePlaces.h"
#include "HairRecolour.h"
#include "ImageFile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

BeardControl::BeardControl(QWidget *clientArea, Access access) : m_access(std::move(access))
{
    m_view =
        new BeardView(clientArea, m_access.model, m_access.view,
                      // A drag is one step: the beard's place when the button is let go.
                      [this](const PhotoRect &at) { m_access.apply(CompositionOperation::BeardMove(at)); });
}

void BeardControl::Refresh()
{
    m_view->Refresh();
}

FaceRect BeardControl::PlaceOf(const std::string &file, int number, int width, int height)
{
    // The face places file is looked for in the same folder as the beard file.
    const std::string faces = (std::filesystem::path(file).parent_path() / FacePlaces::kFileName).string();
    std::string text;
    if (FaceFile::Read(faces, text))
        if (const std::optional<FaceRect> place = FacePlaces::Find(text, number))
            return *place;
    // Used when the file cannot be read or has no entry for this number.
    return BeardFit::DefaultPlace(width, height);
}

PhotoRect BeardControl::fitted(const BeardLayer &beard, QString &status) const
{
    const CompositionModel &m = m_access.model();
    const int w = beard.master->width(), h = beard.master->height();
    const std::optional<FaceLandmarks> face = m_access.landmarks ? m_access.landmarks() : std::nullopt;
    // Landmarks below kConfident are treated as no usable face.
    if (face && face->confidence >= FaceLandmarks::kConfident) {
        const PhotoRect at = BeardFit::Fit(PlaceOf(beard.file, beard.number, w, h), w, h, *face);
        if (!at.isEmpty())
            return at;
    }
    // Also reached when a confident face gives an empty fit; any face that is present reports
    // kUnsure.
    status = QString::fromUtf8(face ? kUnsure : kNoFace);
    const Picture24 *photo = m.CurrentPhoto().get();
    // The hair placement counts only while the hair is visible. With neither hair nor photo,
    // Beside returns the picture at its own size at the origin.
    return BeardFit::Beside(m.HairVisible() ? m.Placement() : PhotoRect{}, w, h, photo ? photo->width() : 0,
                            photo ? photo->height() : 0);
}

bool BeardControl::Lay(const QString &file, const std::string &collection, int number, QString &status)
{
    status.clear();
    Picture24 picture;
    std::uint32_t background = 0;
    // On failure nothing has been applied yet, so the model stays as it was.
    if (!ImageFile::loadGif(QFile::encodeName(file).toStdString(), picture, background) || picture.isNull()) {
        status = QString::fromUtf8(kCannotRead);
        return false;
    }
    BeardLayer beard;
    beard.collection = collection;
    beard.number = number;
    beard.file = QFile::encodeName(file).toStdString();
    beard.master = CompositionModel::Share(std::move(picture));
    // fitted may fill status even though the beard is still laid.
    const PhotoRect at = fitted(beard, status);
    beard.left = at.left;
    beard.top = at.top;
    beard.width = at.width;
    beard.height = at.height;
    // Coloured as the hair is, so the two match from the start.
    const ShadeRecipe &shade = m_access.model().Shade();
    // With no active shade, picture stays null and the master's own colours are drawn.
    if (shade.IsActive()) {
        beard.picture = CompositionModel::Share(HairRecolour::Apply(*beard.master, shade));
        beard.shade = shade;
    }
    m_access.apply(CompositionOperation::Beard(std::move(beard)));
    Refresh();
    return true;
}

QString BeardControl::Fit()
{
    const BeardLayer &beard = m_access.model().Beard();
    if (!beard.Present())
        return QString::fromUtf8(kNoBeard);
    const std::optional<FaceLandmarks> face = m_access.landmarks ? m_access.landmarks() : std::nullopt;
    if (!face)
        return QString::fromUtf8(kFitNoFace);
    if (face->confidence < FaceLandmarks::kConfident)
        return QString::fromUtf8(kFitUnsure);
    const int w = beard.master->width(), h = beard.master->height();
    // Same placement as Lay but with no fallback: any failure returns a message and applies
    // nothing.
    const PhotoRect at = BeardFit::Fit(PlaceOf(beard.file, beard.number, w, h), w, h, *face);
    if (at.isEmpty())
        return QString::fromUtf8(kFitNoFace);
    m_access.apply(CompositionOperation::BeardMove(at));
    Refresh();
    return {};
}

bool BeardControl::Remove()
{
    if (!m_access.model().Beard().Present())
        return false;
    // An empty layer has no master, so Present() is false for it.
    m_access.apply(CompositionOperation::Beard({}));
    Refresh();
    return true;
}
