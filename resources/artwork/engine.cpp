// Tachometer, oil gauges and service window, engine controls, ignition key.
#include <cmath>
#include <string>

#include "resources/artwork/parts.h"

namespace artwork {

namespace {

constexpr Colour CHROME_LIGHT{0.90, 0.90, 0.92};
constexpr Colour CHROME_DARK{0.38, 0.38, 0.40};
constexpr Colour DIPSTICK_YELLOW{0.98, 0.82, 0.10};
constexpr Colour STICK{0.72, 0.72, 0.74};
constexpr Colour OIL_WET{0.58, 0.38, 0.06};

// Tachometer ----------------------------------------------------------------

void rpm_dial(const Canvas& c) {
  const auto& d = dials::rpm;
  dial_face(c, d.pivot.x, d.pivot.y, 252);
  dial_arc(c, d, 2100, 2700, 206, 216, GREEN);
  dial_ticks(c, d, 0, 3500, 100, 224, 238, 2.5, WHITE);
  dial_ticks(c, d, 0, 3500, 500, 206, 238, 5.5, WHITE);
  c.tick(d.pivot.x, d.pivot.y, d.angle(2700), 200, 240, 6, RED);
  for (int v = 0; v <= 3500; v += 500) dial_label(c, d, v, std::to_string(v / 100), 180, 32);
  c.text("RPM", 256, 170, 28, WHITE, true);
  c.text("x100", 256, 202, 16, DIM);
  // The engine-hour counter behind the six drums at y 299, x 131 to 377.
  c.rounded(124, 292, 260, 62, 5, {0.32, 0.32, 0.34});
  c.rect(128, 296, 252, 54, {14 / 255.0, 14 / 255.0, 16 / 255.0});
  c.text("HOURS", 256, 372, 14, DIM, true);
}

// Figures 0, 9, 8 ... 1, 0 from the top, each where the drum's window shows
// it: drum value -d shows digit d, -10 the upper 0.
void digit_strip(const Canvas& c, Colour ground, Colour figure) {
  c.fill_all(ground);
  for (int i = 0; i <= 10; ++i) {
    const double value = -10.0 + i;
    const double y = dials::strip_position(value, dials::drum_y, 623, 48);
    c.text(std::to_string((10 - i) % 10), 20.5, y, 36, figure, true);
  }
}

// Oil pressure and temperature ---------------------------------------------

void oil_dial(const Canvas& c) {
  const auto& p = dials::oil_pressure;
  const auto& t = dials::oil_temperature;
  dial_face(c, 256, 256, 252);
  dial_arc(c, p, 60, 90, 172, 182, GREEN);
  dial_ticks(c, p, 0, 100, 10, 160, 176, 2.5, WHITE);
  dial_ticks(c, p, 0, 100, 20, 150, 176, 5, WHITE);
  c.tick(p.pivot.x, p.pivot.y, p.angle(100), 150, 186, 6, RED);
  for (int v = 0; v <= 100; v += 20) dial_label(c, p, v, std::to_string(v), 200, 22);
  dial_arc(c, t, 100, 245, 172, 182, GREEN);
  dial_ticks(c, t, 60, 280, 20, 160, 176, 2.5, WHITE);
  dial_ticks(c, t, 100, 250, 50, 150, 176, 5, WHITE);
  c.tick(t.pivot.x, t.pivot.y, t.angle(245), 150, 186, 6, RED);
  for (int v : {60, 100, 150, 200, 250}) dial_label(c, t, v, std::to_string(v), 200, 22);
  c.text("OIL PRESS", 256, 128, 18, WHITE, true);
  c.text("PSI", 256, 152, 14, DIM);
  c.text("OIL TEMP", 256, 384, 18, WHITE, true);
  c.text("\xC2\xB0" "F", 256, 360, 14, DIM);
}

void oil_cover(const Canvas& c) {
  c.rounded(58, 246, 396, 20, 8, {0.20, 0.20, 0.21});
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 198, 0, 314);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.42, 0.44);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.14, 0.15);
  cairo_new_path(c.cr());
  cairo_rectangle(c.cr(), 222, 198, 68, 116);
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  c.text("OIL", 256, 256, 16, WHITE, true);
}

// Oil service window --------------------------------------------------------

// The pulled dipstick lies from its handle across the bay, its end under the
// dipstick icon at (372, 367).
constexpr double STICK_X0 = 228, STICK_Y0 = 96, STICK_X1 = 470, STICK_Y1 = 462;
constexpr double ICON_X = 372, ICON_Y = 367;

void stick(const Canvas& c, double dx, double dy, int wet) {
  const double x0 = STICK_X0 - dx, y0 = STICK_Y0 - dy, x1 = STICK_X1 - dx, y1 = STICK_Y1 - dy;
  const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  c.colour(STICK);
  cairo_set_line_width(c.cr(), 8);
  cairo_move_to(c.cr(), x0, y0);
  cairo_line_to(c.cr(), x1, y1);
  cairo_stroke(c.cr());
  if (wet > 0) {
    const double w = wet * 11.0;
    c.colour(OIL_WET);
    cairo_set_line_width(c.cr(), 10);
    cairo_move_to(c.cr(), x1, y1);
    cairo_line_to(c.cr(), x1 - ux * w, y1 - uy * w);
    cairo_stroke(c.cr());
    c.colour({0.85, 0.62, 0.20});
    cairo_set_line_width(c.cr(), 2);
    cairo_move_to(c.cr(), x1 - 2 * uy, y1 + 2 * ux);
    cairo_line_to(c.cr(), x1 - ux * w - 2 * uy, y1 - uy * w + 2 * ux);
    cairo_stroke(c.cr());
  }
  // Notches for ADD and FULL.
  for (double mark : {33.0, 110.0}) {
    const double mx = x1 - ux * mark, my = y1 - uy * mark;
    c.line(mx - uy * 8, my + ux * 8, mx + uy * 8, my - ux * 8, 2, {0.25, 0.25, 0.27});
  }
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
}

void button(const Canvas& c, double x, double y, double w, double h, const char* label) {
  c.rounded(x, y, w, h, 5, {0.85, 0.85, 0.83});
  c.rounded(x + 2, y + 2, w - 4, h - 4, 4, {0.70, 0.70, 0.68});
  c.text(label, x + w / 2, y + h / 2, 15, {0.08, 0.08, 0.08}, true);
}

void oil_bottle(const Canvas& c) {
  c.rounded(36, 430, 90, 142, 12, {0.92, 0.86, 0.30});
  c.rect(64, 404, 34, 30, {0.92, 0.86, 0.30});
  c.rounded(60, 390, 42, 16, 4, {0.80, 0.12, 0.10});
  c.rounded(44, 470, 74, 70, 4, {0.12, 0.22, 0.55});
  c.text("AERO", 81, 490, 15, WHITE, true);
  c.text("OIL", 81, 512, 17, WHITE, true);
  c.text("1 QT", 81, 530, 11, WHITE);
}

void oil_bay(const Canvas& c, bool pulled) {
  c.fill_all({0.24, 0.25, 0.27});
  c.rect(0, 0, 800, 34, {0.12, 0.20, 0.42});
  c.text_left("ENGINE OIL", 14, 17, 18, WHITE, true);
  c.rect(768, 6, 24, 22, {0.55, 0.12, 0.10});
  c.text("x", 780, 16, 16, WHITE, true);
  // The bay.
  c.rect(150, 44, 640, 498, {0.13, 0.13, 0.14});
  c.rect(330, 230, 400, 240, {0.40, 0.40, 0.42});
  for (int i = 0; i < 4; ++i) {
    const double x = 350 + i * 95;
    c.rect(x, 180, 70, 60, {0.48, 0.48, 0.50});
    for (int f = 0; f < 6; ++f) c.rect(x - 6, 184 + f * 9, 82, 4, {0.56, 0.56, 0.58});
  }
  c.rounded(560, 300, 150, 90, 40, {0.20, 0.28, 0.50});
  c.text("AIR FILTER", 635, 345, 13, WHITE, true);
  c.rect(330, 470, 400, 30, {0.30, 0.30, 0.32});
  // The dipstick tube down into the sump.
  c.line(280, 124, 300, 234, 16, {0.56, 0.56, 0.58});
  c.circle(280, 124, 11, {0.56, 0.56, 0.58});
  if (pulled) {
    c.circle(280, 124, 6, {0.05, 0.05, 0.05});
    stick(c, 0, 0, 0);
    c.ring(202, 83, 22, 11, DIPSTICK_YELLOW);
    c.line(218, 96, 232, 102, 8, DIPSTICK_YELLOW);
  } else {
    c.line(280, 106, 280, 122, 7, DIPSTICK_YELLOW);
    c.ring(280, 89, 16, 9, DIPSTICK_YELLOW);
  }
  // Instructions.
  const char* lines[] = {"Dipstick:", "click its yellow", "handle to pull it", "out or push it in.", "", "Bottle:", "click it to fill", "the sump.", "",
                         "OK keeps the", "new level,", "CANCEL leaves", "it as it was."};
  double y = 62;
  for (const char* l : lines) {
    c.text_left(l, 12, y, 13, WHITE, l[0] != 0 && l[std::char_traits<char>::length(l) - 1] == ':');
    y += 22;
  }
  oil_bottle(c);
  button(c, 533, 553, 103, 29, "CANCEL");
  button(c, 641, 553, 103, 29, "OK");
}

// Engine controls -----------------------------------------------------------

void label_plate(const Canvas& c, double cx, double y, const char* label) {
  c.rounded(cx - 62, y - 14, 124, 28, 4, {0.14, 0.14, 0.15});
  c.text(label, cx, y, 15, WHITE, true);
}

void push_pull(const Canvas& c, const char* label, bool pulled, bool t_handle) {
  const double cx = c.width() / 2.0, cy = 110;
  label_plate(c, cx, 232, label);
  c.shaded_circle(cx, cy, 40, {0.55, 0.55, 0.57}, {0.20, 0.20, 0.21});
  c.circle(cx, cy, 24, {0.10, 0.10, 0.11});
  const double ky = pulled ? cy + 50 : cy, scale = pulled ? 1.18 : 1.0;
  if (pulled) {
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - 10, 0, cx + 10, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.45, 0.47);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.95, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.40, 0.40, 0.42);
    cairo_new_path(c.cr());
    cairo_rectangle(c.cr(), cx - 10, cy, 20, ky - cy);
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    cairo_pattern_destroy(g);
  }
  if (t_handle) {
    c.rounded(cx - 56 * scale, ky - 16 * scale, 112 * scale, 32 * scale, 14 * scale, CHROME_DARK);
    c.rounded(cx - 53 * scale, ky - 13 * scale, 106 * scale, 22 * scale, 11 * scale, CHROME_LIGHT);
  } else {
    c.shaded_circle(cx, ky, 36 * scale, {0.45, 0.45, 0.47}, KNOB_DARK);
    c.ring(cx, ky, 36 * scale, 2, {0.30, 0.30, 0.32});
    c.text("HEAT", cx, ky, 13 * scale, WHITE, true);
  }
}

// Mixture: the lever's knob sits at (120, 180) of its picture; the slider
// moves it from (155, 300) on the gauge (lean) to (221, 194) (rich).
void mixture_panel(const Canvas& c) {
  c.rounded(20, 10, 353, 451, 24, {0.21, 0.21, 0.23});
  c.text("MIXTURE", 196, 44, 26, WHITE, true);
  c.shaded_circle(188, 247, 112, {0.45, 0.45, 0.47}, {0.16, 0.16, 0.17});
  c.circle(188, 247, 98, {14 / 255.0, 14 / 255.0, 16 / 255.0});
  c.text("RICH", 318, 120, 20, WHITE, true);
  c.polygon({{292, 150}, {262, 150}, {285, 128}}, WHITE);
  c.text("LEAN", 80, 396, 20, WHITE, true);
  c.polygon({{104, 370}, {134, 370}, {111, 392}}, WHITE);
  // The knob's track from lean to rich.
  c.line(155, 300, 221, 194, 30, {0.10, 0.10, 0.12});
  for (double x : {48.0, 345.0})
    for (double y : {38.0, 433.0}) c.screw(x, y, 9);
}

void mixture_lever(const Canvas& c) {
  c.line(120, 180, 48, 268, 22, {0.50, 0.50, 0.52});
  c.line(120, 180, 48, 268, 10, {0.70, 0.70, 0.72});
  for (int i = 0; i < 24; ++i) c.tick(120, 180, i * 15.0, 34, 40, 3, {0.55, 0.05, 0.04});
  c.shaded_circle(120, 180, 36, {1.0, 0.40, 0.34}, {0.50, 0.04, 0.03});
  c.ring(120, 180, 20, 2, {0.70, 0.10, 0.08});
}

// Ignition key: positions OFF, R, L, BOTH, START from the left.
constexpr double KEY_X = 130.5, KEY_Y = 150;
double key_angle(int position) { return -150.0 + 30.0 * position; }

void ignition_switch(const Canvas& c) {
  c.rounded(8, 8, 245, 264, 20, {0.20, 0.20, 0.22});
  c.shaded_circle(KEY_X, KEY_Y, 92, {0.80, 0.80, 0.82}, {0.30, 0.30, 0.32});
  c.circle(KEY_X, KEY_Y, 78, {0.09, 0.09, 0.10});
  c.shaded_circle(KEY_X, KEY_Y, 34, {0.70, 0.70, 0.72}, {0.28, 0.28, 0.30});
  c.rect(KEY_X - 3, KEY_Y - 20, 6, 40, {0.10, 0.10, 0.11});
  const char* labels[] = {"OFF", "R", "L", "BOTH", "START"};
  for (int k = 0; k < 5; ++k) {
    c.tick(KEY_X, KEY_Y, key_angle(k), 80, 90, 3, WHITE);
    c.text_at(labels[k], KEY_X, KEY_Y, key_angle(k), k == 4 ? 108 : 106, 14, k == 4 ? Colour{1, 0.4, 0.3} : WHITE, true);
  }
  c.text("MAGNETOS", KEY_X, 258, 14, WHITE, true);
}

void ignition_key(const Canvas& c, int position) {
  cairo_save(c.cr());
  cairo_translate(c.cr(), KEY_X, KEY_Y);
  cairo_rotate(c.cr(), key_angle(position) * geometry::PI / 180.0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -22, 0, 22);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.95, 0.95);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.62, 0.62, 0.64);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.35, 0.37);
  cairo_new_path(c.cr());
  cairo_move_to(c.cr(), 72, 0);
  cairo_line_to(c.cr(), 52, -22);
  cairo_line_to(c.cr(), -52, -22);
  cairo_arc_negative(c.cr(), -52, 0, 22, -geometry::PI / 2, geometry::PI / 2);
  cairo_line_to(c.cr(), 52, 22);
  cairo_close_path(c.cr());
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  c.circle(-50, 0, 8, {0.09, 0.09, 0.10});
  c.line(-20, 0, 48, 0, 2, {0.40, 0.40, 0.42});
  cairo_restore(c.cr());
}

}  // namespace

bool draw_engine(int32_t id, Canvas& c) {
  switch (id) {
    case 710: rpm_dial(c); break;
    case 720: digit_strip(c, {20 / 255.0, 20 / 255.0, 22 / 255.0}, WHITE); break;
    case 730: digit_strip(c, {0.90, 0.88, 0.82}, {0.80, 0.08, 0.06}); break;
    case 740: c.pointer(73, 14, 55, 286, 10, WHITE, 13); break;
    case 800: oil_dial(c); break;
    case 810: c.polygon({{0, 2}, {118, 3.5}, {141, 6.5}, {118, 9.5}, {0, 11}}, WHITE); break;
    case 1730: oil_cover(c); break;
    case 5000: oil_bay(c, false); break;
    case 5001: oil_bay(c, true); break;
    case 1520: push_pull(c, "CABIN HEAT", false, false); break;
    case 1521: push_pull(c, "CABIN HEAT", true, false); break;
    case 1540: push_pull(c, "PRIMER", false, true); break;
    case 1541: push_pull(c, "PRIMER", true, true); break;
    case 1630: mixture_panel(c); break;
    case 1640: mixture_lever(c); break;
    case 1700: ignition_switch(c); break;
    default:
      if (id >= 201 && id <= 210) {
        stick(c, ICON_X, ICON_Y, id - 200);
        break;
      }
      if (id >= 1710 && id <= 1714) {
        ignition_key(c, id - 1710);
        break;
      }
      return false;
  }
  return true;
}

}  // namespace artwork
