#pragma once

#include "Picture24.h"
#include "ShadeRecipe.h"

#include <memory>
#include <string>

/** A beard or moustache of the catalogue laid on a look, beside the hair:
 *  its picture at its own resolution (the key colour its bottom-left
 *  pixel, as a hair's), its colours and where it lies on the photo. A look
 *  holds one at most; an empty layer (no master) is no beard. */
struct BeardLayer
{
    using PicturePtr = std::shared_ptr<const Picture24>;

    std::string collection; ///< catalogue folder, "Quenda5" or "Quenda42"
    int number = 0;         ///< beard number in its folder
    std::string file;       ///< the beard file as it was read
    PicturePtr master;
    /** The master recoloured from the shade chart; null in its own colours. */
    PicturePtr picture;
    ShadeRecipe shade;
    /** In photo pixels, fractions kept, like the hair's placement. */
    double left = 0, top = 0, width = 0, height = 0;

    bool Present() const { return master != nullptr && !master->isNull(); }
    /** Drawn when present and given a place. */
    bool Shown() const { return Present() && width > 0 && height > 0; }
    const PicturePtr &Picture() const { return picture ? picture : master; }
    /** Same beard, pictures compared by their pixels. */
    bool operator==(const BeardLayer &other) const;
};
