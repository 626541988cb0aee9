// The bench's stand-in attitude indicator and turn coordinator (not part
// of the release): drawn in the panel's style so that the six-pack reads as
// one set.
#include <cmath>
#include <string>

#include "bench/standin/standin_bitmaps.h"
#include "resources/artwork/parts.h"

namespace artwork {

namespace {

constexpr double C = standin::CENTRE;
constexpr Colour SKY{0.16, 0.42, 0.72};
constexpr Colour SKY_LIGHT{0.36, 0.62, 0.88};
constexpr Colour EARTH{0.42, 0.27, 0.12};
constexpr Colour EARTH_DARK{0.26, 0.16, 0.07};
constexpr Colour SYMBOL{0.98, 0.55, 0.10};

// The card: sky over earth, the horizon through the centre, pitch lines
// every 5 degrees to 20, and the bank pointer at the top.
void horizon_card(const Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, C);
  cairo_pattern_add_color_stop_rgb(sky, 0, SKY.r, SKY.g, SKY.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, SKY_LIGHT.r, SKY_LIGHT.g, SKY_LIGHT.b);
  cairo_rectangle(cr, 0, 0, 512, C);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  cairo_pattern_t* earth = cairo_pattern_create_linear(0, C, 0, 512);
  cairo_pattern_add_color_stop_rgb(earth, 0, EARTH.r, EARTH.g, EARTH.b);
  cairo_pattern_add_color_stop_rgb(earth, 1, EARTH_DARK.r, EARTH_DARK.g, EARTH_DARK.b);
  cairo_rectangle(cr, 0, C, 512, 512 - C);
  cairo_set_source(cr, earth);
  cairo_fill(cr);
  cairo_pattern_destroy(earth);
  c.rect(0, C - 2, 512, 4, WHITE);
  for (int deg = -20; deg <= 20; deg += 5) {
    if (deg == 0) continue;
    const double y = C - deg * standin::PITCH_PIXELS * 1.0;
    const double half = deg % 10 == 0 ? 42 : 22;
    c.scale_line(C - half, y, C + half, y, 3, WHITE);
    if (deg % 10 == 0)
      for (double side : {-1.0, 1.0}) c.text(std::to_string(std::abs(deg)), C + side * (half + 24), y, 24, WHITE, true);
  }
  // Ground lines converging on the centre, as the era's cards drew them.
  for (double a : {-60.0, -30.0, 30.0, 60.0}) {
    const double r = a * geometry::PI / 180.0;
    c.line(C, C + 10, C + 240 * std::sin(r), C + 240 * std::cos(r), 2.5, {0.70, 0.60, 0.45});
  }
  // The bank pointer turns with the card, under the fixed scale.
  c.polygon({{C, 72}, {C - 13, 94}, {C + 13, 94}}, WHITE);
}

// Left transparent outside the window: what lies under shows there.
void horizon_mask(const Canvas& c) { c.circle(C, C, standin::HORIZON_WINDOW, WINDOW); }

// The case under the card: what shows where the card does not.
void attitude_case(const Canvas& c) { c.circle(C, C, 252, {0.09, 0.09, 0.10}); }

// Bezel and fixed marks over the card: the bank scale at 10, 20, 30, 45
// and 60 degrees, the index at the top, the miniature aircraft.
void attitude_bezel(const Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_arc(cr, C, C, 240, 0, 2 * geometry::PI);
  cairo_arc(cr, C, C, standin::HORIZON_WINDOW, 0, 2 * geometry::PI);
  c.colour({0.13, 0.13, 0.14});
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  bevel_ring(c, C, C, 240, 252);
  bevel_ring(c, C, C, standin::HORIZON_WINDOW - 2, standin::HORIZON_WINDOW + 6);
  for (double bank : {-60.0, -45.0, -30.0, -20.0, -10.0, 10.0, 20.0, 30.0, 45.0, 60.0}) {
    const bool major = bank == 30 || bank == -30 || bank == 60 || bank == -60;
    c.scale_tick(C, C, -90 + bank, standin::HORIZON_WINDOW + 8, major ? 236 : 222, major ? 5 : 3, WHITE);
  }
  c.polygon({{C, C - standin::HORIZON_WINDOW - 8}, {C - 12, 38}, {C + 12, 38}}, SYMBOL);
  // The miniature aircraft: wings either side of a dot, fixed to the case.
  c.rect(C - 120, C - 4, 72, 8, SYMBOL);
  c.rect(C + 48, C - 4, 72, 8, SYMBOL);
  c.polygon({{C - 48, C - 4}, {C - 24, C + 18}, {C - 24, C + 26}, {C - 52, C + 4}}, SYMBOL);
  c.polygon({{C + 48, C - 4}, {C + 24, C + 18}, {C + 24, C + 26}, {C + 52, C + 4}}, SYMBOL);
  c.circle(C, C, 7, SYMBOL);
  knob(c, C, 472, 26);
}

// Turn coordinator: the symbol's wings at the L and R marks in a
// standard-rate turn, the ball's tube on its arc below.
void turn_face(const Canvas& c) {
  dial_face(c, C, C, 252);
  const double y = standin::TURN_AIRCRAFT_Y, r = 190;
  for (double side : {-1.0, 1.0}) {
    c.scale_tick(C, y, side > 0 ? 0 : 180, 150, 196, 6, WHITE);
    const double a = (side > 0 ? standin::STANDARD_RATE_DEG : 180 - standin::STANDARD_RATE_DEG);
    c.scale_tick(C, y, a, 150, 196, 6, WHITE);
    c.text_at(side > 0 ? "R" : "L", C, y, a + side * 12, r - 10, 34, WHITE, true);
  }
  c.text("TURN COORDINATOR", C, 110, 24, WHITE, true);
  c.text("2 MIN", C, 330, 26, DIM, true);
  c.text("NO PITCH", C, 446, 24, DIM, true);
  c.text("INFORMATION", C, 474, 24, DIM, true);
  // The tube on the ball's arc, its glass lit from above.
  cairo_t* cr = c.cr();
  const double py = standin::BALL_PIVOT_Y, arm = standin::BALL_ARM;
  const double a0 = (90 + standin::SLIP_LIMIT + 3) * geometry::PI / 180, a1 = (90 - standin::SLIP_LIMIT - 3) * geometry::PI / 180;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_arc_negative(cr, C, py, arm, a0, a1);
  c.colour({0.55, 0.55, 0.57});
  cairo_set_line_width(cr, 46);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc_negative(cr, C, py, arm, a0, a1);
  c.colour({0.80, 0.80, 0.74});
  cairo_set_line_width(cr, 38);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc_negative(cr, C, py, arm - 10, a0, a1);
  c.colour({0.94, 0.94, 0.90});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The aircraft seen from behind: wings, tail fin, a dot at the pivot.
void turn_aircraft(const Canvas& c) {
  const double px = standin::TURN_AIRCRAFT_PIVOT_X, py = standin::TURN_AIRCRAFT_PIVOT_Y;
  c.rounded(px - 140, py - 5, 280, 10, 5, WHITE);
  c.circle(px, py, 18, WHITE);
  c.polygon({{px - 5, py - 14}, {px - 3, py - 40}, {px + 3, py - 40}, {px + 5, py - 14}}, WHITE);
  c.circle(px, py, 6, {0.30, 0.30, 0.32});
}

// The ball at the end of its (transparent) arm.
void turn_ball(const Canvas& c) {
  c.shaded_circle(standin::BALL_ARM, 20, 16, {0.40, 0.40, 0.42}, {0.02, 0.02, 0.03});
}

void turn_wires(const Canvas& c) {
  c.line(20, 2, 20, 68, 3, {0.10, 0.10, 0.10});
  c.line(60, 2, 60, 68, 3, {0.10, 0.10, 0.10});
}

}  // namespace

bool draw_standin(int32_t id, Canvas& c) {
  switch (id) {
    case standin::ATTITUDE_CASE: attitude_case(c); break;
    case standin::HORIZON_CARD: horizon_card(c); break;
    case standin::HORIZON_CARD + 1: horizon_mask(c); break;
    case standin::ATTITUDE_BEZEL: attitude_bezel(c); break;
    case standin::TURN_FACE: turn_face(c); break;
    case standin::TURN_AIRCRAFT: turn_aircraft(c); break;
    case standin::TURN_BALL: turn_ball(c); break;
    case standin::TURN_WIRES: turn_wires(c); break;
    default: return false;
  }
  return true;
}

}  // namespace artwork
