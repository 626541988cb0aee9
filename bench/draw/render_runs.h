// A picture at whole pixels painted over another along the runs of its
// rows that show anything: opaque runs copied, the rest blended (OVER). Most pictures drawn over a gauge's needles
// (bezels, caps, mask frames) show nothing over most of their box.
#pragma once

#include "bench/draw/image.h"

#include <vector>

namespace bench::draw {

// The runs of an ARGB32 picture's rows that are not fully transparent: row
// y's are runs[first[y]] up to runs[first[y + 1]].
struct PictureRuns {
  struct Run {
    int x0, x1;   // [x0, x1) in the picture's pixels
    bool opaque;  // every pixel fully opaque
  };
  std::vector<int> first;
  std::vector<Run> runs;
};
PictureRuns picture_runs(const Image& argb32);

// Paints `picture` (ARGB32, its runs `runs`) with its top-left corner at
// pixel (x, y) of the canvas, within its clip.
void paint_runs(const Canvas& canvas, const Image& picture, const PictureRuns& runs, int x, int y);

}  // namespace bench::draw
