/*
 * Keeps a hair layer as two vectors in step: the strokes, and one fill (or null) per stroke. It
 * also composes those fills over photo pixels. Every change (AddStroke, AddStrokeUnfilled,
 * UndoStroke, Clear, Replay) keeps both vectors the same length, since Region, ApplyTo and Bounds
 * index both with the same i. A fill is made by fill, which reads the photo through Region and so
 * sees the fills already in m_patches. Because strokes are added in order, and Replay clears
 * first, each fill sees only the strokes before it.
 */
#include "ClientHairLayer.h"

#include <algorithm>
#include <cstring>

namespace {

// Lays `patch` over `target`, which shows the photo's pixels of `box`;
// with `hair`, only where it covers.
void lay(const InpaintPatch &patch, Picture24 &target, const PixelRect &box, const HairCover *hair = nullptr)
{
    // The overlap of the patch's box and the target's box, in photo pixels; when they do not meet,
    // one range is empty and nothing is copied.
    const int x0 = std::max(patch.box.left, box.left);
    const int x1 = std::min(patch.box.left + patch.box.width, box.left + box.width);
    const int y0 = std::max(patch.box.top, box.top);
    const int y1 = std::min(patch.box.top + patch.box.height, box.top + box.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t *src = patch.pixels.scanLine(y - patch.box.top);
        // The cover holds one byte per patch pixel, row by row at the patch's width, and like the
        // pixels it is indexed from patch.box.
        const std::uint8_t *cover =
            patch.cover.data() + std::size_t(y - patch.box.top) * std::size_t(patch.box.width);
        std::uint8_t *dst = target.scanLine(y - box.top);
        for (int x = x0; x < x1; ++x)
            if (cover[x - patch.box.left] && (!hair || hair->Covers(x, y)))
                std::memcpy(dst + 3 * (x - box.left), src + 3 * (x - patch.box.left), 3);
    }
}

} // namespace

ClientHairLayer::PatchPtr ClientHairLayer::fill(const Picture24 &photo, const BrushStroke &stroke,
                                                PhotoInpaint::Method method) const
{
    // A box with no area, such as one from a stroke off the photo, gives no fill.
    const PixelRect box = PhotoInpaint::Neighbourhood(stroke, photo.width(), photo.height());
    if (box.width <= 0 || box.height <= 0)
        return nullptr;
    InpaintPatch patch;
    const PhotoInpaint::Border border =
        stroke.keepHairOut ? PhotoInpaint::Border::HairKeptOut : PhotoInpaint::Border::AsItIs;
    // Region is called without a hair, so the fills of strokes shown only under the hair are left
    // out of what this fill starts from.
    if (!PhotoInpaint::Fill(Region(photo, box), box, stroke, patch, method, border))
        return nullptr;
    return std::make_shared<const InpaintPatch>(std::move(patch));
}

bool ClientHairLayer::AddStroke(const Picture24 &photo, BrushStroke stroke, PhotoInpaint::Method method)
{
    // Only a neighbourhood without width refuses the stroke; one with width whose fill fails is
    // still added, with a null patch.
    if (photo.isNull() || PhotoInpaint::Neighbourhood(stroke, photo.width(), photo.height()).width <= 0)
        return false;
    // The fill is made before the stroke is pushed, so Region inside fill sees only the earlier
    // strokes' fills.
    PatchPtr patch = fill(photo, stroke, method);
    m_strokes.push_back(std::move(stroke));
    m_patches.push_back(std::move(patch));
    return true;
}

void ClientHairLayer::AddStrokeUnfilled(BrushStroke stroke)
{
    m_strokes.push_back(std::move(stroke));
    // The null keeps m_patches index-aligned with m_strokes until Replay fills it.
    m_patches.push_back(nullptr);
}

bool ClientHairLayer::UndoStroke()
{
    if (m_strokes.empty())
        return false;
    m_strokes.pop_back();
    m_patches.pop_back();
    return true;
}

void ClientHairLayer::Clear()
{
    m_strokes.clear();
    m_patches.clear();
}

void ClientHairLayer::Replay(const Picture24 &photo)
{
    // Clearing first matters: fill reads m_patches through Region, so each stroke is filled over
    // the fills rebuilt before it, never over old ones. A null photo leaves every stroke with a
    // null fill.
    m_patches.clear();
    for (const BrushStroke &stroke : m_strokes)
        m_patches.push_back(photo.isNull() ? nullptr : fill(photo, stroke, PhotoInpaint::kDefaultMethod));
}

void ClientHairLayer::KeepUnderHair()
{
    // Only the flag changes; existing fills are kept and not made again.
    for (BrushStroke &s : m_strokes)
        s.underHairOnly = true;
}

bool ClientHairLayer::HasUnderHair() const
{
    return std::any_of(m_strokes.begin(), m_strokes.end(),
                       [](const BrushStroke &s) { return s.underHairOnly; });
}

Picture24 ClientHairLayer::Region(const Picture24 &photo, const PixelRect &box, const HairCover &hair) const
{
    Picture24 out(box.width, box.height);
    if (out.isNull())
        return out;
    for (int y = 0; y < box.height; ++y) {
        const int sy = box.top + y;
        if (sy < 0 || sy >= photo.height())
            continue;
        // Columns are clipped to the photo, and rows outside it are skipped. Example: box.left -5,
        // width 20 and photo width 10 give x0 0 and x1 10, copied into out's columns 5 to 14.
        const int x0 = std::max(0, box.left), x1 = std::min(photo.width(), box.left + box.width);
        if (x0 < x1)
            std::memcpy(out.scanLine(y) + 3 * (x0 - box.left), photo.scanLine(sy) + 3 * x0,
                        std::size_t(x1 - x0) * 3);
    }
    // Fills go down in stroke order, so a later stroke's pixels win where fills overlap.
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        const PatchPtr &p = m_patches[i];
        if (!p)
            continue;
        if (!m_strokes[i].underHairOnly)
            lay(*p, out, box);
        else if (!hair.covered.empty())
            lay(*p, out, box, &hair);
    }
    return out;
}

void ClientHairLayer::ApplyTo(Picture24 &photo) const
{
    const PixelRect whole{0, 0, photo.width(), photo.height()};
    for (std::size_t i = 0; i < m_patches.size(); ++i)
        if (m_patches[i] && !m_strokes[i].underHairOnly)
            lay(*m_patches[i], photo, whole);
}

PixelRect ClientHairLayer::Bounds(bool underHairOnly) const
{
    // `any` marks that a first box has set the bounds. Example: boxes {0,0,4,4} and {10,2,3,3}
    // give {0,0,13,5}.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        const PatchPtr &p = m_patches[i];
        // Null fills cover nothing; with underHairOnly, strokes shown everywhere are left out too.
        if (!p || (underHairOnly && !m_strokes[i].underHairOnly))
            continue;
        const PixelRect &b = p->box;
        x0 = any ? std::min(x0, b.left) : b.left;
        y0 = any ? std::min(y0, b.top) : b.top;
        x1 = any ? std::max(x1, b.left + b.width) : b.left + b.width;
        y1 = any ? std::max(y1, b.top + b.height) : b.top + b.height;
        any = true;
    }
    return any ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}
