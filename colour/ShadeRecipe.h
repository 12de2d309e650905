#pragma once

#include "FaceLight.h"
#include "HairShade.h"

#include <string>

/**
 * How the hair is coloured from the shade chart, kept apart from the
 * picture it gives so it can be applied again to another hair. With no
 * shade and no light matching it does nothing.
 */
struct ShadeRecipe
{
    HairShade shade;     ///< the whole hair, or the roots with Degradê
    int intensity = 100; ///< 0 .. 100 %: how far from the hair's own colour
    int shine = 50;      ///< 0 .. 100: contrast of the highlights, 50 as the hair

    bool highlights = false; ///< "Mechas"
    HairShade highlightShade;
    int highlightWidth = 8;    ///< strand width, hair pixels
    int highlightDensity = 30; ///< share of the hair, %

    bool ombre = false; ///< "Degradê", from `shade` at the roots
    HairShade ombreEnd;
    int ombreHeight = 55;   ///< where the blend is centred, % of the hair from its top
    int ombreSoftness = 30; ///< how tall the blend is, % of the hair

    bool matchLight = false; ///< "Igualar à Luz da Foto"
    FaceLight light;

    static constexpr int kMinWidth = 2;
    static constexpr int kMaxWidth = 40;

    /** Anything to apply. */
    bool IsActive() const { return !shade.IsNone() || (matchLight && light.measured); }
    /** The shade as a look's caption: "7.1 Louro Médio Acinzentado", with
     *  Degradê "6.0 Louro Escuro > 9.3 Louro Claríssimo Dourado", with
     *  Mechas " + mechas 10.1 ..." after it; empty without a shade. */
    std::string Caption() const
    {
        if (shade.IsNone())
            return {};
        std::string text = shade.Caption();
        if (ombre && !ombreEnd.IsNone())
            text += " > " + ombreEnd.Caption();
        if (highlights && !highlightShade.IsNone())
            text += " + mechas " + highlightShade.Caption();
        return text;
    }

    bool operator==(const ShadeRecipe &) const = default;
};
