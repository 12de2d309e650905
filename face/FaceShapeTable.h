#pragma once

#include "FaceMeasures.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

/** One face shape of a salon's table: how it is told and what suits it. */
struct FaceShapeRule
{
    /** A closed range of a ratio; either end may be open. */
    struct Range
    {
        double min = -std::numeric_limits<double>::infinity();
        double max = std::numeric_limits<double>::infinity();
        bool Holds(double v) const { return v >= min && v <= max; }
        bool operator==(const Range &) const = default;
    };

    std::string key;    ///< the section's name: "oval", "redondo", …
    std::string name;   ///< as shown: "Oval", "Coração", …
    std::string advice; ///< what suits it, in a stylist's words
    Range length;       ///< length per width
    Range forehead;     ///< forehead per cheekbones
    Range jaw;          ///< jaw per cheekbones
    Range jawAngle;     ///< degrees
    bool operator==(const FaceShapeRule &) const = default;

    bool Holds(const FaceMeasures &m) const;
};

/**
 * The face shapes a salon tells apart, with their thresholds and advice:
 * the file "Visagismo.ini" of the salon folder, read with the language
 * file's rules, so a salon edits it with any text editor and follows its
 * own school. One section per shape, in the order they are tried; the first
 * whose ranges all hold is the face's shape, and the last section is the
 * shape of a face no other fits. Keys:
 *
 *     [redondo]
 *     Nome=Redondo
 *     Comprimento=..1,30
 *     AnguloMandibula=140..
 *     Conselho=Busque alongar: ...
 *
 * Comprimento is the length per width, Testa the forehead per cheekbones,
 * Mandibula the jaw per cheekbones, AnguloMandibula the jaw's angle in
 * degrees; a key left out holds for any face.
 * A range is "min..max" with either end left out; a point or a comma marks
 * the decimals.
 */
class FaceShapeTable
{
public:
    static constexpr const char *kFileName = "Visagismo.ini";

    /** The table in `text`; shapes with unreadable ranges are left out and
     *  named in `problems` (one line each). No usable shape gives the
     *  Portuguese defaults. */
    static FaceShapeTable Parse(std::string_view text, std::string *problems = nullptr);
    /** The table the program ships (the sample salon's file holds it). */
    static FaceShapeTable Defaults();
    /** The text of the default table, as shipped. */
    static std::string DefaultText();

    const std::vector<FaceShapeRule> &Rules() const { return m_rules; }
    /** The face's shape: the first rule that holds, else the last. */
    const FaceShapeRule &Classify(const FaceMeasures &m) const;
    /** The rule with this key (compared without regard to case), or null. */
    const FaceShapeRule *Find(std::string_view key) const;

private:
    std::vector<FaceShapeRule> m_rules;
};
