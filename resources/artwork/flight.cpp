// Altimeter, airspeed and vertical speed indicators, magnetic compass and
// the navigation receiver.
#include <cmath>
#include <cstdio>
#include <string>

#include "resources/artwork/parts.h"
#include "resources/bitmap_ids.h"

namespace artwork {

namespace {

constexpr Colour FLAG_RED{0.80, 0.10, 0.08};
constexpr Colour FLAG_YELLOW{0.95, 0.78, 0.10};
constexpr Colour LUBBER{0.98, 0.55, 0.10};

std::string fixed1(double v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Altimeter -----------------------------------------------------------------

void alt_dial(const Canvas& c) {
  const double cx = dials::alt_pivot.x, cy = dials::alt_pivot.y;
  dial_face(c, cx, cy, 252);
  for (int i = 0; i < 50; ++i) {
    const bool major = i % 5 == 0;
    c.tick(cx, cy, dials::alt_angle(i * 0.2), major ? 205 : 222, 238, major ? 6 : 2.5, WHITE);
  }
  for (int d = 0; d < 10; ++d) c.text_at(std::to_string(d), cx, cy, dials::alt_angle(d), 190, 40, WHITE, true);
  // The pressure window sits at (393, 217), 57 x 79.
  c.rounded(388, 212, 67, 89, 5, {0.32, 0.32, 0.34});
  c.rect(393, 217, 57, 79, GLASS);
  c.text("ALT", cx, 150, 30, WHITE, true);
  c.text("100 FT", cx, 352, 26, DIM, true);
  knob(c, 53, 452, 34);
}

void alt_pressure_strip(const Canvas& c) {
  c.fill_all({0.09, 0.09, 0.10});
  // Every tenth of an inch of mercury lies 28 pixels below the one above;
  // the value at the window's index is the setting.
  for (int tenths = 250; tenths <= 330; ++tenths) {
    const double setting = tenths / 10.0;
    const double y = dials::strip_position(-setting, dials::alt_pressure_y, 1003, 79);
    if (y < -20 || y > 1023) continue;
    c.text(fixed1(setting), 28.5, y, 23, WHITE, true);
    c.line(0, y, 5, y, 2, WHITE);
    c.line(52, y, 57, y, 2, WHITE);
    c.line(0, y + 14, 3, y + 14, 1.5, DIM);
    c.line(54, y + 14, 57, y + 14, 1.5, DIM);
  }
}

void alt_pressure_window(const Canvas& c) {
  c.fill_all({0.45, 0.45, 0.47});
  c.rect(3, 3, 51, 73, WINDOW);
  c.polygon({{0, 33.5}, {8, 39.5}, {0, 45.5}}, YELLOW);
  c.polygon({{57, 33.5}, {49, 39.5}, {57, 45.5}}, YELLOW);
}

// Airspeed and vertical speed ----------------------------------------------

void asi_dial(const Canvas& c) {
  const auto& d = dials::asi;
  dial_face(c, d.pivot.x, d.pivot.y, 252);
  dial_arc(c, d, 40, 85, 200, 209, WHITE);
  dial_arc(c, d, 48, 110, 210, 220, GREEN);
  dial_arc(c, d, 110, 150, 210, 220, YELLOW);
  dial_ticks(c, d, 0, 10, 10, 222, 238, 2.5, WHITE);
  dial_ticks(c, d, 20, 150, 5, 222, 238, 2.5, WHITE);
  dial_ticks(c, d, 20, 140, 10, 214, 238, 4.5, WHITE);
  c.scale_tick(d.pivot.x, d.pivot.y, d.angle(150), 200, 240, 6, RED);
  for (int v = 20; v <= 140; v += 20) dial_label(c, d, v, std::to_string(v), 162, 32);
  c.text("AIRSPEED", 256, 318, 26, WHITE, true);
  c.text("KNOTS", 256, 350, 26, DIM, true);
}

void vsi_dial(const Canvas& c) {
  const auto& d = dials::vsi;
  dial_face(c, d.pivot.x, d.pivot.y, 252);
  dial_ticks(c, d, -2000, 2000, 100, 224, 238, 2.5, WHITE);
  dial_ticks(c, d, -2000, 2000, 500, 206, 238, 5.5, WHITE);
  // The scale reads the same both ways from 0 at 9 o'clock: one "20" at 3 o'clock.
  for (int v = -1500; v <= 1500; v += 500) dial_label(c, d, v, std::to_string(std::abs(v) / 100), 178, 34);
  dial_label(c, d, 2000, "20", 178, 34);
  c.text("UP", 150, 190, 26, WHITE, true);
  c.text("DOWN", 150, 322, 26, WHITE, true);
  c.text("VERT SPEED", 256, 140, 26, DIM, true);
  c.text("100 FT/MIN", 256, 372, 26, DIM, true);
}

void long_needle(const Canvas& c) { c.pointer(71, 14, 55, 278, 10, WHITE, 12); }

// Magnetic compass ----------------------------------------------------------

void compass_housing(const Canvas& c) {
  c.rounded(4, 4, 504, 504, 40, {0.17, 0.17, 0.18});
  c.rounded(14, 14, 484, 484, 32, {0.10, 0.10, 0.11});
  c.rounded(46, 127, 418, 256, 14, {0.33, 0.33, 0.35});
  c.rect(54, 135, 402, 240, GLASS);
  c.text("COMPASS", 256, 84, 28, WHITE, true);
  // The deviation card: the heading to steer for each heading wanted.
  const char* headings[] = {"N", "30", "60", "E", "120", "150"};
  const char* steer[] = {"2", "31", "62", "92", "121", "149"};
  c.rounded(24, 392, 464, 96, 6, {0.86, 0.85, 0.80});
  c.line(24, 440, 488, 440, 1.5, {0.4, 0.4, 0.4});
  c.text("FOR", 70, 416, 26, {0.1, 0.1, 0.1}, true);
  c.text("STEER", 70, 464, 26, {0.1, 0.1, 0.1}, true);
  for (int i = 0; i < 6; ++i) {
    c.text(headings[i], 150 + 60 * i, 416, 26, {0.1, 0.1, 0.1}, true);
    c.text(steer[i], 150 + 60 * i, 464, 26, {0.1, 0.1, 0.1}, true);
  }
  for (double x : {40.0, 472.0}) c.screw(x, 40, 10);
}

// The card reads the heading under the lubber line at the window's centre:
// headings fall from left to right, N at both ends of the travel.
void compass_card(const Canvas& c) {
  c.fill_all({0.11, 0.11, 0.12});
  for (int h = -60; h <= 420; h += 5) {
    const double x = dials::strip_position(360.0 - h, dials::compass_x, 2330, 402);
    if (x < -30 || x > 2360) continue;
    const int heading = ((h % 360) + 360) % 360;
    const bool ten = heading % 10 == 0, thirty = heading % 30 == 0;
    c.line(x, 150, x, ten ? 190 : 172, ten ? 4 : 2.5, WHITE);
    if (thirty) {
      const char* names[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
      const bool cardinal = heading % 90 == 0;
      c.text(names[heading / 30], x, 100, cardinal ? 64 : 52, cardinal ? Colour{0.98, 0.98, 0.95} : WHITE, true);
    }
  }
  c.line(0, 146, 2330, 146, 2, DIM);
}

void compass_window(const Canvas& c) {
  c.rounded(0, 0, 402, 240, 10, WINDOW);
  c.rect(199, 12, 4, 216, LUBBER);
}

// Navigation receiver -------------------------------------------------------

constexpr double CARD_X = 253, CARD_Y = 252;

void framed_window(const Canvas& c, double x, double y, double w, double h) {
  c.rounded(x - 3, y - 3, w + 6, h + 6, 3, {0.30, 0.30, 0.32});
  c.rect(x, y, w, h, {12 / 255.0, 12 / 255.0, 14 / 255.0});
}

void hsi_disc(const Canvas& c) { c.circle(CARD_X, CARD_Y, 252, {0.09, 0.09, 0.10}); }

// The glideslope dots stand left of the centre, 54 pixels from the
// glideslope needle's pivot at (96, 255), where it turns 18 and 34 degrees
// (its full deflection) for them and where the course needle (175 pixels
// from (255, 96), 31.75 degrees either way at most) never reaches; the
// course dots lie across that needle's whole sweep.
constexpr double GS_DOTS_X = 150, GS_DOT_STEP = 18;

void hsi_face(const Canvas& c) {
  c.circle(CARD_X, CARD_Y, 200, FACE);
  for (int k = -4; k <= 4; ++k)
    if (k != 0) c.ring(255 + 19 * k, 252, 5, 2.5, WHITE);
  c.ring(255, 252, 9, 2.5, WHITE);
  for (int k = -2; k <= 2; ++k)
    if (k != 0) c.ring(GS_DOTS_X, 255 + GS_DOT_STEP * k, 5, 2.5, WHITE);
  c.line(GS_DOTS_X - 8, 255, GS_DOTS_X + 8, 255, 3, WHITE);
  framed_window(c, 363, 227, 85, 36);
  framed_window(c, 273, 307, 85, 36);
  framed_window(c, 172, 365, 168, 41);
  c.text("NAV", 200, 346, 24, DIM, true);
  c.text("GS", GS_DOTS_X, 192, 24, DIM, true);
}

void flag(const Canvas& c, Colour ground, const std::string& s) {
  c.rect(0, 0, 85, 36, ground);
  for (int i = -2; i < 12; ++i) c.line(i * 10, 36, i * 10 + 12, 0, 1.5, {ground.r * 0.8, ground.g * 0.8, ground.b * 0.8});
  c.text(s, 42.5, 18, 25, ground.g > 0.5 ? Colour{0.08, 0.08, 0.08} : WHITE, true);
}

// A needle bar from its pivot end, `length` long with a rounded tip and a
// shadow below it; the rest of the bitmap stays clear.
void yellow_bar(const Canvas& c, double length) {
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  c.line(3, 5, length, 5, 3, {0.04, 0.04, 0.04});
  c.line(3, 3.5, length - 2, 3.5, 5, FLAG_YELLOW);
  c.line(3, 3, length - 4, 3, 1.5, {1.0, 0.92, 0.45});
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
}

// The centre index under the card's top: two bars either side of the
// course needle's root, an index and no arrow.
void hsi_lubber(const Canvas& c) {
  c.rect(48, 22, 22, 5, LUBBER);
  c.rect(92, 22, 22, 5, LUBBER);
}

void hsi_card(const Canvas& c) {
  c.arc_band(CARD_X, CARD_Y, 201, 247, 0, 360, {0.16, 0.16, 0.18});
  for (int h = 0; h < 360; h += 5) {
    const bool ten = h % 10 == 0;
    c.tick(CARD_X, CARD_Y, h - 90.0, ten ? 228 : 236, 246, ten ? 3.5 : 2, WHITE);
  }
  for (int h = 0; h < 360; h += 30) {
    const double a = (h - 90.0) * geometry::PI / 180.0;
    c.text_rotated(std::to_string(h / 10), CARD_X + 212 * std::cos(a), CARD_Y + 212 * std::sin(a), 26, h, WHITE, true);
  }
}

void hsi_card_window(const Canvas& c) { c.arc_band(CARD_X, CARD_Y, 201, 247, 0, 360, WINDOW); }

void hsi_bezel(const Canvas& c) {
  // The instrument's square case around the round opening.
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, 512, 512);
  // The opening is centred on the card, which turns about (CARD_X, CARD_Y).
  cairo_arc(cr, CARD_X, CARD_Y, 247, 0, 2 * geometry::PI);
  c.colour({0.15, 0.15, 0.16});
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  bevel_ring(c, CARD_X, CARD_Y, 247, 256);
  // The lubber index at the top of the card.
  c.polygon({{CARD_X, 12}, {CARD_X - 9, 0}, {CARD_X + 9, 0}}, WHITE);
  knob(c, 53, 458, 34);
  c.text("OBS", 30, 404, 24, WHITE, true);
  // The frequency knob sits in the corner, clear of the card.
  knob(c, 466, 466, 40);
  c.shaded_circle(466, 466, 22, {0.5, 0.5, 0.52}, KNOB_DARK);
  c.text("FREQ", 470, 408, 22, WHITE, true);
  // The receiver knob's three positions, around it in the corner.
  c.text("OFF", 368, 22, 24, WHITE, true);
  c.text("VOL", 486, 106, 24, WHITE, true);
  c.text("ID", 494, 22, 24, WHITE, true);
}

void hsi_knob(const Canvas& c, double deg) {
  knob(c, 49, 37.5, 27);
  c.tick(49, 37.5, deg, 4, 23, 4, WHITE);
}

}  // namespace

bool draw_flight(int32_t id, Canvas& c) {
  switch (id) {
    case bitmaps::ALT_DIAL: alt_dial(c); break;
    case bitmaps::ALT_HUNDREDS_NEEDLE: c.pointer(71, 24, 50, 276, 9, WHITE, 12); break;
    case bitmaps::ALT_THOUSANDS_NEEDLE:
      c.polygon({{32, 14}, {72, 11}, {150, 12}, {188, 22}, {150, 32}, {72, 33}, {32, 30}}, WHITE);
      c.shaded_circle(72, 22, 14, {0.45, 0.45, 0.47}, {0.16, 0.16, 0.17});
      break;
    case bitmaps::ALT_TEN_THOUSANDS_NEEDLE:
      c.rect(0, 18.5, 188, 3, WHITE);
      c.polygon({{178, 6}, {214, 20}, {178, 34}}, WHITE);
      break;
    case bitmaps::ALT_PRESSURE_STRIP: alt_pressure_strip(c); break;
    case bitmaps::ALT_PRESSURE_MASK: alt_pressure_window(c); break;
    case bitmaps::ASI_DIAL: asi_dial(c); break;
    case bitmaps::ASI_NEEDLE:
    case bitmaps::VSI_NEEDLE: long_needle(c); break;
    case bitmaps::VSI_DIAL: vsi_dial(c); break;
    case bitmaps::COMPASS_HOUSING: compass_housing(c); break;
    case bitmaps::COMPASS_CARD: compass_card(c); break;
    case bitmaps::COMPASS_CARD_MASK: compass_window(c); break;
    case bitmaps::HSI_DISC: hsi_disc(c); break;
    case bitmaps::HSI_FACE: hsi_face(c); break;
    case bitmaps::HSI_TO_FROM_FLAG: flag(c, FLAG_RED, "NAV"); break;
    case bitmaps::HSI_TO_FROM_FLAG + 1: flag(c, FLAG_YELLOW, "TO"); break;
    case bitmaps::HSI_TO_FROM_FLAG + 2: flag(c, FLAG_YELLOW, "FROM"); break;
    case bitmaps::HSI_GS_FLAG: flag(c, FLAG_RED, "GS"); break;
    case bitmaps::HSI_COURSE_NEEDLE:
    case bitmaps::HSI_GLIDESLOPE_NEEDLE: yellow_bar(c, 175); break;
    case bitmaps::HSI_LUBBER: hsi_lubber(c); break;
    case bitmaps::HSI_CARD: hsi_card(c); break;
    case bitmaps::HSI_CARD_MASK: hsi_card_window(c); break;
    case bitmaps::HSI_BEZEL: hsi_bezel(c); break;
    case bitmaps::HSI_KNOB: hsi_knob(c, -157); break;
    case bitmaps::HSI_KNOB + 1: hsi_knob(c, 59); break;
    case bitmaps::HSI_KNOB + 2: hsi_knob(c, 2); break;
    default: return false;
  }
  return true;
}

}  // namespace artwork
