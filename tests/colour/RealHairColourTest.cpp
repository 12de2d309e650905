// Colour on hairs nobody tuned it to (RealHairPictures.h): the Mechas follow
// their strands.
#include "HairRecolour.h"
#include "ImageFile.h"
#include "RealHairPictures.h"
#include "StrandFlow.h"
#include "StrandFlowCache.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Maps each pixel to HairRecolour's lightness bin, taking the colour at (0, height - 1) as the
// background key and giving every pixel of that colour 256 instead. Colours are packed with red in
// bits 16-23, green in 8-15 and blue in 0-7.
std::vector<std::uint16_t> lightnessOf(const Picture24 &p)
{
    std::vector<std::uint16_t> l(std::size_t(p.width()) * p.height());
    const std::uint32_t key = p.pixel(0, p.height() - 1);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t c = p.pixel(x, y);
            l[std::size_t(y) * p.width() + x] =
                c == key ? 256
                         : std::uint16_t(
                               HairRecolour::LightnessBin(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)));
        }
    return l;
}

// Gaussian blur of a float field, edges clamped.
std::vector<float> blurred(const std::vector<float> &in, int w, int h, double sigma)
{
    // The radius is three sigmas rounded up, so sigma 2 gives r = 6 and 13 taps. Weights are
    // normalised to sum to one, then run along rows and then down columns, clamping indices at the
    // edges.
    const int r = int(std::ceil(3 * sigma));
    std::vector<float> k(std::size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[std::size_t(i + r)] = float(std::exp(-i * i / (2 * sigma * sigma)));
    for (float &v : k)
        v /= sum;
    std::vector<float> tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * in[std::size_t(y) * w + std::clamp(x + i, 0, w - 1)];
            tmp[std::size_t(y) * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * tmp[std::size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            out[std::size_t(y) * w + x] = s;
        }
    return out;
}

struct Follow
{
    double share = 0; // of the stripes' sides within 15° of the strands
    int measured = 0;
};

// The lit stripes' direction, read from their sides (where the highlight
// weight climbs), against the strands' known direction.
Follow follows(const realhair::Hair &hair, const std::vector<float> &weight)
{
    const int w = hair.picture.width(), h = hair.picture.height();
    // Smooths the weight, takes central differences and blurs their products (the structure
    // tensor), so each pixel holds its neighbourhood's dominant gradient orientation. The
    // outermost rows and columns stay zero.
    const std::vector<float> smooth = blurred(weight, w, h, 1.0);
    std::vector<float> jxx(weight.size()), jxy(weight.size()), jyy(weight.size());
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const float gx = 0.5f * (smooth[i + 1] - smooth[i - 1]),
                        gy = 0.5f * (smooth[i + w] - smooth[i - w]);
            jxx[i] = gx * gx;
            jxy[i] = gx * gy;
            jyy[i] = gy * gy;
        }
    jxx = blurred(jxx, w, h, 2.0);
    jxy = blurred(jxy, w, h, 2.0);
    jyy = blurred(jyy, w, h, 2.0);
    // Away from the hair's outline, where a stripe ends rather than runs.
    std::vector<unsigned char> deep = hair.inside;
    // Six erosions with the four-neighbour cross drop every hair pixel within a city-block
    // distance of six of the outline.
    for (int pass = 0; pass < 6; ++pass) {
        std::vector<unsigned char> next = deep;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                next[i] = deep[i] && deep[i - 1] && deep[i + 1] && deep[i - w] && deep[i + w];
            }
        deep = next;
    }
    int good = 0, all = 0;
    for (std::size_t i = 0; i < weight.size(); ++i) {
        // Weights between 0.2 and 0.8 lie on a stripe's sloping side, where the gradient has a
        // clear direction.
        if (!deep[i] || weight[i] < 0.2f || weight[i] > 0.8f)
            continue;
        const double a = jxx[i], b = jxy[i], c = jyy[i];
        const double energy = a + c, difference = std::sqrt((a - c) * (a - c) + 4 * b * b);
        // The gap between the tensor's eigenvalues over their sum measures how one-directional the
        // gradient is; below 0.5 no orientation dominates.
        if (energy < 1e-6 || difference / energy < 0.5)
            continue; // a stripe's end or a crossing: no side to read
        // The stripe runs across its weight's gradient.
        const double gradient = 0.5 * std::atan2(2 * b, a - c);
        // Turning the gradient angle by 90 degrees gives the stripe's direction. The absolute
        // cosine ignores which way along the strand it points, and cos 15° is about 0.966.
        const double sx = -std::sin(gradient), sy = std::cos(gradient);
        const double cosine = std::abs(sx * hair.dx[i] + sy * hair.dy[i]);
        ++all;
        good += cosine >= std::cos(15 * M_PI / 180);
    }
    return {all ? double(good) / all : 0, all};
}

} // namespace

TEST(MechasOnAnyHair, StripesFollowTheStrandsOfAPhotoAFlatWigAndADrawing)
{
    for (const realhair::Hair &hair : {realhair::photoHair(), realhair::flatHair(), realhair::drawnHair()}) {
        const int w = hair.picture.width(), h = hair.picture.height();
        // Width 6 and density 30 match highlightWidth and highlightDensity in the recipe saved
        // below.
        const StrandField::Grid g = StrandFlow::Highlights(lightnessOf(hair.picture), w, h, 6, 30);
        const Follow f = follows(hair, g.values);
        std::printf("%-8s stripes' sides within 15 deg of the strands: %.1f %% of %d\n", hair.name,
                    100 * f.share, f.measured);
        EXPECT_GT(f.measured, 2000) << hair.name;
        // When QUENDA_SHOW_DIR is set, the recoloured and original picture of each hair are saved
        // there as PNG files for viewing; the checks do not depend on it.
        if (const char *show = std::getenv("QUENDA_SHOW_DIR")) {
            ShadeRecipe r;
            r.shade = {5, "0", "Castanho Claro", 0x6F5640};
            r.highlights = true;
            r.highlightShade = {10, "1", "Louro Claríssimo Acinzentado", 0xD9D2BE};
            r.highlightWidth = 6;
            r.highlightDensity = 30;
            ImageFile::save(std::string(show) + "/mechas-" + hair.name + ".png",
                            HairRecolour::Apply(hair.picture, r));
            ImageFile::save(std::string(show) + "/hair-" + hair.name + ".png", hair.picture);
        }
        EXPECT_GE(f.share, 0.90) << hair.name;
    }
}
