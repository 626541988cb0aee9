// Ammeter, voltmeter, side panels, panel-window selector and the virtual
// cockpit's fuel sight gauges.
#include <cmath>
#include <cstdio>
#include <string>

#include "resources/artwork/parts.h"

namespace artwork {

namespace {

constexpr Colour PLATE{0.29, 0.30, 0.32};
constexpr Colour PLATE_EDGE{0.40, 0.41, 0.43};

// Ammeter and voltmeter -----------------------------------------------------

void amp_dial(const Canvas& c) {
  const auto& d = dials::amp;
  dial_face(c, 256, 256, 252);
  dial_ticks(c, d, -30, 30, 5, 176, 192, 2.5, WHITE);
  dial_ticks(c, d, -30, 30, 10, 168, 196, 5, WHITE);
  for (int v = -30; v <= 30; v += 10) {
    char label[8];
    std::snprintf(label, sizeof label, v > 0 ? "+%d" : "%d", v);
    dial_label(c, d, v, label, 222, 22);
  }
  c.text("AMPS", 96, 256, 26, WHITE, true);
  c.text("CHARGE", 300, 128, 13, DIM, true);
  c.text("DISCHARGE", 300, 386, 13, DIM, true);
}

void amp_cover(const Canvas& c) {
  c.rounded(0, 0, 68, 125, 22, {0.22, 0.22, 0.23});
  c.shaded_circle(15, 60, 14, {0.50, 0.50, 0.52}, {0.18, 0.18, 0.19});
}

void volt_dial(const Canvas& c) {
  const auto& d = dials::volt;
  dial_face(c, 256, 256, 252);
  dial_arc(c, d, 24, 29.5, 226, 234, GREEN);
  dial_arc(c, d, 29.5, 30, 226, 234, RED);
  dial_ticks(c, d, 0, 30, 1, 210, 224, 2.5, WHITE);
  dial_ticks(c, d, 0, 30, 5, 200, 224, 5, WHITE);
  for (int v = 0; v <= 30; v += 5) dial_label(c, d, v, std::to_string(v), 182, 24);
  c.text("VOLTS", 256, 250, 24, WHITE, true);
  c.text("DC", 256, 278, 14, DIM, true);
  c.shaded_circle(256, 322, 18, {0.45, 0.45, 0.47}, {0.16, 0.16, 0.17});
}

// Side panels ---------------------------------------------------------------

void plate(const Canvas& c, double w, double h) {
  c.rounded(0, 0, w, h, 18, PLATE_EDGE);
  c.rounded(6, 6, w - 12, h - 12, 14, PLATE);
  for (double x : {24.0, w - 24})
    for (double y : {24.0, h - 24}) c.screw(x, y, 8);
}

// A fuel sight tube: the picture's fuel surface lies at row SURFACE, so the
// window shows it SURFACE - offset below its top edge; the scale beside the
// tube marks the level at that height.
constexpr double SURFACE = 380;
constexpr double TUBE_LEFT = 52, TUBE_WIDTH = 70, TUBE_TOP = 10, TUBE_HEIGHT = 416;

double sight_mark_y(double window_y, double level) {
  return window_y + SURFACE - geometry::travel_offset(level, dials::fuel_sight_y.min, dials::fuel_sight_y.max, 624, 436);
}

void sight_tube(const Canvas& c, double window_x, double window_y, const char* label) {
  const double x = window_x + TUBE_LEFT, y = window_y + TUBE_TOP;
  c.rounded(x - 8, y - 8, TUBE_WIDTH + 16, TUBE_HEIGHT + 16, 12, {0.18, 0.18, 0.19});
  c.rounded(x, y, TUBE_WIDTH, TUBE_HEIGHT, 8, GLASS);
  c.rect(x + 10, y + 6, 6, TUBE_HEIGHT - 12, {0.14, 0.15, 0.18});
  for (int half = 11; half <= 32; ++half) {
    const double level = half / 2.0, my = sight_mark_y(window_y, level);
    const bool whole = half % 2 == 0, label_it = half % 4 == 0;
    c.line(x - (whole ? 26 : 18), my, x - 10, my, whole ? 3 : 2, WHITE);
    c.line(x + TUBE_WIDTH + 10, my, x + TUBE_WIDTH + (whole ? 26 : 18), my, whole ? 3 : 2, WHITE);
    if (label_it) c.text(std::to_string(half / 2), x - 44, my, 18, WHITE, true);
  }
  c.text(label, x + TUBE_WIDTH / 2, window_y - 18, 16, WHITE, true);
  c.text("GAL", x - 44, sight_mark_y(window_y, 5.5) + 30, 12, DIM, true);
}

void fuel_picture(const Canvas& c) {
  c.rect(0, SURFACE, c.width(), c.height() - SURFACE, FUEL);
  c.rect(0, SURFACE, c.width(), 4, FUEL_LIGHT);
}

void sight_window(const Canvas& c) {
  c.rounded(TUBE_LEFT - 4, TUBE_TOP - 4, TUBE_WIDTH + 8, TUBE_HEIGHT + 8, 10, {0.55, 0.55, 0.57});
  c.rounded(TUBE_LEFT, TUBE_TOP, TUBE_WIDTH, TUBE_HEIGHT, 8, WINDOW);
}

void left_panel(const Canvas& c) {
  plate(c, 1023, 523);
  c.rounded(70, 330, 340, 150, 10, {0.24, 0.25, 0.27});
  c.text("LIGHTS", 240, 345, 16, WHITE, true);
  const double centres[] = {120, 209, 288, 356};
  for (int i = 0; i < 4; ++i) {
    c.text("ON", centres[i], 366, 11, DIM, true);
    char label[16];
    std::snprintf(label, sizeof label, "LIGHT %d", i + 1);
    c.text(label, centres[i], 466, 12, WHITE, true);
  }
  sight_tube(c, 756, 50, "LEFT TANK");
  c.rounded(120, 120, 300, 110, 8, {0.85, 0.84, 0.78});
  c.text("FUEL 100LL", 270, 150, 20, {0.1, 0.1, 0.1}, true);
  c.text("MIN GRADE AVGAS", 270, 182, 15, {0.1, 0.1, 0.1}, true);
}

void left_switch(const Canvas& c, bool on) {
  c.shaded_circle(25, 41.5, 18, {0.70, 0.70, 0.72}, {0.25, 0.25, 0.27});
  c.circle(25, 41.5, 8, {0.12, 0.12, 0.13});
  const double tip = on ? 6 : 77;
  c.line(25, 41.5, 25, tip, 9, {0.85, 0.85, 0.87});
  c.circle(25, tip, 7, {0.95, 0.95, 0.96});
}

void right_panel(const Canvas& c) {
  plate(c, 1024, 545);
  sight_tube(c, 354, 70, "RIGHT TANK");
  c.rounded(620, 90, 290, 230, 10, {0.24, 0.25, 0.27});
  c.text("MASTER", 684.5, 118, 12, WHITE, true);
  c.text("AVIONICS", 770.5, 118, 12, WHITE, true);
  c.text("AUX", 853.5, 118, 12, WHITE, true);
  c.text("PITOT HT", 705.5, 224, 12, WHITE, true);
  c.text("STARTER", 831.5, 224, 12, WHITE, true);
  c.text("FUEL PUMP", 967, 292, 12, WHITE, true);
  // Circuit breakers.
  c.rounded(50, 380, 270, 110, 8, {0.24, 0.25, 0.27});
  c.text("CIRCUIT BREAKERS", 185, 396, 12, WHITE, true);
  for (int i = 0; i < 6; ++i) {
    c.shaded_circle(75 + i * 44, 440, 13, {0.75, 0.75, 0.77}, {0.30, 0.30, 0.32});
    c.text(std::to_string(5 + 5 * (i % 3)), 75 + i * 44, 470, 11, DIM, true);
  }
}

void toggle(const Canvas& c, bool on, Colour cap) {
  c.shaded_circle(31.5, 31.5, 22, {0.70, 0.70, 0.72}, {0.25, 0.25, 0.27});
  c.circle(31.5, 31.5, 10, {0.12, 0.12, 0.13});
  const double tip = on ? 7 : 56;
  c.line(31.5, 31.5, 31.5, tip, 10, {0.85, 0.85, 0.87});
  c.circle(31.5, tip, 7, cap);
}

void rocker(const Canvas& c, bool on) {
  c.rounded(4, 40, 62, 122, 8, {0.18, 0.18, 0.19});
  c.rounded(10, 46, 50, 110, 6, {0.55, 0.12, 0.10});
  c.rounded(10, on ? 46 : 101, 50, 55, 6, {0.85, 0.22, 0.18});
  c.text(on ? "ON" : "OFF", 35, on ? 73 : 128, 13, WHITE, true);
}

void panel_selector(const Canvas& c) {
  c.rounded(4, 4, 194, 176, 16, {0.22, 0.22, 0.24});
  c.rounded(8, 8, 186, 168, 13, {0.30, 0.31, 0.33});
  c.text("PANELS", 46, 26, 13, WHITE, true);
  const double boxes[][2] = {{112, 130}, {113, 96}, {114, 37}, {77, 67}, {151, 68}};
  for (const auto& b : boxes) {
    c.circle(b[0] + 14, b[1] + 14, 14, {0.16, 0.16, 0.17});
    c.shaded_circle(b[0] + 14, b[1] + 14, 11, {0.85, 0.85, 0.80}, {0.40, 0.40, 0.38});
  }
}

// Virtual-cockpit sight gauges: a scale on the tube's frame, the fuel column
// sliding up behind the window; its surface lies at row VC_SURFACE of the
// picture, at level 0 on the bottom of the scale.
constexpr double VC_SURFACE = 1423;

double vc_mark_y(double level) { return VC_SURFACE - geometry::travel_offset(level, dials::vc_fuel_y.min, dials::vc_fuel_y.max, 2880, 410); }

void vc_frame(const Canvas& c) {
  c.fill_all({0.30, 0.31, 0.33});
  c.rect(32, 2, 34, 406, GLASS);
  for (int v = 0; v <= 20; ++v) {
    const double y = vc_mark_y(v);
    c.line(v % 5 == 0 ? 18 : 23, y, 30, y, v % 5 == 0 ? 2.5 : 1.5, WHITE);
    c.line(68, y, v % 5 == 0 ? 80 : 75, y, v % 5 == 0 ? 2.5 : 1.5, WHITE);
    if (v % 5 == 0) c.text(std::to_string(v), 9, y, 11, WHITE, true);
  }
}

void vc_fuel(const Canvas& c) {
  c.rect(32, VC_SURFACE, 34, c.height() - VC_SURFACE, FUEL);
  c.rect(32, VC_SURFACE, 34, 3, FUEL_LIGHT);
}

}  // namespace

bool draw_panels(int32_t id, Canvas& c) {
  switch (id) {
    case 6000: amp_dial(c); break;
    case 1420: c.polygon({{0, 4}, {140, 6}, {165, 8}, {140, 10}, {0, 12}}, WHITE); break;
    case 1430: amp_cover(c); break;
    case 1440: volt_dial(c); break;
    case 1500: c.polygon({{0, 6}, {185, 9}, {215, 11}, {185, 13}, {0, 16}}, WHITE); break;
    case 1120: left_panel(c); break;
    case 1130:
    case 1300: fuel_picture(c); break;
    case 1131:
    case 1301: sight_window(c); break;
    case 1140: left_switch(c, false); break;
    case 1141: left_switch(c, true); break;
    case 1200: right_panel(c); break;
    case 1210: toggle(c, true, RED); break;
    case 1211: toggle(c, false, RED); break;
    case 1220: toggle(c, true, WHITE); break;
    case 1221: toggle(c, false, WHITE); break;
    case 1230: toggle(c, true, WHITE); break;
    case 1231: toggle(c, false, WHITE); break;
    case 1240: toggle(c, true, {0.95, 0.55, 0.10}); break;
    case 1241: toggle(c, false, {0.95, 0.55, 0.10}); break;
    case 1400: rocker(c, true); break;
    case 1401: rocker(c, false); break;
    case 1900: panel_selector(c); break;
    case 100: vc_frame(c); break;
    case 110:
    case 120: vc_fuel(c); break;
    default: return false;
  }
  return true;
}

}  // namespace artwork
