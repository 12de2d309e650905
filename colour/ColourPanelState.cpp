/*
 * Holds the colour panel's slider positions and text hints, a working picture and a saved copy
 * captured from the target. Capture stores both together with a stamp of where the pixels came
 * from. Recompute rebuilds the working picture from the saved copy and the current settings, while
 * RecomputeView renders only the visible part through the drag preview. Capture and Forget both
 * drop the preview's cache, which was made from the old saved copy.
 */
#include "ColourPanelState.h"

#include "HairKeyGuard.h"

#include <algorithm>
#include <cstring>

ColourPanelState::Range ColourPanelState::RangeOf(Slider slider)
{
    switch (slider) {
    case Red:
    case Green:
    case Blue:
        return {-255, 255, 0};
    case Contrast:
    case Lightness:
        return {-150, 150, 0};
    // Saturation's neutral 255 is the middle of 0..510, while Sharpen's neutral 0 is its lowest
    // value.
    case Saturation:
        return {0, 510, 255};
    case Sharpen:
        return {0, 10, 0};
    case SliderCount:
        // SliderCount, or any value outside the enum, gets the empty range 0..0.
        break;
    }
    return {0, 0, 0};
}

ColourTargetKind ColourPanelState::ChooseTarget(bool lassoActive, bool hairVisible)
{
    if (lassoActive)
        return ColourTargetKind::Selection;
    return hairVisible ? ColourTargetKind::Hair : ColourTargetKind::Photograph;
}

ColourPanelState::ColourPanelState()
{
    ResetPositions();
    for (int s = 0; s < SliderCount; ++s)
        m_hints[s] = std::to_string(RangeOf(Slider(s)).neutral);
}

void ColourPanelState::SetPosition(Slider slider, int position)
{
    const Range r = RangeOf(slider);
    m_positions[slider] = std::clamp(position, r.minimum, r.maximum);
}

void ColourPanelState::ResetPositions()
{
    for (int s = 0; s < SliderCount; ++s)
        m_positions[s] = RangeOf(Slider(s)).neutral;
}

void ColourPanelState::Undo()
{
    ResetPositions();
    for (int s = 0; s < SliderCount; ++s)
        m_hints[s] = s == Saturation ? "255" : "0";
}

void ColourPanelState::SetPicked(int red, int green, int blue)
{
    // Each offset is clamped to -255..255, so picked values of 0..255 pass unchanged.
    SetPosition(Red, red);
    SetPosition(Green, green);
    SetPosition(Blue, blue);
}

ColourRecompute::Settings ColourPanelState::Settings() const
{
    ColourRecompute::Settings s;
    s.red = m_positions[Red];
    s.green = m_positions[Green];
    s.blue = m_positions[Blue];
    s.lightness = m_positions[Lightness];
    s.contrast = m_positions[Contrast];
    s.saturation = m_positions[Saturation];
    s.sharpen = m_positions[Sharpen];
    return s;
}

void ColourPanelState::Capture(const Picture24 &pixels, ColourTargetStamp stamp)
{
    m_work.LoadFromBitmapHandle(pixels);
    // Each capture replaces the previous saved copy.
    m_saved = TRasterBMP();
    m_saved.SetDimensions(m_work.Width(), m_work.Height());
    // The copy uses m_work's byte count, so it relies on equal dimensions giving m_saved the same
    // number of bytes; an empty capture copies nothing.
    if (m_saved.ByteCount() > 0)
        std::memcpy(m_saved.Bits(), m_work.Bits(), static_cast<std::size_t>(m_work.ByteCount()));
    m_stamp = std::move(stamp);
    m_captured = true;
    m_preview.Forget();
}

void ColourPanelState::Forget()
{
    m_work = TRasterBMP();
    m_saved = TRasterBMP();
    m_stamp = ColourTargetStamp();
    m_captured = false;
    m_preview.Forget();
}

void ColourPanelState::updateHints()
{
    const ColourRecompute::Settings s = Settings();
    // The three colour hints change together: moving only red to 40 sets them to "40", "0", "0". A
    // slider moved back to neutral keeps its last hint.
    if (s.red != 0 || s.green != 0 || s.blue != 0)
        for (Slider c : {Red, Green, Blue})
            m_hints[c] = std::to_string(m_positions[c]);
    for (Slider e : {Lightness, Contrast, Saturation, Sharpen})
        if (m_positions[e] != RangeOf(e).neutral)
            m_hints[e] = std::to_string(m_positions[e]);
}

void ColourPanelState::Recompute()
{
    updateHints();
    // The work picture is always rebuilt from m_saved, so repeated calls do not pile effects on
    // each other.
    ColourRecompute::Apply(m_saved, m_work, Settings());
    if (m_stamp.kind == ColourTargetKind::Hair) {
        // Swapped out and back, so the guard sees the result without a copy.
        Picture24 result;
        m_work.SwapPicture(result);
        HairKeyGuard::KeepHairVisible(m_saved.Picture(), result);
        m_work.SwapPicture(result);
    }
}

void ColourPanelState::RecomputeView(const ViewLayout &layout, Picture24 &out)
{
    updateHints();
    m_preview.Compute(m_saved, layout, Settings(), out);
}
