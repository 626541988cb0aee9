/*
 * Reads the gauge boxes of a configuration's first window and paints a panel around them. Painting
 * runs from back to front: sheet metal and its grain, gauge surrounds, placards, glare shield,
 * then screws and name plate. Later layers cover earlier ones, so the order of the calls matters.
 */
#include "resources/artwork/panel_background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>

#include "resources/artwork/canvas.h"
#include "resources/artwork/parts.h"

namespace artwork {

namespace {

// Names not listed here get a rectangular recess.
bool round_instrument(const std::string& g) {
  return g == "asi" || g == "alt" || g == "vsi" || g == "hsi" || g == "rpm" || g == "oil" || g == "volt" || g == "amp" ||
         g == "attitude" || g == "turn_coordinator";
}

// Deterministic paint grain: a small hash per pixel, no random source.
void grain(const Canvas& c) {
  cairo_surface_t* s = c.surface();
  // The pixels are changed behind cairo's back, so drawing is flushed before and the surface
  // marked dirty after.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Unsigned arithmetic wraps, so a given position gets the same grain on every run.
      uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
      h = (h ^ (h >> 13)) * 1274126177u;
      // The hash's top byte becomes a shift from -3 to 3: 200 leaves 4 and gives 1.
      const int d = static_cast<int>((h >> 24) % 7) - 3;
      unsigned char* p = data + y * stride + x * 4;
      // The three colour bytes move together, which changes brightness rather than tint.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::clamp(p[k] + d, 0, 255));
    }
  cairo_surface_mark_dirty(s);
}

// A round instrument's place: a soft shadow cast down and right, the
// panel's bezel ring with its inner edge in shadow, and a highlight where
// the light from the upper left catches its rim.
void round_bezel(const Canvas& c, const Cutout& k) {
  cairo_t* cr = c.cr();
  // Only the width sets the radius, so the box is taken to be square.
  const double cx = k.x + k.w / 2, cy = k.y + k.h / 2, r = k.w / 2;
  // Six faint discs, from radius r + 13 down to r + 5.5, pile up so that the shadow thins
  // outwards.
  for (int i = 6; i >= 1; --i) {
    c.colour({0.05, 0.05, 0.06}, 0.10);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 3, cy + 5, r + 4 + i * 1.5, 0, 2 * geometry::PI);
    cairo_fill(cr);
  }
  bevel_ring(c, cx, cy, r - 2, r + 5);
  c.ring(cx, cy, r - 1, 2, {0.04, 0.04, 0.05});
  c.colour({1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_new_path(cr);
  // Cairo's angles run clockwise on the screen, so 189 to 261 degrees is the upper left.
  cairo_arc(cr, cx, cy, r + 4, geometry::PI * 1.05, geometry::PI * 1.45);
  cairo_stroke(cr);
  for (double a : {-135.0, -45.0, 45.0, 135.0}) {
    const double rad = a * geometry::PI / 180.0;
    // On the diagonals this puts each screw about 0.8 (r + 2) from the centre along both axes, in
    // the corners the round dial leaves free.
    c.screw(cx + (r + 2) * 1.13 * std::cos(rad), cy + (r + 2) * 1.13 * std::sin(rad), 5);
  }
}

// A rectangular gauge's recess, lit from the top left.
void recess(const Canvas& c, const Cutout& k) {
  c.rect(k.x - 4, k.y - 4, k.w + 8, k.h + 8, {0.36, 0.37, 0.39});
  // This rectangle reaches the light one's right and bottom edges but starts 2 pixels inside its
  // top and left, so light remains on those two sides alone.
  c.rect(k.x - 2, k.y - 2, k.w + 6, k.h + 6, {0.09, 0.09, 0.10});
  c.rect(k.x, k.y, k.w, k.h, {0.14, 0.14, 0.15});
}

// A riveted placard in the panel's free places, its lines centred.
void placard(const Canvas& c, double x, double y, double w, double h, std::initializer_list<const char*> lines, double size) {
  c.rounded(x + 2, y + 3, w, h, 4, {0.10, 0.10, 0.11});
  c.rounded(x, y, w, h, 4, {0.80, 0.79, 0.74});
  c.rounded(x + 3, y + 3, w - 6, h - 6, 3, {0.86, 0.85, 0.80});
  for (double rx : {x + 8, x + w - 8}) c.circle(rx, y + h / 2, 2.5, {0.50, 0.50, 0.48});
  // Lines share the height less 6 pixels at each end: two lines in 52 pixels are 20 apart, centred
  // at 16 and 36.
  const double step = (h - 12) / static_cast<double>(lines.size());
  double ly = y + 6 + step / 2;
  for (const char* l : lines) {
    c.text(l, x + w / 2, ly, size, {0.1, 0.1, 0.1}, true);
    ly += step;
  }
}

// The glare shield over the top: its padded lip and the shadow it casts.
void glare_shield(const Canvas& c, int width) {
  cairo_t* cr = c.cr();
  // The shadow starts a pixel above the lip's lower edge, so the lip painted next leaves no gap.
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 14, 0, 30);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  cairo_rectangle(cr, 0, 14, width, 16);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_pattern_t* lip = cairo_pattern_create_linear(0, 0, 0, 15);
  cairo_pattern_add_color_stop_rgb(lip, 0, 0.06, 0.06, 0.07);
  cairo_pattern_add_color_stop_rgb(lip, 0.7, 0.16, 0.16, 0.17);
  cairo_pattern_add_color_stop_rgb(lip, 1, 0.08, 0.08, 0.09);
  cairo_rectangle(cr, 0, 0, width, 15);
  cairo_set_source(cr, lip);
  cairo_fill(cr);
  cairo_pattern_destroy(lip);
  c.rect(0, 10, width, 1.5, {0.26, 0.26, 0.28});
}

}  // namespace

std::optional<PanelWindow> first_window(const std::string& config) {
  std::ifstream in(config);
  if (!in) return std::nullopt;
  PanelWindow w;
  int windows = 0;
  for (std::string line; std::getline(in, line);) {
    // The titles section shares the prefix but is no window, so it must not raise the count.
    if (line.rfind("[Window", 0) == 0 && line.rfind("[Window Titles]", 0) != 0) ++windows;
    // Lines before the first window and from the second one on are passed over.
    if (windows != 1) continue;
    if (line.rfind("size_mm=", 0) == 0) std::sscanf(line.c_str() + 8, "%d,%d", &w.width, &w.height);
    const auto bang = line.find('!'), comma = line.find(',');
    // In "gauge00=module!asi,10,20,200,200" the name lies between the bang and the first comma,
    // and the box follows.
    if (line.rfind("gauge", 0) == 0 && bang != std::string::npos && comma != std::string::npos && comma > bang) {
      double x = 0, y = 0, gw = 0, gh = 0;
      // A gauge without all four numbers is left out.
      if (std::sscanf(line.c_str() + comma + 1, "%lf,%lf,%lf,%lf", &x, &y, &gw, &gh) == 4)
        w.cutouts.push_back({line.substr(bang + 1, comma - bang - 1), x, y, gw, gh});
    }
  }
  return w;
}

Image panel_background(int width, int height, const std::vector<Cutout>& cutouts, Layout* layout) {
  Canvas c(width, height);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.27, 0.28, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.19, 0.20, 0.22);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
  // Grain goes on before anything else is drawn, so it roughens the sheet metal and nothing above
  // it.
  grain(c);
  for (const auto& k : cutouts) {
    if (round_instrument(k.gauge))
      round_bezel(c, k);
    else
      recess(c, k);
  }
  // Placards where the panel has room: right of the selector, up to the
  // compass and under it.
  const Cutout* selector = nullptr;
  const Cutout* compass = nullptr;
  for (const auto& k : cutouts) {
    if (k.gauge == "panelswitch") selector = &k;
    if (k.gauge == "magnetic_compass") compass = &k;
  }
  // Placards are placed between these two gauges, so without either one there are none.
  if (selector != nullptr && compass != nullptr) {
    // Gaps of 14 and 12 pixels are kept: a selector ending at 110 and a compass at 400 leave 264,
    // so the lower pair are 128 wide with 8 between.
    const double x = selector->x + selector->w + 14, w = compass->x - 12 - x;
    if (w > 200) {
      placard(c, x, selector->y + 4, w, 52, {"MANEUVERING SPEED 97 KIAS", "NO ACROBATIC MANEUVERS"}, 13);
      placard(c, x, selector->y + 62, w * 0.5 - 4, 46, {"NORMAL CATEGORY", "DAY AND NIGHT VFR"}, 12);
      placard(c, x + w * 0.5 + 4, selector->y + 62, w * 0.5 - 4, 46, {"NO SMOKING", "FASTEN BELTS"}, 13);
    }
  }
  // Drawn after the gauges so that its lip and shadow fall over any that reach the top. The upper
  // screws follow it, as they lie within the shadow's rows.
  glare_shield(c, width);
  for (double x : {14.0, width - 14.0})
    for (double y : {26.0, height - 14.0}) c.screw(x, y, 6);
  c.rounded(width / 2.0 - 80, height - 40, 160, 28, 4, {0.80, 0.79, 0.74});
  c.text("ZEFFO  Z-1", width / 2.0, height - 26, 18, {0.1, 0.1, 0.1}, true);
  // Taken after the last text, so that the name plate is included.
  if (layout != nullptr) *layout = c.layout();
  return c.image();
}

}  // namespace artwork
