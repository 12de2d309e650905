#include "OwnHairMarking.h"

#include "OwnHairJson.h"

#include <algorithm>

namespace {

// Whether the brush touched the photo anywhere along the stroke.
bool touches(const BrushStroke &stroke, int width, int height)
{
    return std::any_of(stroke.points.begin(), stroke.points.end(), [&](const StrokePoint &p) {
        return p.x > -stroke.radius && p.y > -stroke.radius && p.x < width + stroke.radius &&
               p.y < height + stroke.radius;
    });
}

} // namespace

std::optional<CompositionOperation> OwnHairMarking::Stroke(const CompositionModel &model, Mode mode,
                                                           const BrushStroke &stroke)
{
    if (mode == Mode::Off)
        return std::nullopt;
    OwnHairLook own = model.OwnHair();
    // What the look's file could not read back is not made.
    if (own.Corrections().size() >= OwnHairJson::kMaxCorrections ||
        stroke.points.size() > OwnHairJson::kMaxPoints ||
        !touches(stroke, own.PhotoWidth(), own.PhotoHeight()))
        return std::nullopt;
    HairCorrection correction;
    correction.stroke = stroke;
    // The fill beside a stroke means nothing here: the stroke only says
    // where her hair is.
    correction.stroke.keepHairOut = false;
    correction.stroke.underHairOnly = false;
    correction.add = mode == Mode::Mark;
    if (!own.AddCorrection(correction))
        return std::nullopt;
    return CompositionOperation::OwnHairCorrections(own.Corrections());
}

std::optional<CompositionOperation> OwnHairMarking::TakeBack(const CompositionModel &model)
{
    std::vector<HairCorrection> corrections = model.OwnHair().Corrections();
    if (corrections.empty())
        return std::nullopt;
    corrections.pop_back();
    return CompositionOperation::OwnHairCorrections(std::move(corrections));
}
