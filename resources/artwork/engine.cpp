// Tachometer, oil gauges and service window, engine controls, ignition key.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "resources/artwork/parts.h"
#include "resources/bitmap_ids.h"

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
  dial_arc(c, d, dials::rpm_green.from, dials::rpm_green.to, 206, 216, GREEN);
  dial_ticks(c, d, 0, 3500, 100, 224, 238, 2.5, WHITE);
  dial_ticks(c, d, 0, 3500, 500, 206, 238, 5.5, WHITE);
  c.scale_tick(d.pivot.x, d.pivot.y, d.angle(2700), 200, 240, 6, RED);
  for (int v = 0; v <= 3500; v += 500) dial_label(c, d, v, std::to_string(v / 100), 168, 34);
  c.text("RPM", 256, 150, 28, WHITE, true);
  c.text("x100", 256, 190, 26, DIM, true);
  // The engine-hour counter behind the six drums: whole hours, the two
  // rightmost drums on the light strip.
  const double left = rpm_drum_x[0] - 7, right = rpm_drum_x[5] + 41 + 7;
  c.rounded(left, rpm_drum_y - 7, right - left, 62, 5, {0.32, 0.32, 0.34});
  c.rect(left + 4, rpm_drum_y - 3, right - left - 8, 54, {14 / 255.0, 14 / 255.0, 16 / 255.0});
  c.text("HOURS", 256, 384, 26, DIM, true);
}

// The blade starts beyond the hour counter, joined to the hub by a thin
// dark shaft, so that at low rpm the counter reads through the needle; a
// shadow below the blade lifts it off the face.
void rpm_needle(const Canvas& c) {
  c.polygon({{73 + 132, 12}, {286 - 8, 14.5}, {288, 17}, {286 - 8, 19.5}, {73 + 132, 22}}, {0.03, 0.03, 0.03});
  c.line(73, 14, 73 + 140, 14, 3, {0.22, 0.22, 0.23});
  c.polygon({{73 + 130, 9}, {286 - 10, 11.5}, {286, 14}, {286 - 10, 16.5}, {73 + 130, 19}}, WHITE);
  c.shaded_circle(73, 14, 13, {0.45, 0.45, 0.47}, {0.16, 0.16, 0.17});
}

// Figures 0, 9, 8 ... 1, 0 from the top, each where the drum's window shows
// it: drum value -d shows digit d, -10 the upper 0.
void digit_strip(const Canvas& c, Colour ground, Colour figure) {
  c.fill_all(ground);
  c.keep_labels(false);
  for (int i = 0; i <= 10; ++i) {
    const double value = -10.0 + i;
    const double y = dials::strip_position(value, dials::drum_y, 623, 48);
    c.text(std::to_string((10 - i) % 10), 20.5, y, 36, figure, true);
  }
}

// Oil pressure and temperature ---------------------------------------------

void oil_dial(const Canvas& c) {
  // Two half-scales: pressure over the top from its pivot, temperature
  // under the bottom from its own, each labelled inside its marks and kept
  // apart by the division across the face.
  const auto& p = dials::oil_pressure;
  const auto& t = dials::oil_temperature;
  dial_face(c, 256, 256, 252);
  c.line(24, 256, 488, 256, 3, {0.22, 0.22, 0.23});
  dial_arc(c, p, dials::oil_pressure_green.from, dials::oil_pressure_green.to, 180, 190, GREEN);
  dial_ticks(c, p, 0, 100, 10, 160, 176, 2.5, WHITE);
  dial_ticks(c, p, 0, 100, 20, 150, 176, 5, WHITE);
  c.scale_tick(p.pivot.x, p.pivot.y, p.angle(100) - 3, 150, 192, 6, RED);
  for (int v : {0, 40, 80}) dial_label(c, p, v, std::to_string(v), 112, 34);
  dial_arc(c, t, dials::oil_temperature_green.from, dials::oil_temperature_green.to, 180, 190, GREEN);
  dial_ticks(c, t, 60, 280, 20, 160, 176, 2.5, WHITE);
  dial_ticks(c, t, 100, 250, 50, 150, 176, 5, WHITE);
  c.scale_tick(t.pivot.x, t.pivot.y, t.angle(245), 150, 192, 6, RED);
  for (int v : {100, 150, 200, 250}) dial_label(c, t, v, std::to_string(v), 110, 34);
  c.text("PSI", 256, 178, 34, DIM, true);
  c.text("\xC2\xB0" "F", 256, 334, 34, DIM, true);
}

// A boss over both pivots, lit from the top left; no bar across the face.
void oil_cover(const Canvas& c) {
  cairo_pattern_t* g = cairo_pattern_create_linear(216, 196, 296, 316);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.46, 0.46, 0.48);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.12, 0.13);
  cairo_new_path(c.cr());
  cairo_rectangle(c.cr(), 216, 198, 80, 116);
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  c.rect(221, 203, 70, 106, {0.22, 0.22, 0.23});
  c.text("OIL", 256, 256, 32, WHITE, true);
}

// Oil service window --------------------------------------------------------

// The pulled dipstick lies out of its tube on a shop cloth, clear of the
// engine, its end under the dipstick icon at (372, 367).
constexpr double STICK_X0 = 228, STICK_Y0 = 96, STICK_X1 = 470, STICK_Y1 = 462;
constexpr double ICON_X = 372, ICON_Y = 367;
constexpr Colour ENGINE_GREY{0.46, 0.47, 0.49};
constexpr Colour ENGINE_DARK{0.28, 0.29, 0.31};
constexpr Colour ENGINE_LIGHT{0.62, 0.63, 0.65};

void stick(const Canvas& c, double dx, double dy, int wet) {
  const double x0 = STICK_X0 - dx, y0 = STICK_Y0 - dy, x1 = STICK_X1 - dx, y1 = STICK_Y1 - dy;
  const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  // Its shadow on the cloth, then the stick.
  c.colour({0.30, 0.10, 0.08});
  cairo_set_line_width(c.cr(), 8);
  cairo_move_to(c.cr(), x0 + 3, y0 + 4);
  cairo_line_to(c.cr(), x1 + 3, y1 + 4);
  cairo_stroke(c.cr());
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
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
  // Notches for ADD and FULL, each legend level with its notch on the
  // stick's left.
  const std::pair<double, const char*> marks[] = {{33.0, "ADD"}, {110.0, "FULL"}};
  for (const auto& [mark, legend] : marks) {
    const double mx = x1 - ux * mark, my = y1 - uy * mark;
    c.scale_line(mx - uy * 8, my + ux * 8, mx + uy * 8, my - ux * 8, 2.5, {0.20, 0.20, 0.22});
    c.legend(legend, mx - 26, my, 14, WHITE, mx, my, 16);
  }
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

// One cylinder of the flat four seen from above, its axis across the
// engine: barrel with cooling fins, head, rocker cover outermost.
void cylinder(const Canvas& c, double inner_x, double y, double side) {
  const double outer = inner_x + side * 96;
  const double x0 = std::min(inner_x, outer);
  c.rect(x0, y, 96, 62, ENGINE_DARK);
  for (int f = 0; f < 10; ++f) {
    const double fx = inner_x + side * (10 + f * 6);
    c.line(fx, y - 4, fx, y + 66, 3, ENGINE_LIGHT);
  }
  const double head = inner_x + side * 70;
  c.rounded(std::min(head, head + side * 30), y - 8, 30, 78, 6, ENGINE_GREY);
  c.rounded(std::min(outer - side * 6, outer + side * 14), y + 4, 20, 54, 5, {0.20, 0.28, 0.50});
}

// A flat-four from above: propeller flange forward (up), two cylinders
// each side staggered as the crankshaft throws them, the sump between, the
// magnetos aft.
void flat_four(const Canvas& c) {
  const double cx = 628;
  // Engine mount and the firewall behind it.
  c.rect(520, 500, 270, 30, {0.30, 0.30, 0.32});
  c.line(600, 470, 560, 500, 8, {0.22, 0.22, 0.24});
  c.line(700, 470, 740, 500, 8, {0.22, 0.22, 0.24});
  for (double y : {168.0, 318.0}) cylinder(c, cx - 40, y, -1);
  for (double y : {138.0, 288.0}) cylinder(c, cx + 40, y, 1);
  // Crankcase halves with their bolted seam.
  c.rounded(cx - 42, 110, 84, 370, 18, ENGINE_GREY);
  c.line(cx, 116, cx, 474, 2, ENGINE_DARK);
  for (int i = 0; i < 8; ++i) c.circle(cx, 140 + i * 44, 4, ENGINE_LIGHT);
  // The propeller flange and its bolts, forward.
  c.circle(cx, 90, 34, ENGINE_DARK);
  c.circle(cx, 90, 28, ENGINE_LIGHT);
  for (int i = 0; i < 6; ++i) {
    const double a = i * 60.0 * geometry::PI / 180.0;
    c.circle(cx + 18 * std::cos(a), 90 + 18 * std::sin(a), 3.5, ENGINE_DARK);
  }
  // Two magnetos on the accessory case, aft.
  for (double x : {cx - 26, cx + 26}) {
    c.circle(x, 478, 17, {0.12, 0.12, 0.13});
    c.circle(x, 478, 9, {0.45, 0.20, 0.10});
  }
  // Ignition leads from the magnetos out to the cylinders.
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  c.colour({0.78, 0.62, 0.15});
  cairo_set_line_width(c.cr(), 3);
  for (const auto& [x, y] : {std::pair{500.0, 200.0}, {500.0, 350.0}, {756.0, 170.0}, {756.0, 320.0}}) {
    cairo_move_to(c.cr(), x < cx ? cx - 26 : cx + 26, 470);
    cairo_curve_to(c.cr(), x < cx ? cx - 80 : cx + 80, 450, x, y + 120, x, y);
    cairo_stroke(c.cr());
  }
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
}

void oil_bay(const Canvas& c, bool pulled) {
  c.fill_all({0.24, 0.25, 0.27});
  c.rect(0, 0, 800, 34, {0.12, 0.20, 0.42});
  c.text_left("ENGINE OIL", 14, 17, 18, WHITE, true);
  // No close box: no mouse area answers there; OK and CANCEL close the window.
  // The bay, a shop cloth where the pulled stick is laid, the engine right of it.
  c.rect(150, 44, 640, 498, {0.13, 0.13, 0.14});
  c.rounded(250, 250, 250, 270, 6, {0.55, 0.16, 0.12});
  for (int i = 0; i < 5; ++i) c.line(250, 280 + i * 50, 500, 280 + i * 50, 2, {0.48, 0.12, 0.10});
  flat_four(c);
  // The dipstick tube from its mouth into the crankcase, between the left
  // cylinders.
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  c.colour({0.56, 0.56, 0.58});
  cairo_set_line_width(c.cr(), 16);
  cairo_move_to(c.cr(), 280, 124);
  cairo_curve_to(c.cr(), 360, 150, 470, 268, 588, 272);
  cairo_stroke(c.cr());
  c.colour({0.70, 0.70, 0.72});
  cairo_set_line_width(c.cr(), 4);
  cairo_move_to(c.cr(), 282, 118);
  cairo_curve_to(c.cr(), 362, 144, 472, 262, 588, 266);
  cairo_stroke(c.cr());
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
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
    c.text_left(l, 12, y, 14, WHITE, l[0] != 0 && l[std::char_traits<char>::length(l) - 1] == ':');
    y += 22;
  }
  oil_bottle(c);
  button(c, 533, 553, 103, 29, "CANCEL");
  button(c, 641, 553, 103, 29, "OK");
}

// Engine controls -----------------------------------------------------------

void label_plate(const Canvas& c, double cx, double y, const char* label) {
  const double w = std::min(c.width() - 8.0, 40.0 + 15.0 * static_cast<double>(std::char_traits<char>::length(label)));
  c.rounded(cx - w / 2, y - 20, w, 40, 5, {0.14, 0.14, 0.15});
  c.text(label, cx, y, 24, WHITE, true);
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
    c.text("HEAT", cx, ky, 24 * scale, WHITE, true);
  }
}

// Mixture: the lever's knob sits at (120, 180) of its picture; the slider
// moves it in a straight line from (155, 300) on the gauge (lean) to (221,
// 194) (rich). The quadrant is a plate along that line with the slot the
// lever's stem runs in.
constexpr double LEAN_X = 155, LEAN_Y = 300, RICH_X = 221, RICH_Y = 194;

void mixture_panel(const Canvas& c) {
  cairo_t* cr = c.cr();
  c.rounded(20, 10, 353, 451, 24, {0.21, 0.21, 0.23});
  c.rounded(26, 16, 341, 439, 20, {0.25, 0.25, 0.27});
  c.text("MIXTURE", 196, 48, 30, WHITE, true);
  const double mx = (LEAN_X + RICH_X) / 2, my = (LEAN_Y + RICH_Y) / 2;
  const double len = std::hypot(RICH_X - LEAN_X, RICH_Y - LEAN_Y);
  const double ux = (RICH_X - LEAN_X) / len, uy = (RICH_Y - LEAN_Y) / len;
  const double turn = std::atan2(uy, ux);
  // The quadrant plate, its edge lit from the top left, then the slot.
  cairo_save(cr);
  cairo_translate(cr, mx, my);
  cairo_rotate(cr, turn);
  const double half = len / 2 + 58;
  c.rounded(-half - 4, -50, 2 * half + 8, 100, 18, {0.40, 0.40, 0.42});
  c.rounded(-half, -46, 2 * half, 92, 15, {0.15, 0.15, 0.16});
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  c.line(-len / 2, 0, len / 2, 0, 18, {0.03, 0.03, 0.04});
  c.line(-len / 2, 7, len / 2, 7, 3, {0.30, 0.30, 0.32});
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_restore(cr);
  // Index marks across the slot at its two ends, each with its legend.
  const double nx = -uy, ny = ux;
  const struct {
    double x, y;
    const char* legend;
  } ends[] = {{RICH_X, RICH_Y, "RICH"}, {LEAN_X, LEAN_Y, "LEAN"}};
  for (const auto& e : ends) {
    c.scale_line(e.x + nx * 26, e.y + ny * 26, e.x + nx * 44, e.y + ny * 44, 4, WHITE);
    c.scale_line(e.x - nx * 26, e.y - ny * 26, e.x - nx * 44, e.y - ny * 44, 4, WHITE);
    c.legend(e.legend, e.x + nx * 86, e.y + ny * 86, 28, WHITE, e.x, e.y, 70);
  }
  for (double x : {48.0, 345.0})
    for (double y : {38.0, 433.0}) c.screw(x, y, 9);
}

// The knob on its stem's collar; the stem goes down into the slot.
void mixture_lever(const Canvas& c) {
  c.circle(122, 183, 38, {0.06, 0.06, 0.07});
  c.shaded_circle(120, 180, 34, {0.50, 0.50, 0.52}, {0.14, 0.14, 0.15});
  for (int i = 0; i < 24; ++i) c.tick(120, 180, i * 15.0, 25, 30, 3, {0.45, 0.04, 0.03});
  c.shaded_circle(120, 180, 26, {1.0, 0.40, 0.34}, {0.50, 0.04, 0.03});
  c.ring(120, 180, 14, 2, {0.70, 0.10, 0.08});
}

// Ignition key: positions OFF, R, L, BOTH, START from the left.
constexpr double KEY_X = 130.5, KEY_Y = 150;
double key_angle(int position) { return -150.0 + 30.0 * position; }

void ignition_switch(const Canvas& c) {
  c.rounded(8, 8, 245, 264, 20, {0.20, 0.20, 0.22});
  bevel_ring(c, KEY_X, KEY_Y, 78, 92);
  c.circle(KEY_X, KEY_Y, 78, {0.09, 0.09, 0.10});
  c.shaded_circle(KEY_X, KEY_Y, 34, {0.70, 0.70, 0.72}, {0.28, 0.28, 0.30});
  c.rect(KEY_X - 3, KEY_Y - 20, 6, 40, {0.10, 0.10, 0.11});
  const char* labels[] = {"OFF", "R", "L", "BOTH", "START"};
  const double radius[] = {116, 108, 108, 120, 114};
  for (int k = 0; k < 5; ++k) {
    c.scale_tick(KEY_X, KEY_Y, key_angle(k), 80, 92, 3, WHITE);
    // START sits a little above its mark, clear of the panel's edge.
    c.text_at(labels[k], KEY_X, KEY_Y, key_angle(k) - (k == 4 ? 10 : 0), radius[k], 21, k == 4 ? Colour{1, 0.4, 0.3} : WHITE, true);
  }
  c.text("MAGNETOS", KEY_X, 256, 24, WHITE, true);
}

// Each key picture holds the whole switch under the key, so that the key's
// edges blend with what lies beneath them instead of stepping against the
// transparent colour; its shading is laid in the panel's frame, lit from the
// top left whatever the key's position.
void ignition_key(const Canvas& c, int position) {
  ignition_switch(c);
  c.keep_labels(false);
  cairo_save(c.cr());
  cairo_translate(c.cr(), KEY_X, KEY_Y);
  cairo_rotate(c.cr(), key_angle(position) * geometry::PI / 180.0);
  cairo_pattern_t* g = cairo_pattern_create_linear(KEY_X - 60, KEY_Y - 60, KEY_X + 60, KEY_Y + 60);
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
  cairo_restore(c.cr());
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  cairo_save(c.cr());
  cairo_translate(c.cr(), KEY_X, KEY_Y);
  cairo_rotate(c.cr(), key_angle(position) * geometry::PI / 180.0);
  c.circle(-50, 0, 8, {0.09, 0.09, 0.10});
  c.line(-20, 0, 48, 0, 2, {0.40, 0.40, 0.42});
  cairo_restore(c.cr());
}

}  // namespace

bool draw_engine(int32_t id, Canvas& c) {
  switch (id) {
    case bitmaps::RPM_FACE: rpm_dial(c); break;
    case bitmaps::RPM_DRUM: digit_strip(c, {20 / 255.0, 20 / 255.0, 22 / 255.0}, WHITE); break;
    // The two rightmost drums (ones and tens): red figures on a light ground.
    case bitmaps::RPM_RED_DRUM: digit_strip(c, {0.92, 0.92, 0.90}, RED); break;
    case bitmaps::RPM_NEEDLE: rpm_needle(c); break;
    case bitmaps::OIL_FACE: oil_dial(c); break;
    case bitmaps::OIL_NEEDLE:
      c.polygon({{0, 3.5}, {118, 5}, {141, 8}, {118, 11}, {0, 12.5}}, {0.03, 0.03, 0.03});
      c.polygon({{0, 2}, {118, 3.5}, {141, 6.5}, {118, 9.5}, {0, 11}}, WHITE);
      break;
    case bitmaps::OIL_OVERLAY: oil_cover(c); break;
    case bitmaps::OIL_BAY: oil_bay(c, false); break;
    case bitmaps::OIL_BAY + 1: oil_bay(c, true); break;
    case bitmaps::HEATER_KNOB: push_pull(c, "CABIN HEAT", false, false); break;
    case bitmaps::HEATER_KNOB + 1: push_pull(c, "CABIN HEAT", true, false); break;
    case bitmaps::PRIMER_KNOB: push_pull(c, "PRIMER", false, true); break;
    case bitmaps::PRIMER_KNOB + 1: push_pull(c, "PRIMER", true, true); break;
    case bitmaps::MIXTURE_OPENING: mixture_panel(c); break;
    case bitmaps::MIXTURE_LEVER: mixture_lever(c); break;
    case bitmaps::IGNITION_LOCK: ignition_switch(c); break;
    default:
      if (id > bitmaps::OIL_DIPSTICK && id <= bitmaps::OIL_DIPSTICK + 10) {
        stick(c, ICON_X, ICON_Y, id - bitmaps::OIL_DIPSTICK);
        break;
      }
      if (id >= bitmaps::IGNITION_KEY && id <= bitmaps::IGNITION_KEY + 4) {
        ignition_key(c, id - bitmaps::IGNITION_KEY);
        break;
      }
      return false;
  }
  return true;
}

}  // namespace artwork
