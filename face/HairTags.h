#pragma once

#include <string>
#include <string_view>
#include <vector>

/**
 * What a catalogue hair suits, read from its section of the category
 * folder's face file ("Rostos.ini"), beside its face place:
 *
 *     [3]
 *     Esquerda=…
 *     Formatos=oval,longo,coracao
 *     Comprimento=curto
 *     Volume=medio
 *
 * Every key may be left out: a hair without tags suits no shape in
 * particular. The shapes are keys of the salon's shape table
 * (FaceShapeTable), compared without regard to case and blanks.
 */
struct HairTags
{
    std::vector<std::string> shapes;
    std::string length; ///< "curto", "medio", "longo", as written
    std::string volume; ///< "baixo", "medio", "alto", as written

    bool Suits(std::string_view shape) const;
    bool operator==(const HairTags &) const = default;

    /** Hair `number`'s tags in the face file's text. */
    static HairTags Find(std::string_view faceFileText, int number);
    /** The lines that write `tags` into a section (empty when none). */
    static std::string Lines(const HairTags &tags, const std::string &eol = "\n");
};
