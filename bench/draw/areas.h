// Mouse areas drawn over a gauge: each child area's box, filled lightly and
// outlined in the colour of its kind, with its number as a click takes it.
#pragma once

#include "bench/draw/image.h"
#include "bench/host/describe.h"
#include "bench/host/gauge.h"
#include "bench/sim/cockpit.h"

namespace bench::draw {

struct AreaColour {
  double r, g, b;
};
// Event area blue, handler green, repeating orange, drag magenta.
AreaColour area_colour(host::AreaKind kind);

// Over a gauge drawn in the rectangle (x, y, w, h) of the canvas's units.
void draw_areas(const Canvas& canvas, const host::Gauge& gauge, double x, double y, double w, double h);
// Over every gauge of a window drawn at (x, y).
void draw_window_areas(const Canvas& canvas, const sim::CockpitWindow& window, double x, double y);

}  // namespace bench::draw
