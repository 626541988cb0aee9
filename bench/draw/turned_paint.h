// A turned bitmap (a needle) painted over an image surface along the rows
// it covers. Cairo paints it over the whole box that holds it turned, most
// of which a long thin needle leaves untouched: at forty-five degrees four
// pixels in five. This samples what cairo's filter samples there (bilinear,
// nothing beyond the bitmap's edges) on the pixels the bitmap can reach.
#pragma once

#include <cairo.h>

#include <utility>
#include <vector>

namespace bench::render {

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
// The runs of an A8 surface.
MaskRuns runs_of(cairo_surface_t* a8);

// An alpha mask at whole device pixels: what it covers is shown; nothing
// outside `box`, in the mask's own pixels (the whole mask when empty), nor
// outside `runs` when given.
struct TurnedMask {
  cairo_surface_t* a8;
  int x, y;
  SourceBox box{};
  const MaskRuns* runs = nullptr;
};

// Paints `source` (an ARGB32 image surface) with OVER through `to_device`,
// the map from its pixels to `cr`'s device pixels, within `cr`'s clip and
// `mask` if one is given; of the source only `part`, if given, holds
// anything to draw. False, having drawn nothing, where this cannot draw as
// cairo would: a map that shrinks the bitmap (cairo filters it more widely
// then), a target that is no plain 32-bit image, a clip that is not
// whole-pixel boxes, another operator, a group; the caller then draws with
// cairo. A source with `margin` transparent pixels readable beyond each of
// its edges (a padded surface) is read there without checks.
bool paint_turned(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& to_device,
                  const TurnedMask* mask = nullptr, const SourceBox* part = nullptr, int margin = 0);

}  // namespace bench::render
