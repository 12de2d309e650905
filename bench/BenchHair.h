#pragma once

#include "Picture24.h"

/** A photograph-like background of gradients and noise, the same for the
 *  same size on every run. */
Picture24 BenchNoisyPhoto(int width, int height);

/** A hair-like picture: an irregular blob of strands on a white key. */
Picture24 BenchHair(int width, int height);
