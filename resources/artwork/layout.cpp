/*
 * Tests points against turned boxes, strokes and ring sectors. A label is tested by turning the
 * point back into the box's own frame; overlaps walk a grid over the first label and ask those
 * point tests, stopping at the first hit.
 */
#include "resources/artwork/layout.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

constexpr double PI = 3.14159265358979323846;

// Each point of the label's box on a half-pixel grid, in picture pixels.
template <class F>
bool any_point(const Label& l, F&& f) {
  const double a = l.deg * PI / 180.0, c = std::cos(a), s = std::sin(a);
  // Steps grow with the box to bound the work: a half-width of 60 gives steps of 1.5 and 81
  // columns. The tiny tolerance keeps rounding from dropping the far edge.
  for (double u = -l.half_w; u <= l.half_w + 1e-9; u += std::max(0.5, l.half_w / 40))
    for (double v = -l.half_h; v <= l.half_h + 1e-9; v += std::max(0.5, l.half_h / 20))
      if (f(l.cx + u * c - v * s, l.cy + u * s + v * c)) return true;
  return false;
}

}  // namespace

bool covers(const Label& l, double x, double y, double margin) {
  const double a = -l.deg * PI / 180.0, dx = x - l.cx, dy = y - l.cy;
  const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
  return std::abs(u) <= l.half_w + margin && std::abs(v) <= l.half_h + margin;
}

bool covers(const Mark& m, double x, double y, double margin) {
  if (m.band) {
    const double r = std::hypot(x - m.x0, y - m.y0);
    if (r < m.r0 - margin || r > m.r1 + margin) return false;
    double d = std::atan2(y - m.y0, x - m.x0) * 180.0 / PI;
    double lo = m.deg0, hi = m.deg1;
    if (hi < lo) std::swap(lo, hi);
    // The margin becomes an angle at this radius, and at the centre any angle passes. The point's
    // angle is then shifted by whole turns: for a sector from 200 to 260, -120 becomes 240 and
    // lies inside.
    const double slack = r > 0 ? margin / r * 180.0 / PI : 360.0;
    while (d < lo - slack) d += 360.0;
    while (d > hi + slack) d -= 360.0;
    return d >= lo - slack && d <= hi + slack;
  }
  const double vx = m.x1 - m.x0, vy = m.y1 - m.y0, len2 = vx * vx + vy * vy;
  // Clamping to the ends gives the stroke round caps; a stroke of no length is a dot.
  const double t = len2 > 0 ? std::clamp(((x - m.x0) * vx + (y - m.y0) * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (m.x0 + t * vx), y - (m.y0 + t * vy)) <= m.width / 2 + margin;
}

double distance(const Label& l, double x, double y) {
  const double a = -l.deg * PI / 180.0, dx = x - l.cx, dy = y - l.cy;
  const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
  // Each axis counts only its excess: 3 past the side and 4 past the top is 5 away.
  return std::hypot(std::max(0.0, std::abs(u) - l.half_w), std::max(0.0, std::abs(v) - l.half_h));
}

bool overlap(const Label& a, const Label& b, double margin) {
  return any_point(a, [&](double x, double y) { return covers(b, x, y, margin); });
}

bool overlap(const Label& a, const Mark& m, double margin) {
  return any_point(a, [&](double x, double y) { return covers(m, x, y, margin); });
}

}  // namespace artwork
