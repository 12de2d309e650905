#pragma once

#include <cstdint>

/**
 * A picture handed to an encoder a line at a time from the top, so that a
 * picture made of parts (a photo with a drawing over some of its lines) is
 * written without first being put together whole.
 */
class PictureRows
{
public:
    virtual ~PictureRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /** Line y (0 = top): blue, green, red for each pixel. Valid until the
     *  next call; lines are asked for in order. */
    virtual const std::uint8_t *row(int y) = 0;
};
