#pragma once

// The sample portraits with hand-labelled points, and the copies the face
// tests read: turned, mirrored, shrunk on their canvas, darkened, enlarged
// to 24 megapixels. Each copy carries its labels moved with it.

#include "Picture24.h"

#include <string>

namespace PortraitCopies {

struct Point
{
    double x = 0, y = 0;
};

/** Points measured by hand on the photographs, in pixel coordinates (the
 *  middle of pixel (i, j) is (i, j)); never taken from a detector. */
struct Labels
{
    Point leftEye;  ///< middle of the eye opening on the picture's left
    Point rightEye; ///< the other
    Point chin;     ///< lowest point of the chin's outline
    double EyeDistance() const;
};

struct Portrait
{
    std::string name;
    Picture24 photo;
    Labels labels;
    /** The head's height (crown to chin) per photo height. */
    double headShare = 0;
};

/** Modelo.JPG (glasses, 512 × 600) and Cliente 2 (512 × 512). */
Portrait Hopper();
Portrait Collins();

/** A picture and its labels taken through a map of the plane (source pixel
 *  coordinates to copy pixel coordinates), bilinear, the border repeated. */
struct Affine
{
    double a = 1, b = 0, c = 0; // x' = a x + b y + c
    double d = 0, e = 1, f = 0; // y' = d x + e y + f
    Point Apply(const Point &p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    Affine Inverse() const;
};
/** Outside the source the border is repeated, or with `backdrop` (0xRRGGBB)
 *  a plain backdrop is shown, as behind a photo laid on a larger canvas. */
Portrait Warped(const Portrait &p, int width, int height, const Affine &map, const std::string &name,
                int backdrop = -1);

/** Turned clockwise on the screen by `degrees` about the middle, same canvas. */
Portrait Turned(const Portrait &p, double degrees);
/** Left to right; the eyes swap sides. */
Portrait Mirrored(const Portrait &p);
/** Shrunk about the middle so the head is `share` of the height, on a
 *  canvas of the same size. */
Portrait Shrunk(const Portrait &p, double share);
/** Every channel at `factor` (0.6 is 40 % darker). */
Portrait Darkened(const Portrait &p, double factor);
/** Enlarged to width × height. */
Portrait Enlarged(const Portrait &p, int width, int height);

} // namespace PortraitCopies
