// A picture at whole pixels painted over an image surface along the runs of
// its rows that show anything: opaque runs copied, the rest blended as
// cairo's OVER blends them. Most pictures drawn over a gauge's needles
// (bezels, caps, mask frames) show nothing over most of their box.
#pragma once

#include <cairo.h>

#include <vector>

namespace bench::render {

// The runs of an ARGB32 surface's rows that are not fully transparent: row
// y's are runs[first[y]] up to runs[first[y + 1]].
struct PictureRuns {
  struct Run {
    int x0, x1;   // [x0, x1) in the picture's pixels
    bool opaque;  // every pixel fully opaque
  };
  std::vector<int> first;
  std::vector<Run> runs;
};
PictureRuns picture_runs(cairo_surface_t* argb32);

// Paints `picture` (ARGB32, its runs `runs`) with its top-left corner at
// device pixel (x, y), within `cr`'s clip. False, having drawn nothing,
// where this cannot draw as cairo would: a target that is no plain 32-bit
// image, a drawing not in device pixels, a clip that is not whole-pixel
// boxes, another operator, a group; the caller then draws with cairo.
bool paint_runs(cairo_t* cr, cairo_surface_t* picture, const PictureRuns& runs, int x, int y);

}  // namespace bench::render
