/*
 * Builds the shared instrument pieces from cairo paths and Canvas calls. The scale functions turn
 * values into angles through Dial::angle, so ticks, bands and labels given the same dial line up.
 * Later pieces paint over earlier ones, so a face goes down before its scale.
 */
#include "resources/artwork/parts.h"

#include <cmath>

namespace artwork {

void bevel_ring(const Canvas& c, double cx, double cy, double r_inner, double r_outer) {
  cairo_t* cr = c.cr();
  auto lit = [&](double r0, double r1, double bright, double dark) {
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r1 * 0.7, cy - r1 * 0.7, cx + r1 * 0.7, cy + r1 * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, bright, bright, bright + 0.02);
    cairo_pattern_add_color_stop_rgb(g, 1, dark, dark, dark + 0.01);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r1, 0, 2 * geometry::PI);
    // Runs against the outer arc so that, under the winding fill rule, the disc inside r0 stays
    // unfilled.
    cairo_arc_negative(cr, cx, cy, r0, 2 * geometry::PI, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  };
  const double w = r_outer - r_inner;
  lit(r_inner, r_outer, 0.50, 0.10);
  lit(r_inner + w * 0.25, r_outer - w * 0.25, 0.26, 0.20);
  // Bright and dark swap places here, so the inner fifth seems to slope towards the face.
  lit(r_inner, r_inner + w * 0.2, 0.06, 0.34);
}

void dial_face(const Canvas& c, double cx, double cy, double radius) {
  bevel_ring(c, cx, cy, radius - 12, radius);
  c.circle(cx, cy, radius - 12, FACE);
  // The glass: a faint sheen from the upper left, and the bezel's shadow
  // just inside it.
  cairo_t* cr = c.cr();
  cairo_pattern_t* sheen = cairo_pattern_create_linear(cx - radius, cy - radius, cx, cy);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.10);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius - 14, 0, 2 * geometry::PI);
  cairo_set_source(cr, sheen);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);
  c.ring(cx, cy, radius - 15, 6, {0.03, 0.03, 0.035});
}

void dial_ticks(const Canvas& c, const dials::Dial& d, double from, double to, double step, double r0, double r1, double width, Colour colour) {
  // The small addend keeps the last mark when division falls just short: 0.3 / 0.1 gives 2.999...,
  // which would floor to 2 instead of 3. Step must not be zero.
  const int n = static_cast<int>(std::floor((to - from) / step + 1e-9));
  for (int i = 0; i <= n; ++i) c.scale_tick(d.pivot.x, d.pivot.y, d.angle(from + i * step), r0, r1, width, colour);
}

void dial_arc(const Canvas& c, const dials::Dial& d, double from, double to, double r0, double r1, Colour colour) {
  double a0 = d.angle(from), a1 = d.angle(to);
  // On a dial whose angles fall as values rise, the ends arrive reversed; the band gets the
  // smaller angle first.
  if (a1 < a0) std::swap(a0, a1);
  c.scale_band(d.pivot.x, d.pivot.y, r0, r1, a0, a1, colour);
}

void dial_label(const Canvas& c, const dials::Dial& d, double value, const std::string& s, double radius, double size) {
  c.text_at(s, d.pivot.x, d.pivot.y, d.angle(value), radius, size, WHITE, true);
}

void knob(const Canvas& c, double cx, double cy, double radius) {
  for (int i = 0; i < 36; ++i) c.tick(cx, cy, i * 10.0, radius - 4, radius, 2.5, {0.30, 0.30, 0.32});
  // Covers the ticks' inner ends, leaving the outer 3 units as knurling.
  c.shaded_circle(cx, cy, radius - 3, KNOB_LIGHT, KNOB_DARK);
  c.ring(cx, cy, radius * 0.55, 1.5, {0.22, 0.22, 0.24});
}

}  // namespace artwork
