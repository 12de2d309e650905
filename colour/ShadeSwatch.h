#pragma once

#include "HairShade.h"
#include "Picture24.h"

/**
 * A small lock of hair in a shade, for the chart's cells: strands running
 * down with their own light and shade and a band of shine, so a cell reads
 * as hair of that shade and not as a flat patch of paint.
 */
class ShadeSwatch
{
public:
    static Picture24 Draw(const HairShade &shade, int width, int height);
};
