/*
 * Builds a composition at the photo's full size, one row at a time, for writing to a file.
 * Changed() unites the bounds of everything the renderer may draw over the photo: the client's
 * filled hair, her own hair hidden or recoloured, the hair placed plain or turned, and the beard.
 * It then widens that by a pixel and clips it to the photo. The constructor renders only that
 * rectangle. row() hands out photo lines above and below it and drawn lines inside it; when the
 * rectangle is narrower than the photo, it splices each line in one reused buffer, which stays
 * valid until the next call.
 */
#include "CompositionExport.h"

#include "CompositionRenderer.h"
#include "ShapedHairDrawer.h"

#include <algorithm>
#include <cstring>

namespace {

// An empty side (width or height zero or less) is skipped, so starting from a default PixelRect
// works. Example: {0,0,10,10} with {5,5,10,10} gives right 15 and bottom 15, so {0,0,15,15}.
PixelRect united(const PixelRect &a, const PixelRect &b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

PixelRect CompositionExport::Changed(const CompositionModel &model)
{
    const auto &photo = model.CurrentPhoto();
    if (!photo || photo->isNull())
        return {};
    PixelRect changed;
    if (!model.ClientHair().IsEmpty())
        changed = model.ClientHair().Bounds();
    // Her own hair hidden or recoloured reaches past the new hair.
    if (model.HidesOwnHair())
        if (const auto hiding = model.OwnHair().Hiding(photo); hiding && !hiding->IsEmpty())
            changed = united(changed, hiding->box);
    if (model.OwnShade().IsActive())
        if (const auto recoloured = model.OwnHair().Recoloured(photo, model.OwnShade());
            recoloured && !recoloured->IsEmpty())
            changed = united(changed, recoloured->box);
    if (model.HairVisible() && !model.Placement().isEmpty() && model.HairPicture() &&
        !model.HairPicture()->isNull()) {
        if (model.Geometry().isIdentity()) {
            const TargetRect r =
                CompositionRenderer::HairRect(model.Placement(), CompositionRenderer::WholePhoto(model));
            changed = united(changed, PixelRect{r.left, r.top, r.width, r.height});
        } else {
            changed =
                united(changed, ShapedHairDrawer::Bounds(ShapedHairDrawer::Frame(model.Placement(), 0, 0, 1),
                                                         model.Geometry()));
        }
    }
    if (model.Beard().Shown()) {
        const TargetRect r =
            CompositionRenderer::HairRect(model.BeardPlacement(), CompositionRenderer::WholePhoto(model));
        changed = united(changed, PixelRect{r.left, r.top, r.width, r.height});
    }
    if (changed.width <= 0 || changed.height <= 0)
        return {};
    // A pixel more on each side costs nothing and spares the file a
    // rounding of the outline at the rectangle's edge.
    const long left = std::max(0L, long(changed.left) - 1), top = std::max(0L, long(changed.top) - 1);
    // Clipped to the photo after the widening. Example: photo 100 wide, changed left 95 and width
    // 10: left 94, right min(100, 106) = 100, width 6.
    const long right = std::min(long(photo->width()), long(changed.left) + changed.width + 1);
    const long bottom = std::min(long(photo->height()), long(changed.top) + changed.height + 1);
    // A rectangle lying wholly off the photo, as with a hair dragged past its edge, clips to
    // nothing and draws nothing.
    if (right <= left || bottom <= top)
        return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

CompositionExport::CompositionExport(const CompositionModel &model)
    : m_photo(model.CurrentPhoto()), m_changed(Changed(model))
{
    // With nothing changed, m_drawn and m_line stay empty and every row() call falls to the photo,
    // since no line is inside a rectangle of height zero.
    if (m_changed.width <= 0)
        return;
    RenderView part{double(m_changed.left), double(m_changed.top), 1, m_changed.width, m_changed.height};
    m_drawn = CompositionRenderer::Render(model, part);
    // A rectangle as wide as the photo hands out its drawn lines directly; a narrower one needs a
    // line of three bytes per pixel to splice into.
    if (m_changed.width < width())
        m_line.resize(std::size_t(3) * width());
}

int CompositionExport::width() const
{
    return m_photo ? m_photo->width() : 0;
}

int CompositionExport::height() const
{
    return m_photo ? m_photo->height() : 0;
}

const std::uint8_t *CompositionExport::row(int y)
{
    const int inside = y - m_changed.top;
    if (inside < 0 || inside >= m_changed.height)
        return m_photo->scanLine(y);
    if (m_line.empty())
        return m_drawn.scanLine(inside);
    // The photo only where the drawing does not cover the line.
    const std::uint8_t *photo = m_photo->scanLine(y);
    // Byte counts at three per pixel. Example: photo 100 wide, rectangle left 10 and width 20: 30
    // bytes of photo, then 60 drawn, then the last 210 of the 300 from the photo.
    const std::size_t left = std::size_t(3) * m_changed.left, drawn = std::size_t(3) * m_changed.width;
    std::memcpy(m_line.data(), photo, left);
    std::memcpy(m_line.data() + left, m_drawn.scanLine(inside), drawn);
    std::memcpy(m_line.data() + left + drawn, photo + left + drawn, m_line.size() - left - drawn);
    return m_line.data();
}
