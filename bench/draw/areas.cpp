#include "bench/draw/areas.h"

#include <algorithm>
#include <string>

#include "bench/draw/render.h"

namespace bench::render {

namespace {

constexpr double FILL_ALPHA = 0.2;
constexpr double LINE_WIDTH = 1.5;
// Labels stay readable on a small gauge and grow a little on a large one.
constexpr double LABEL_MIN = 11, LABEL_MAX = 24, LABEL_PER_SIDE = 1.0 / 30;

}  // namespace

AreaColour area_colour(AreaKind kind) {
  switch (kind) {
    case AreaKind::event: return {0.15, 0.45, 1.0};
    case AreaKind::handler: return {0.1, 0.8, 0.25};
    case AreaKind::repeating: return {1.0, 0.55, 0.05};
    case AreaKind::drag: return {0.9, 0.15, 0.85};
    case AreaKind::none: break;
  }
  return {0.6, 0.6, 0.6};
}

void draw_areas(cairo_t* cr, const Gauge& gauge, double x, double y, double w, double h) {
  const Size placed = gauge.placed_size();
  if (placed.w <= 0 || placed.h <= 0) return;
  const double sx = w / placed.w, sy = h / placed.h;
  const auto& areas = gauge.areas();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Boxes first, then every label over all of them: in com one area covers
  // the others.
  for (const Area& a : areas) {
    const AreaColour c = area_colour(area_kind(a));
    const double bx = x + a.box.x * sx, by = y + a.box.y * sy, bw = a.box.w * sx, bh = a.box.h * sy;
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, FILL_ALPHA);
    cairo_fill(cr);
    cairo_rectangle(cr, bx + LINE_WIDTH / 2, by + LINE_WIDTH / 2, std::max(0.0, bw - LINE_WIDTH),
                    std::max(0.0, bh - LINE_WIDTH));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.95);
    cairo_set_line_width(cr, LINE_WIDTH);
    cairo_stroke(cr);
  }
  const double label = std::clamp(std::min(w, h) * LABEL_PER_SIDE, LABEL_MIN, LABEL_MAX);
  cairo_set_font_face(cr, font_face(default_fonts().text));
  cairo_set_font_size(cr, label);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const Area& a = areas[i];
    const AreaColour c = area_colour(area_kind(a));
    const std::string number = std::to_string(i + 1);
    cairo_text_extents_t te;
    cairo_text_extents(cr, number.c_str(), &te);
    const double lw = te.x_advance + 4, lh = label + 3;
    const double lx = x + a.box.x * sx + 1, ly = y + a.box.y * sy + 1;
    cairo_rectangle(cr, lx, ly, lw, lh);
    cairo_set_source_rgb(cr, c.r * 0.55, c.g * 0.55, c.b * 0.55);
    cairo_fill(cr);
    cairo_move_to(cr, lx + 2 - te.x_bearing, ly + label);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, number.c_str());
  }
  cairo_restore(cr);
}

void draw_window_areas(cairo_t* cr, const CockpitWindow& window, double x, double y) {
  for (const auto& g : window.gauges) draw_areas(cr, *g.gauge, x + g.x, y + g.y, g.w, g.h);
}

}  // namespace bench::render
