#pragma once

#include "HairMask.h"

#include <string>

// The beard and moustache shapes of the sample salon, drawn from a few
// curves around a face rather than read from a picture: the catalogue's
// "Barbas" folder names them in place of a shape file. Each is drawn in a
// frame where the jaw points 2 and 14 lie kJawWidth apart and the base of
// the nose lies kNoseToChin above the chin, with the mouth's middle at
// kMouthShare of the way down, as the program lays a beard.
class BeardShapes
{
public:
    static constexpr const char *kPrefix = "barba-";
    static constexpr double kJawWidth = 200;
    // Nose base to chin per jaw width: 0.45 on Modelo.JPG, 0.50 on
    // Cliente 2, read from their points.
    static constexpr double kNoseToChin = 0.48 * kJawWidth;
    // The mouth's middle from the nose's base to the chin: 0.34 and 0.25
    // there; BeardFit lays the beard by the same share.
    static constexpr double kMouthShare = 0.30;

    // Jaw-to-jaw across, nose base to chin down, in the mask's pixels.
    struct Opening
    {
        double x = 0, y = 0, width = 0, height = 0;
    };

    static bool isBeard(const std::string &shape) { return shape.rfind(kPrefix, 0) == 0; }
    // The mask of shape `name` ("barba-cheia", "barba-curta",
    // "barba-cavanhaque", "barba-bigode") at `scale`; false for an unknown
    // name.
    static bool draw(const std::string &name, double scale, HairMask &mask, Opening &opening);
};
