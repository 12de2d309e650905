#pragma once

#include "ConsultationSheet.h"
#include "Picture24.h"

#include <vector>

/** A look drawn for its box: the picture and the part of the photo it shows. */
struct SheetPicture
{
    Picture24 picture;
    PhotoRect crop; ///< photo pixels shown, edge to edge of the picture
    /** Picture pixels per photo pixel. */
    double scale = 0;
};

/**
 * Draws the sheet's pictures from the compositions' models at the
 * resolution of the page they go to: each look through the renderer, the
 * "Antes" photo as it was opened. Nothing is taken from a window, so a
 * print has the photo's detail and no canvas around it.
 */
namespace SheetPictures {
/** The look for a box of `boxWidth` x `boxHeight` device pixels: its head
 *  and shoulders when the face is known (filling the box), else the whole
 *  photo fitted inside. */
SheetPicture Look(const SheetLook &look, int boxWidth, int boxHeight,
                  const std::vector<PhotoRect> &hold = {});
/** The photo of `look` as opened, without edits and hair, cropped as Look. */
SheetPicture Before(const SheetLook &look, int boxWidth, int boxHeight,
                    const std::vector<PhotoRect> &hold = {});
/** The shown hairs of the looks on `look`'s photo: every look of one photo
 *  then gets one crop, so the looks compare head for head, and no hair is
 *  cut more than the crop's growth allows. */
std::vector<PhotoRect> HairsOnPhoto(const std::vector<SheetLook> &looks, const SheetLook &look);
/** Device pixels for `millimetres` at `dotsPerInch`. */
int Pixels(double millimetres, double dotsPerInch);
} // namespace SheetPictures
