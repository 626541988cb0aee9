#include "resources/artwork/parts.h"

#include <cmath>

namespace artwork {

void dial_face(const Canvas& c, double cx, double cy, double radius) {
  c.shaded_circle(cx, cy, radius, {0.36, 0.36, 0.38}, {0.12, 0.12, 0.13});
  c.circle(cx, cy, radius - 9, FACE);
  c.ring(cx, cy, radius - 9, 1.5, {0.22, 0.22, 0.23});
}

void dial_ticks(const Canvas& c, const dials::Dial& d, double from, double to, double step, double r0, double r1, double width, Colour colour) {
  const int n = static_cast<int>(std::floor((to - from) / step + 1e-9));
  for (int i = 0; i <= n; ++i) c.scale_tick(d.pivot.x, d.pivot.y, d.angle(from + i * step), r0, r1, width, colour);
}

void dial_arc(const Canvas& c, const dials::Dial& d, double from, double to, double r0, double r1, Colour colour) {
  double a0 = d.angle(from), a1 = d.angle(to);
  if (a1 < a0) std::swap(a0, a1);
  c.scale_band(d.pivot.x, d.pivot.y, r0, r1, a0, a1, colour);
}

void dial_label(const Canvas& c, const dials::Dial& d, double value, const std::string& s, double radius, double size) {
  c.text_at(s, d.pivot.x, d.pivot.y, d.angle(value), radius, size, WHITE, true);
}

void knob(const Canvas& c, double cx, double cy, double radius) {
  for (int i = 0; i < 36; ++i) c.tick(cx, cy, i * 10.0, radius - 4, radius, 2.5, {0.30, 0.30, 0.32});
  c.shaded_circle(cx, cy, radius - 3, KNOB_LIGHT, KNOB_DARK);
  c.ring(cx, cy, radius * 0.55, 1.5, {0.22, 0.22, 0.24});
}

}  // namespace artwork
