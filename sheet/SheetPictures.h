#pragma once

#include "ConsultationSheet.h"
#include "Picture24.h"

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
SheetPicture Look(const SheetLook &look, int boxWidth, int boxHeight);
/** The photo of `look` as opened, without edits and hair, cropped as Look. */
SheetPicture Before(const SheetLook &look, int boxWidth, int boxHeight);
/** Device pixels for `millimetres` at `dotsPerInch`. */
int Pixels(double millimetres, double dotsPerInch);
} // namespace SheetPictures
