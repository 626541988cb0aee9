#include "resources/artwork/panel_background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "resources/artwork/canvas.h"
#include "resources/artwork/parts.h"

namespace artwork {

namespace {

bool round_instrument(const std::string& g) {
  return g == "asi" || g == "alt" || g == "vsi" || g == "hsi" || g == "rpm" || g == "oil" || g == "volt" || g == "amp" ||
         g == "attitude" || g == "turn_coordinator";
}

// Deterministic paint grain: a small hash per pixel, no random source.
void grain(const Canvas& c) {
  cairo_surface_t* s = c.surface();
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
      h = (h ^ (h >> 13)) * 1274126177u;
      const int d = static_cast<int>((h >> 24) % 7) - 3;
      unsigned char* p = data + y * stride + x * 4;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::clamp(p[k] + d, 0, 255));
    }
  cairo_surface_mark_dirty(s);
}

}  // namespace

Image panel_background(int width, int height, const std::vector<Cutout>& cutouts) {
  Canvas c(width, height);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.27, 0.28, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.19, 0.20, 0.22);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
  grain(c);
  // The glare shield's edge along the top.
  c.rect(0, 0, width, 8, {0.10, 0.10, 0.11});
  c.rect(0, 8, width, 2, {0.36, 0.37, 0.39});
  for (const auto& k : cutouts) {
    if (round_instrument(k.gauge)) {
      const double cx = k.x + k.w / 2, cy = k.y + k.h / 2, r = k.w / 2;
      // A soft shadow to the lower right, then the bezel.
      c.circle(cx + 3, cy + 4, r + 4, {0.12, 0.12, 0.13});
      bevel_ring(c, cx, cy, r - 2, r + 4);
      c.circle(cx, cy, r - 2, {0.06, 0.06, 0.07});
      for (double a : {-135.0, -45.0, 45.0, 135.0}) {
        const double rad = a * 3.14159265358979323846 / 180.0;
        c.screw(cx + (r + 2) * 1.13 * std::cos(rad), cy + (r + 2) * 1.13 * std::sin(rad), 5);
      }
    } else {
      // A recess for the rectangular ones, lit from the top left.
      c.rect(k.x - 3, k.y - 3, k.w + 6, k.h + 6, {0.36, 0.37, 0.39});
      c.rect(k.x - 1, k.y - 1, k.w + 5, k.h + 5, {0.11, 0.11, 0.12});
      c.rect(k.x, k.y, k.w, k.h, {0.14, 0.14, 0.15});
    }
  }
  for (double x : {14.0, width - 14.0})
    for (double y : {20.0, height - 14.0}) c.screw(x, y, 6);
  c.rounded(width / 2.0 - 80, height - 40, 160, 28, 4, {0.80, 0.79, 0.74});
  c.text("ZEFFO  Z-1", width / 2.0, height - 26, 18, {0.1, 0.1, 0.1}, true);
  return c.image();
}

}  // namespace artwork
