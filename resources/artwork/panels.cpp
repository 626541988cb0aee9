// Ammeter, voltmeter, side panels, panel-window selector and the virtual
// cockpit's fuel sight gauges.
#include <cmath>
#include <cstdio>
#include <string>

#include "resources/artwork/parts.h"
#include "resources/bitmap_ids.h"

namespace artwork {

namespace {

constexpr Colour PLATE{0.29, 0.30, 0.32};
constexpr Colour PLATE_EDGE{0.40, 0.41, 0.43};

// Ammeter and voltmeter -----------------------------------------------------

// The needle turns about (196, 256), left of the centre, and reaches 165
// pixels: the major marks begin inside that, the minor ones beyond 172,
// where only majors lie, and the figures stand outside them.
void amp_dial(const Canvas& c) {
  const auto& d = dials::amp;
  dial_face(c, 256, 256, 252);
  dial_arc(c, d, dials::amp_green.from, dials::amp_green.to, 190, 198, GREEN);
  dial_arc(c, d, -30, 0, 190, 198, RED);
  dial_ticks(c, d, -30, 30, 5, 176, 188, 2.5, WHITE);
  dial_ticks(c, d, -30, 30, 10, 154, 188, 5, WHITE);
  for (int v = -30; v <= 30; v += 10) {
    char label[8];
    std::snprintf(label, sizeof label, v > 0 ? "+%d" : "%d", v);
    dial_label(c, d, v, label, 242, 34);
  }
  c.text("AMPS", 110, 150, 36, WHITE, true);
  c.text("+ CHG", 110, 340, 34, DIM, true);
  c.text("- DIS", 110, 380, 34, DIM, true);
}

// The bridge over the movement, screwed down at both ends, and the round
// hub over the pivot at (15, 60).
void amp_cover(const Canvas& c) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 30, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.46, 0.46, 0.48);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.14, 0.15);
  c.rounded(3, 4, 24, 117, 10, {0.05, 0.05, 0.05});
  cairo_new_path(c.cr());
  cairo_rectangle(c.cr(), 5, 6, 20, 113);
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  c.screw(15, 16, 6);
  c.screw(15, 108, 6);
  c.circle(16, 62, 15, {0.05, 0.05, 0.05});
  c.shaded_circle(15, 60, 13, {0.66, 0.66, 0.68}, {0.18, 0.18, 0.19});
}

void volt_dial(const Canvas& c) {
  const auto& d = dials::volt;
  dial_face(c, 256, 256, 252);
  dial_arc(c, d, dials::volt_green.from, dials::volt_green.to, 226, 234, GREEN);
  dial_arc(c, d, dials::volt_green.to, 30, 226, 234, RED);
  dial_ticks(c, d, 0, 30, 1, 210, 224, 2.5, WHITE);
  dial_ticks(c, d, 0, 30, 5, 200, 224, 5, WHITE);
  for (int v = 0; v <= 30; v += 10) dial_label(c, d, v, std::to_string(v), 166, 34);
  c.text("VOLTS", 256, 420, 34, WHITE, true);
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
// The glass shows the levels the picture can show, 5.5 (empty: the fuel
// that cannot be used) at the bottom to 16 at the top, and a little more.
constexpr double TUBE_LEFT = 52, TUBE_WIDTH = 70, TUBE_TOP = 176, TUBE_HEIGHT = 218;

double sight_mark_y(double window_y, double level) {
  return window_y + SURFACE - geometry::travel_offset(level, dials::fuel_sight_y.min, dials::fuel_sight_y.max, 624, 436);
}

void sight_tube(const Canvas& c, double window_x, double window_y, const char* label) {
  const double x = window_x + TUBE_LEFT, y = window_y + TUBE_TOP;
  c.rounded(x - 8, y - 8, TUBE_WIDTH + 16, TUBE_HEIGHT + 16, 12, {0.18, 0.18, 0.19});
  c.rounded(x, y, TUBE_WIDTH, TUBE_HEIGHT, 8, GLASS);
  c.rect(x + 10, y + 6, 6, TUBE_HEIGHT - 12, {0.14, 0.15, 0.18});
  for (int half = 12; half <= 32; ++half) {
    const double level = half / 2.0, my = sight_mark_y(window_y, level);
    const bool whole = half % 2 == 0, label_it = half % 4 == 0;
    c.scale_line(x - (whole ? 26 : 18), my, x - 10, my, whole ? 3 : 2, WHITE);
    c.scale_line(x + TUBE_WIDTH + 10, my, x + TUBE_WIDTH + (whole ? 26 : 18), my, whole ? 3 : 2, WHITE);
    if (label_it && half > 12) c.text(std::to_string(half / 2), x - 50, my, 26, WHITE, true);
  }
  const double empty = sight_mark_y(window_y, 5.5);
  c.scale_line(x - 30, empty, x - 10, empty, 4, RED);
  c.scale_line(x + TUBE_WIDTH + 10, empty, x + TUBE_WIDTH + 30, empty, 4, RED);
  c.text("E", x - 50, empty + 4, 26, RED, true);
  c.text(label, x + TUBE_WIDTH / 2, y - 40, 26, WHITE, true);
  c.text("GAL", x + TUBE_WIDTH / 2, y + TUBE_HEIGHT + 40, 24, DIM, true);
}

void fuel_picture(const Canvas& c) {
  c.rect(0, SURFACE, c.width(), c.height() - SURFACE, FUEL);
  c.rect(0, SURFACE, c.width(), 4, FUEL_LIGHT);
}

void sight_window(const Canvas& c) {
  c.rounded(TUBE_LEFT - 4, TUBE_TOP - 4, TUBE_WIDTH + 8, TUBE_HEIGHT + 8, 10, {0.55, 0.55, 0.57});
  c.rounded(TUBE_LEFT, TUBE_TOP, TUBE_WIDTH, TUBE_HEIGHT, 8, WINDOW);
  // A glint down the glass, from the light at the top left.
  c.rect(TUBE_LEFT + 8, TUBE_TOP + 8, 5, TUBE_HEIGHT - 16, {0.62, 0.66, 0.72});
}

void left_panel(const Canvas& c) {
  plate(c, 1023, 523);
  // The four light switches, each named by what it switches; the names
  // alternate below and above the row so that they stay apart.
  c.rounded(60, 296, 360, 210, 10, {0.24, 0.25, 0.27});
  c.text("LIGHTS", 240, 318, 26, WHITE, true);
  const double centres[] = {120, 209, 288, 356};
  const char* names[] = {"NAV", "BEACON", "TAXI", "LAND"};
  for (int i = 0; i < 4; ++i) c.text(names[i], centres[i], i % 2 == 0 ? 478 : 356, 24, WHITE, true);
  sight_tube(c, left_fuel_position.x, left_fuel_position.y, "LEFT TANK");
  // The starting checklist in the middle of the panel.
  c.rounded(464, 274, 262, 232, 6, {0.10, 0.10, 0.11});
  c.rounded(460, 270, 262, 232, 6, {0.85, 0.84, 0.78});
  const char* checklist[] = {"BEFORE START", "MASTER ON", "FUEL PUMP ON", "MIXTURE RICH", "PRIME 1 - 4", "STARTER ON"};
  for (int i = 0; i < 6; ++i) c.text(checklist[i], 591, 296 + i * 36, 24, {0.1, 0.1, 0.1}, true);
  c.rounded(100, 100, 340, 140, 8, {0.85, 0.84, 0.78});
  c.text("FUEL 100LL", 270, 140, 30, {0.1, 0.1, 0.1}, true);
  c.text("MIN GRADE AVGAS", 270, 196, 24, {0.1, 0.1, 0.1}, true);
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
  sight_tube(c, right_fuel_position.x, right_fuel_position.y, "RIGHT TANK");
  // Each switch named above it by what it does; the switch the module keeps
  // for itself, tied to no event, is the spare. The middle name of the top
  // row stands a line higher, clear of its neighbours.
  c.rounded(600, 62, 320, 286, 10, {0.24, 0.25, 0.27});
  c.legend("MASTER", 684.5, 112, 24, WHITE, 684.5, 165, 60);
  c.legend("AVIONICS", 770.5, 84, 24, WHITE, 770.5, 165, 80);
  c.line(770.5, 96, 770.5, 128, 2, DIM);
  c.legend("SPARE", 853.5, 112, 24, DIM, 853.5, 165, 60);
  c.legend("PITOT HT", 705.5, 326, 24, WHITE, 705.5, 270, 60);
  c.legend("STARTER", 831.5, 326, 24, WHITE, 831.5, 270, 60);
  c.legend("FUEL", 967, 262, 24, WHITE, 967, 305, 50);
  c.legend("PUMP", 967, 290, 24, WHITE, 967, 305, 50);
  // Circuit breakers in two rows, each named for its circuit above it and
  // rated beside it.
  c.rounded(40, 346, 300, 180, 8, {0.24, 0.25, 0.27});
  c.text("BREAKERS", 190, 370, 24, WHITE, true);
  const struct {
    const char* name;
    int amps;
  } breakers[] = {{"INST", 5}, {"AVN", 10}, {"LTS", 15}, {"LAND", 15}, {"HEAT", 10}, {"PUMP", 5}};
  for (int i = 0; i < 6; ++i) {
    const double x = 90 + (i % 3) * 100, y = 434 + (i / 3) * 64;
    c.shaded_circle(x - 14, y, 13, {0.75, 0.75, 0.77}, {0.30, 0.30, 0.32});
    c.legend(breakers[i].name, x, y - 30, 24, WHITE, x - 14, y, 34);
    c.legend(std::to_string(breakers[i].amps), x + 22, y, 24, DIM, x - 14, y, 34);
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
  // The pressed half carries a white bar, as the rockers of the time do.
  c.rect(22, on ? 70 : 125, 26, 6, WHITE);
}

void panel_selector(const Canvas& c) {
  c.rounded(4, 4, 194, 176, 16, {0.22, 0.22, 0.24});
  c.rounded(8, 8, 186, 168, 13, {0.30, 0.31, 0.33});
  // Each button named by the panel window it opens.
  struct Button {
    double x, y;
    const char* legend;
    double lx, ly;
  };
  // RADIO's legend stands left of the stack and is led to its button
  // beneath LEFT's, so that none reads as another's.
  const Button buttons[] = {{112, 130, "ENGINE", 78, 168}, {113, 96, "RADIO", 40, 124},
                            {114, 37, "FLIGHT", 128, 21}, {77, 67, "LEFT", 40, 84}, {151, 68, "RIGHT", 174, 108}};
  c.line(66, 124, 111, 112, 1.5, {0.75, 0.75, 0.72});
  for (const auto& b : buttons) {
    c.circle(b.x + 14, b.y + 14, 14, {0.16, 0.16, 0.17});
    c.shaded_circle(b.x + 14, b.y + 14, 11, {0.85, 0.85, 0.80}, {0.40, 0.40, 0.38});
    // RADIO's legend names the leader's end.
    const bool led = b.legend[0] == 'R' && b.legend[1] == 'A';
    c.legend(b.legend, b.lx, b.ly, 18, WHITE, led ? 66 : b.x + 14, led ? 124 : b.y + 14, led ? 8 : 60);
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
    case bitmaps::AMP_DIAL: amp_dial(c); break;
    case bitmaps::AMP_NEEDLE:
      c.polygon({{0, 6.5}, {140, 8.5}, {165, 10.5}, {140, 12.5}, {0, 14.5}}, {0.03, 0.03, 0.03});
      c.polygon({{0, 4}, {140, 6}, {165, 8}, {140, 10}, {0, 12}}, WHITE);
      break;
    case bitmaps::AMP_PIVOT_COVER: amp_cover(c); break;
    case bitmaps::VOLT_DIAL: volt_dial(c); break;
    case bitmaps::VOLT_NEEDLE:
      c.polygon({{0, 9}, {185, 12}, {215, 14}, {185, 16}, {0, 19}}, {0.03, 0.03, 0.03});
      c.polygon({{0, 6}, {185, 9}, {215, 11}, {185, 13}, {0, 16}}, WHITE);
      break;
    case bitmaps::LEFT_PANEL: left_panel(c); break;
    case bitmaps::LEFT_FUEL:
    case bitmaps::RIGHT_FUEL: fuel_picture(c); break;
    case bitmaps::LEFT_FUEL_MASK:
    case bitmaps::RIGHT_FUEL_MASK: sight_window(c); break;
    case bitmaps::LEFT_SWITCH: left_switch(c, false); break;
    case bitmaps::LEFT_SWITCH + 1: left_switch(c, true); break;
    case bitmaps::RIGHT_PANEL: right_panel(c); break;
    case bitmaps::RIGHT_RED_SWITCH: toggle(c, true, RED); break;
    case bitmaps::RIGHT_RED_SWITCH + 1: toggle(c, false, RED); break;
    case bitmaps::RIGHT_AVIONICS_SWITCH: toggle(c, true, WHITE); break;
    case bitmaps::RIGHT_AVIONICS_SWITCH + 1: toggle(c, false, WHITE); break;
    case bitmaps::RIGHT_PITOT_SWITCH: toggle(c, true, WHITE); break;
    case bitmaps::RIGHT_PITOT_SWITCH + 1: toggle(c, false, WHITE); break;
    case bitmaps::RIGHT_STARTER_SWITCH: toggle(c, true, {0.95, 0.55, 0.10}); break;
    case bitmaps::RIGHT_STARTER_SWITCH + 1: toggle(c, false, {0.95, 0.55, 0.10}); break;
    case bitmaps::RIGHT_FUEL_PUMP_SWITCH: rocker(c, true); break;
    case bitmaps::RIGHT_FUEL_PUMP_SWITCH + 1: rocker(c, false); break;
    case bitmaps::PANELSWITCH_FACE: panel_selector(c); break;
    case bitmaps::VC_FUEL_FRAME: vc_frame(c); break;
    case bitmaps::VC_FUEL_LEFT:
    case bitmaps::VC_FUEL_RIGHT: vc_fuel(c); break;
    default: return false;
  }
  return true;
}

}  // namespace artwork
