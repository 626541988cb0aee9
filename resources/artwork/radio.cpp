// The communication radio.
#include "resources/artwork/parts.h"
#include "resources/bitmap_ids.h"

namespace artwork {

namespace {

constexpr Colour RADIO{0.19, 0.19, 0.21};
constexpr Colour LAMP_DARK{0.22, 0.10, 0.10};
constexpr Colour LAMP_RED{1.0, 0.16, 0.12};

// A slim display strip where the figures stand (right-aligned in their box,
// centred on its middle row), its legend engraved above it.
void display_strip(const Canvas& c, double right, const char* label) {
  const double x = right - 186, y = 100, w = 190, h = 62;
  c.rounded(x - 6, y - 6, w + 12, h + 12, 6, {0.42, 0.42, 0.44});
  c.rounded(x - 3, y - 3, w + 6, h + 6, 5, {0.08, 0.08, 0.09});
  c.rect(x, y, w, h, {12 / 255.0, 12 / 255.0, 14 / 255.0});
  // The glass catches the light along its top.
  c.rect(x + 2, y + 2, w - 4, 3, {0.20, 0.20, 0.23});
  c.legend(label, x + w / 2, y - 26, 24, {0.72, 0.72, 0.70}, x + w / 2, y, 40);
}

void com_face(const Canvas& c) {
  c.rounded(0, 0, 1024, 288, 16, {0.28, 0.28, 0.30});
  c.rounded(5, 5, 1014, 278, 12, RADIO);
  // The display bezel, a shade darker, around both strips and the lamp.
  c.rounded(118, 50, 482, 130, 10, {0.15, 0.15, 0.16});
  display_strip(c, 322, "USE");
  display_strip(c, 589, "STBY");
  c.text("COM", 56, 100, 30, WHITE, true);
  c.text("1", 56, 140, 30, WHITE, true);
  c.text("ZEFFO", 56, 222, 24, DIM, true);
  c.text("TRANSCEIVER", 204, 206, 24, DIM, true);
  c.text("118-136 MHz", 480, 206, 24, DIM, true);
  // The arrow lamp's socket between the strips.
  c.circle(336.5, 124.5, 15, {0.10, 0.10, 0.11});
  // Exchange button.
  c.rounded(307, 227, 58, 35, 6, {0.40, 0.40, 0.42});
  c.rounded(310, 230, 52, 29, 5, {0.24, 0.24, 0.26});
  c.line(318, 240, 352, 240, 2.5, WHITE);
  c.polygon({{316, 240}, {324, 235}, {324, 245}}, WHITE);
  c.line(318, 250, 352, 250, 2.5, WHITE);
  c.polygon({{354, 250}, {346, 245}, {346, 255}}, WHITE);
  c.text("ACT", 656, 40, 24, WHITE, true);
  c.text("STBY", 770, 40, 24, WHITE, true);
  c.text("PWR", 708, 160, 24, WHITE, true);
  c.text("OFF", 650, 226, 24, DIM, true);
  c.text("ON", 770, 226, 24, DIM, true);
  // Tuning knob: megahertz on the upper half, 25 kHz steps on the lower.
  knob(c, 927, 182, 58);
  c.shaded_circle(927, 182, 34, {0.50, 0.50, 0.52}, KNOB_DARK);
  // Halves of the knob: MHz above, kHz below, down on the left, up on the right.
  c.text("MHz", 927, 104, 26, WHITE, true);
  c.text("kHz", 927, 266, 26, WHITE, true);
  for (double y : {150.0, 214.0}) {
    c.rect(846, y - 2.5, 20, 5, WHITE);
    c.rect(988, y - 2.5, 20, 5, WHITE);
    c.rect(995.5, y - 10, 5, 20, WHITE);
  }
  for (double x : {16.0, 1008.0})
    for (double y : {16.0, 272.0}) c.screw(x, y, 7);
}

void power_knob(const Canvas& c, bool on) {
  knob(c, 59.5, 32, 27);
  c.tick(59.5, 32, on ? -25 : -155, 4, 24, 4, on ? WHITE : DIM);
}

void selector(const Canvas& c, bool right) {
  c.shaded_circle(71, 53, 28, {0.36, 0.36, 0.38}, KNOB_DARK);
  c.tick(71, 53, right ? -55 : -125, -14, 30, 12, {0.80, 0.80, 0.78});
  c.tick(71, 53, right ? -55 : -125, 10, 28, 3, {0.20, 0.20, 0.20});
}

void lamp(const Canvas& c, int arrow) {
  c.circle(12.5, 12.5, 12, LAMP_DARK);
  if (arrow == 1) c.polygon({{3, 12.5}, {14, 4}, {14, 9}, {22, 9}, {22, 16}, {14, 16}, {14, 21}}, LAMP_RED);
  if (arrow == 2) c.polygon({{22, 12.5}, {11, 4}, {11, 9}, {3, 9}, {3, 16}, {11, 16}, {11, 21}}, LAMP_RED);
}

}  // namespace

bool draw_radio(int32_t id, Canvas& c) {
  switch (id) {
    case bitmaps::COM_FACE: com_face(c); break;
    case bitmaps::COM_POWER_KNOB: power_knob(c, true); break;
    case bitmaps::COM_POWER_KNOB + 1: power_knob(c, false); break;
    case bitmaps::COM_SELECTOR: selector(c, false); break;
    case bitmaps::COM_SELECTOR + 1: selector(c, true); break;
    case bitmaps::COM_ARROW: lamp(c, 0); break;
    case bitmaps::COM_ARROW + 1: lamp(c, 1); break;
    case bitmaps::COM_ARROW + 2: lamp(c, 2); break;
    default: return false;
  }
  return true;
}

}  // namespace artwork
