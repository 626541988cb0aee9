// A turned bitmap (a needle) painted over a picture along the rows it
// covers: a box that holds a long thin needle turned is mostly untouched
// (at forty-five degrees four pixels in five). Bilinear, nothing beyond the
// bitmap's edges, only on the pixels the bitmap can reach.
#pragma once

#include "bench/draw/image.h"

#include <utility>
#include <vector>

namespace bench::draw {

// A box of pixels: [x0, x1) × [y0, y1).
struct SourceBox {
  int x0, y0, x1, y1;
};

// The runs of an alpha mask's rows that let anything through: row y's are
// runs[first[y]] up to runs[first[y + 1]], each [x0, x1) in mask pixels.
struct MaskRuns {
  std::vector<int> first;
  std::vector<std::pair<int, int>> runs;
};
// The runs of an A8 picture.
MaskRuns runs_of(const Image& a8);

// A map of the plane, (x, y) to (xx·x + xy·y + x0, yx·x + yy·y + y0). Each
// step is applied to points before the map so far.
struct Affine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
  static Affine translation(double x, double y);
  Affine& translate(double x, double y);
  Affine& scale(double x, double y);
  // Clockwise on the screen (y down) for a positive angle, in radians.
  Affine& rotate(double radians);
  // False, leaving it as it was, when it has no inverse.
  bool invert();
  void apply(double& x, double& y) const;
};

// An alpha mask at whole device pixels: what it covers is shown; nothing
// outside `box`, in the mask's own pixels (the whole mask when empty), nor
// outside `runs` when given.
struct TurnedMask {
  const Image* a8;
  int x, y;
  SourceBox box{};
  const MaskRuns* runs = nullptr;
};

// Paints `source` (ARGB32) with OVER through `to_device`, the map from its
// pixels to the canvas's pixels, within the canvas's clip and `mask` if one
// is given; of the source only `part`, if given, holds anything to draw. A
// source with `margin` transparent pixels readable beyond each of its edges
// (a padded picture) is read there without checks. Nothing is drawn for a
// map without an inverse.
void paint_turned(const Canvas& canvas, const Image& source, const Affine& to_device, const TurnedMask* mask = nullptr,
                  const SourceBox* part = nullptr, int margin = 0);

// Whether painting takes the eight-lane code where the processor has it
// (the default) or only the code every build has, the 32-bit Windows one
// included; both give the same pixels, which tests hold.
void use_eight_lanes(bool use);

}  // namespace bench::draw
