/*
 * Paints a gauge's mouse areas over its picture as tinted, outlined boxes with numbered labels.
 * The areas come in the gauge's placed size and are scaled to the rectangle the gauge was drawn
 * in, with painting clipped to that rectangle. For a whole window the same is done gauge by gauge,
 * each at its own offset.
 */
#include "bench/draw/areas.h"

#include <algorithm>
#include <string>

#include "bench/draw/render.h"

namespace bench::draw {

namespace {

constexpr double FILL_ALPHA = 0.2;
constexpr double LINE_WIDTH = 1.5;
// Labels stay readable on a small gauge and grow a little on a large one.
constexpr double LABEL_MIN = 11, LABEL_MAX = 24, LABEL_PER_SIDE = 1.0 / 30;

}  // namespace

AreaColour area_colour(host::AreaKind kind) {
  switch (kind) {
    case host::AreaKind::event: return {0.15, 0.45, 1.0};
    case host::AreaKind::handler: return {0.1, 0.8, 0.25};
    case host::AreaKind::repeating: return {1.0, 0.55, 0.05};
    case host::AreaKind::drag: return {0.9, 0.15, 0.85};
    case host::AreaKind::none: break;
  }
  return {0.6, 0.6, 0.6};
}

void draw_areas(const Canvas& canvas, const host::Gauge& gauge, double x, double y, double w, double h) {
  const host::Size placed = gauge.placed_size();
  // Keeps the divisions below from dividing by zero for a gauge without a size.
  if (placed.w <= 0 || placed.h <= 0) return;
  // A gauge placed 200 wide and drawn 400 wide gives sx = 2, so a box at x = 10 starts 20 from the
  // left edge.
  const double sx = w / placed.w, sy = h / placed.h;
  const auto& areas = gauge.areas();
  const Canvas c = canvas.clipped(x, y, w, h);
  if (c.clip.empty()) return;
  // Boxes first, then every label over all of them: in com one area covers
  // the others.
  for (const host::Area& a : areas) {
    const AreaColour k = area_colour(host::area_kind(a));
    const double bx = x + a.box.x * sx, by = y + a.box.y * sy, bw = a.box.w * sx, bh = a.box.h * sy;
    fill(c, {bx, by, bw, bh}, colour(k.r, k.g, k.b, FILL_ALPHA));
    // The outline inside the box's edge.
    fill(c, {bx, by, bw, bh}, colour(k.r, k.g, k.b, 0.95),
         {bx + LINE_WIDTH, by + LINE_WIDTH, std::max(0.0, bw - 2 * LINE_WIDTH), std::max(0.0, bh - 2 * LINE_WIDTH)});
  }
  // The shorter side sets the size: 600 gives 20, while 300 gives 10, which is raised to 11.
  const double label = std::clamp(std::min(w, h) * LABEL_PER_SIDE, LABEL_MIN, LABEL_MAX);
  const Font& f = font(default_fonts().text);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const host::Area& a = areas[i];
    const AreaColour k = area_colour(host::area_kind(a));
    const std::string number = std::to_string(i + 1);
    const double lw = f.advance(number, label) + 4, lh = label + 3;
    const double lx = x + a.box.x * sx + 1, ly = y + a.box.y * sy + 1;
    // A darkened shade of the area's colour keeps the white number readable and still shows the
    // kind.
    fill(c, {lx, ly, lw, lh}, colour(k.r * 0.55, k.g * 0.55, k.b * 0.55));
    // The font is given pixels, not canvas units, so position and size go through the canvas's map
    // here.
    f.draw(c, c.px(lx + 2), c.py(ly + label), label * c.sx, label * c.sy, number,
           [](std::size_t) { return colour(1, 1, 1); });
  }
}

void draw_window_areas(const Canvas& canvas, const sim::CockpitWindow& window, double x, double y) {
  for (const auto& g : window.gauges) draw_areas(canvas, *g.gauge, x + g.x, y + g.y, g.w, g.h);
}

}  // namespace bench::draw
