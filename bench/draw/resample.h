// Pictures scaled: each pixel the average of the source pixels under it
// where the picture shrinks, the bilinear mix of the nearest four where it
// grows (the two agree at scale 1). Weights in 14-bit fixed point, one set
// per row and column, the same on every build.
#pragma once

#include "bench/draw/image.h"

namespace bench::draw {

struct Scaling {
  double sx = 1, sy = 1;            // output pixels per source pixel
  double phase_x = 0, phase_y = 0;  // the picture shifted right and down, in output pixels
};

// The size of `src` scaled: what the picture covers, rounded up.
int scaled_side(int side, double scale, double phase);

// The part `region` (in the scaled picture's pixels; empty: all of it) of
// `src` scaled, as a picture of the region's size with `margin` clear pixels
// around it. Beyond the source lies nothing: transparent for ARGB32 and A8;
// an RGB24 source is taken as reaching on with its edge pixels.
Surface resample(const Image& src, const Scaling& scaling, int margin = 0, Box region = {});

}  // namespace bench::draw
