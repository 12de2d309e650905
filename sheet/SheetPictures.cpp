/*
 * Renders each look for its sheet box. viewFor picks the photo crop around the face, grown to hold
 * the rectangles HairsOnPhoto reports, and works out the picture size and scale. Look and Before
 * then render the edited composition or the unedited photo through that same view, so both
 * pictures of one photo frame it identically.
 */
#include "SheetPictures.h"

#include "CompositionRenderer.h"
#include "HairWarp.h"
#include "LookCrop.h"

#include <algorithm>
#include <cmath>

namespace {
RenderView viewFor(const SheetLook &look, int boxWidth, int boxHeight, const std::vector<PhotoRect> &hold,
                   SheetPicture &out)
{
    out = {};
    const CompositionModel::PicturePtr &photo = look.model.CurrentPhoto();
    // No photo or an empty box gives a default view, and Look and Before render only when its
    // width is positive, so `out` stays cleared.
    if (!photo || photo->isNull() || boxWidth <= 0 || boxHeight <= 0)
        return {};
    out.crop =
        LookCrop::Around(photo->width(), photo->height(), look.face, double(boxWidth) / boxHeight, hold);
    int width = boxWidth, height = boxHeight;
    LookCrop::Fit(out.crop.width, out.crop.height, boxWidth, boxHeight, width, height);
    // Example: a 600x900 crop in a 300x300 box gives Fit 200x300 and a scale of 1/3; the smaller
    // of the two ratios absorbs Fit's rounding to whole pixels.
    out.scale = std::min(width / out.crop.width, height / out.crop.height);
    return {out.crop.left, out.crop.top, out.scale, width, height, false};
}
} // namespace

SheetPicture SheetPictures::Look(const SheetLook &look, int boxWidth, int boxHeight,
                                 const std::vector<PhotoRect> &hold)
{
    SheetPicture out;
    const RenderView view = viewFor(look, boxWidth, boxHeight, hold, out);
    if (view.width > 0)
        CompositionRenderer::Render(look.model, view, out.picture);
    return out;
}

SheetPicture SheetPictures::Before(const SheetLook &look, int boxWidth, int boxHeight,
                                   const std::vector<PhotoRect> &hold)
{
    SheetPicture out;
    const RenderView view = viewFor(look, boxWidth, boxHeight, hold, out);
    if (view.width > 0)
        out.picture = CompositionRenderer::RenderOriginal(look.model, view);
    return out;
}

int SheetPictures::Pixels(double millimetres, double dotsPerInch)
{
    // The tiny addend stops values that should land on a whole pixel from flooring one short, e.g.
    // 25.4 mm at 300 dpi gives 300.
    return std::max(0, int(std::floor(millimetres * dotsPerInch / 25.4 + 1e-6)));
}

std::vector<PhotoRect> SheetPictures::HairsOnPhoto(const std::vector<SheetLook> &looks, const SheetLook &look)
{
    std::vector<PhotoRect> hairs;
    const auto &photo = look.model.OriginalPhoto();
    for (const SheetLook &other : looks) {
        const auto &otherPhoto = other.model.OriginalPhoto();
        // Two looks share a photo when they hold the same picture, or the same file at the same
        // size.
        const bool samePhoto = photo && otherPhoto &&
                               (photo == otherPhoto || (other.model.PhotoFile() == look.model.PhotoFile() &&
                                                        photo->width() == otherPhoto->width() &&
                                                        photo->height() == otherPhoto->height()));
        // Where the hair reaches once turned and shaped, not only its
        // upright rectangle: a bent lock may stand out of it.
        if (samePhoto && other.model.HairVisible() && other.model.HairMaster() &&
            !other.model.Placement().isEmpty())
            hairs.push_back(HairWarp(other.model.Geometry()).Bounds(other.model.Placement()));
    }
    return hairs;
}
