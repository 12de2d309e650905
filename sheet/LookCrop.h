#pragma once

#include "CompositionModel.h"
#include "FaceDetector.h"

#include <optional>
#include <vector>

/**
 * The part of a photo a look of the sheet shows: the head and shoulders
 * around the face when one is known, else the whole photo. A crop around
 * the face has the box's shape, so it fills the box; the whole photo keeps
 * its own shape and is fitted inside.
 */
namespace LookCrop {
/** Crop width in face widths: the hair beside the face and the shoulders. */
constexpr double kFaceWidths = 3.0;
/** Where the face's centre sits, as a fraction of the crop's height from
 *  its top: room above for the hair, below for the neck and shoulders. */
constexpr double kFaceCentreHeight = 0.38;

/** `aspect` is the box's width over its height. The crop grows to hold
 *  the rectangles of `hold`, the hairs shown on this photo, so no hair is
 *  cut however tall or wide. The crop never leaves the photo: near an edge
 *  it slides inward, and on a photo too small for it it shrinks, keeping
 *  its shape, except that it always keeps the hairs' part of the photo
 *  whole (its shape then differs from the box's, and Fit fits it in). */
PhotoRect Around(int photoWidth, int photoHeight, const std::optional<FaceRect> &face, double aspect,
                 const std::vector<PhotoRect> &hold = {});

/** The largest size of `width` x `height`'s shape within `boxWidth` x
 *  `boxHeight`, in whole pixels (at least one). */
void Fit(double width, double height, int boxWidth, int boxHeight, int &outWidth, int &outHeight);
} // namespace LookCrop
