#pragma once

#include "Picture24.h"

/**
 * A photograph-like picture for the codec benchmarks: gradients, noise, a
 * face-sized disc with a hard edge and a few sharp blocks, the same for the
 * same size on every run.
 */
Picture24 BenchPhotograph(int width, int height);
