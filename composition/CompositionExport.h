#pragma once

#include "CompositionModel.h"
#include "PictureRows.h"

#include <vector>

/**
 * A composition at its photo's own size, as a file is written from it.
 * Only the rectangle the drawing changes (the hair, turned or not, and the
 * filled client's hair) is drawn, through the renderer like any view; the
 * other lines are handed out straight from the shared photo. A 24 MP export
 * then neither copies nor allocates the photo's 72 MB.
 *
 * Whatever the renderer draws over the photo must lie within Changed(),
 * else it would be missing from the file: the tests compare every line
 * with the whole drawing.
 */
class CompositionExport final : public PictureRows
{
public:
    explicit CompositionExport(const CompositionModel &model);

    /** The part of the photo the drawing may change, in photo pixels
     *  (empty when it changes nothing). */
    static PixelRect Changed(const CompositionModel &model);

    int width() const override;
    int height() const override;
    const std::uint8_t *row(int y) override;

private:
    CompositionModel::PicturePtr m_photo;
    PixelRect m_changed;
    Picture24 m_drawn; // the changed rectangle as drawn
    std::vector<std::uint8_t> m_line;
};
