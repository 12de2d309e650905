#include "BeardShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// u across the face (jaw points 2 and 14 at -1 and 1), v down it (the base
// of the nose at 0, the chin at 1).
using Shape = std::function<bool(double u, double v)>;

double sq(double a)
{
    return a * a;
}

bool mouth(double u, double v)
{
    return sq(u / 0.44) + sq((v - BeardShapes::kMouthShare) / 0.13) <= 1;
}

// Over the cheeks a beard stops on a line from the sideburn down to the
// moustache; under the nose it starts a little below its base.
double cheekLine(double u, double top, double sideburn)
{
    const double a = std::abs(u);
    return a <= 0.42 ? top : top + (sideburn - top) * (a - 0.42) / 0.58;
}

bool fullBeard(double u, double v)
{
    const bool inside = sq(u / 1.08) + sq(std::max(v, 0.0) / 1.32) <= 1;
    return inside && v >= cheekLine(u, 0.05, -0.45) && !mouth(u, v);
}

bool shortBeard(double u, double v)
{
    const bool inside = sq(u / 1.03) + sq(std::max(v, 0.0) / 1.10) <= 1;
    return inside && v >= cheekLine(u, 0.06, -0.25) && !mouth(u, v);
}

bool goatee(double u, double v)
{
    const bool ring = sq(u / 0.58) + sq((v - 0.33) / 0.29) <= 1;
    const bool chin = sq(u / 0.30) + sq((v - 0.78) / 0.38) <= 1;
    return (ring || chin) && v >= 0.05 && !mouth(u, v);
}

bool moustache(double u, double v)
{
    const double a = std::abs(u) / 0.52;
    return a <= 1 && v >= 0.05 + 0.08 * a * a && v <= 0.20 + 0.10 * a;
}

Shape shapeOf(const std::string &name)
{
    if (!BeardShapes::isBeard(name))
        return {};
    const std::string key = name.substr(std::string(BeardShapes::kPrefix).size());
    if (key == "cheia")
        return fullBeard;
    if (key == "curta")
        return shortBeard;
    if (key == "cavanhaque")
        return goatee;
    if (key == "bigode")
        return moustache;
    return {};
}

} // namespace

bool BeardShapes::draw(const std::string &name, double scale, HairMask &mask, Opening &opening)
{
    const Shape shape = shapeOf(name);
    if (!shape || !(scale > 0))
        return false;
    // The frame reaches past the jaw for the sideburns and below the chin
    // for a full beard's length; the mask is cut to what the shape covers.
    const double halfWidth = kJawWidth / 2 * scale, height = kNoseToChin * scale;
    const double uMost = 1.15, vLeast = -0.45, vMost = 1.35;
    const int w = int(std::ceil(2 * uMost * halfWidth)), h = int(std::ceil((vMost - vLeast) * height));
    const double cx = w / 2.0, top = -vLeast * height;
    HairMask full(w, h);
    int left = w, right = -1, first = h, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5 - cx) / halfWidth, v = (y + 0.5 - top) / height;
            if (!shape(u, v))
                continue;
            full.set(x, y, true);
            left = std::min(left, x);
            right = std::max(right, x);
            first = std::min(first, y);
            last = std::max(last, y);
        }
    if (right < left)
        return false;
    mask = HairMask(right - left + 1, last - first + 1);
    for (int y = first; y <= last; ++y)
        for (int x = left; x <= right; ++x)
            mask.set(x - left, y - first, full.at(x, y));
    opening = {cx - halfWidth - left, top - first, 2 * halfWidth, height};
    return true;
}
