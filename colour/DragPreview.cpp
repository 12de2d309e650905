/*
 * Recomputes, during a drag, only the part of the saved picture that a layout shows. The
 * view-sized copy is keyed by the source and drawn rectangles only, so Forget is needed when the
 * saved picture changes.
 */
#include "DragPreview.h"

#include <algorithm>

bool DragPreview::Worthwhile(const ViewLayout &layout)
{
    const ViewRect source = layout.sourceRect();
    const ViewRect drawn = layout.drawnRect();
    if (source.isEmpty() || drawn.isEmpty())
        return false;
    const long long picture = static_cast<long long>(layout.bitmapWidth()) * layout.bitmapHeight();
    // Example: a 4000 x 3000 picture drawn into 800 x 600 compares 480 000 with 12 000 000 and
    // returns true.
    return static_cast<long long>(drawn.width) * drawn.height < picture;
}

int DragPreview::ScaledDistance(int distance, int zoom)
{
    if (distance == 0)
        return 0;
    const long long magnitude = distance < 0 ? -static_cast<long long>(distance) : distance;
    // The distance is rounded to the nearest pixel: 3 at zoom 50 gives (150 + 50)/100 = 2, and at
    // zoom 10 gives 0, which is raised to 1. The sign is dropped.
    const long long scaled = (magnitude * std::max(zoom, 1) + 50) / 100;
    return static_cast<int>(std::clamp<long long>(scaled, 1, 1 << 16));
}

void DragPreview::Compute(const TRasterBMP &saved, const ViewLayout &layout,
                          const ColourRecompute::Settings &settings, Picture24 &out)
{
    const ViewRect source = layout.sourceRect();
    const ViewRect drawn = layout.drawnRect();
    if (!m_valid || !(source == m_sourceRect) || !(drawn == m_drawnRect)) {
        Picture24 copy;
        layout.renderDrawn(saved.Picture(), copy);
        m_source.AdoptPicture(std::move(copy));
        m_sourceRect = source;
        m_drawnRect = drawn;
        m_valid = true;
    }
    if (m_source.IsEmpty()) {
        out.reset(0, 0);
        return;
    }
    ColourRecompute::Settings onScreen = settings;
    onScreen.sharpen = ScaledDistance(settings.sharpen, layout.zoom());
    // out lends its buffer to m_work, so the result lands in out with no copy.
    m_work.SwapPicture(out);
    ColourRecompute::Apply(m_source, m_work, onScreen);
    m_work.SwapPicture(out);
}

void DragPreview::Forget()
{
    m_source = TRasterBMP();
    m_work = TRasterBMP();
    m_valid = false;
}
