/*
 * Equality for BeardLayer compares pictures by their pixels, so a separately loaded copy of the
 * same image counts as equal.
 */
#include "BeardLayer.h"

namespace {
bool samePixels(const BeardLayer::PicturePtr &a, const BeardLayer::PicturePtr &b)
{
    // The same pointer, including both null, is equal without reading pixels; one null is unequal.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}
} // namespace

bool BeardLayer::operator==(const BeardLayer &o) const
{
    return collection == o.collection && number == o.number && file == o.file &&
           samePixels(master, o.master) && samePixels(picture, o.picture) && shade == o.shade &&
           left == o.left && top == o.top && width == o.width && height == o.height;
}
