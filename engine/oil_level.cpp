// The oil service window: the dipstick shows the staged amount, the bottle
// fills it, OK makes it the engine's oil and CANCEL leaves without change.
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// 0 while the dipstick is in, 1 while it is out. Both icon callbacks read it, so one click changes
// the bay picture and the dipstick together.
constinit int32_t oil_level_dipstick_out = 0;

double GAUGE_CALL oil_level_view_cb(ICON*) { return oil_level_dipstick_out; }

// Upper bounds of the wetted images 0 to 9; 951 and more is image 10.
constexpr int32_t dipstick_bands[] = {50, 150, 250, 350, 450, 550, 650, 750, 850, 950};

// A negative amount (consumption has no floor) falls in the lowest band.
double GAUGE_CALL oil_level_dipstick_cb(ICON*) {
  // With the dipstick in, the result is image 0, the same one the lowest band gives.
  if (oil_level_dipstick_out != 1) return 0.0;
  // Finds the first band whose upper bound is not exceeded. 50 stays in image 0 and 51 gives image
  // 1; 300 exceeds 50, 150 and 250 but not 350, so it gives image 3. The test image < 10 comes
  // first and keeps the index inside the array; 1000 runs through all ten bounds and gives 10.
  int image = 0;
  while (image < 10 && staged_oil_quantity > dipstick_bands[image]) ++image;
  return image;
}

int32_t GAUGE_CALL oil_level_pull_click(PIXPOINT*, uint32_t) {
  // Acts only from the other state, so repeated clicks on the pull area change nothing.
  if (oil_level_dipstick_out == 0) oil_level_dipstick_out = 1;
  return 0;
}

int32_t GAUGE_CALL oil_level_push_click(PIXPOINT*, uint32_t) {
  if (oil_level_dipstick_out == 1) oil_level_dipstick_out = 0;
  return 0;
}

int32_t GAUGE_CALL oil_level_ok_click(PIXPOINT*, uint32_t) {
  // The staged amount is a whole number, so confirming without adding oil also replaces any
  // fraction in oil_quantity. The files are not written here; the new amount reaches them at the
  // next scheduled save.
  oil_quantity = staged_oil_quantity;
  // A toggle, not a close: it hides the window because the click can only come while it is shown.
  host()->panel_window_toggle(WINDOW_OIL_SERVICE);
  return 0;
}

int32_t GAUGE_CALL oil_level_cancel_click(PIXPOINT*, uint32_t) {
  // The staged amount is left as it is. That does no harm to the next visit, since the oil gauge's
  // click stages the engine's oil again before it opens this window.
  host()->panel_window_toggle(WINDOW_OIL_SERVICE);
  return 0;
}

int32_t GAUGE_CALL oil_level_add_click(PIXPOINT*, uint32_t) {
  // Sets the amount rather than adding to it, so further clicks have no effect. The dipstick shows
  // image 10 at once if it is out, while the engine's oil waits for OK.
  staged_oil_quantity = 1000;
  return 0;
}

// The count of 11 covers images 0 to 10, the full range of the callback; a new band needs another
// image and a higher count.
constinit ICON oil_level_dipstick{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::OIL_DIPSTICK, .position = {372, 367}, .offset = {0, 0},
               .gauge = &oil_level_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_BRIGHT},
    .source = token(TOKEN_OIL_LEVEL_ICONS),
    .switch_type = 3,
    .scale = 0.0,
    .bias = 0.0,
    .count = 11,
    .callback = oil_level_dipstick_cb,
};

constinit ELEMENT_HEADER* oil_level_view_next[] = {&oil_level_dipstick.header, nullptr};

constinit ICON oil_level_view{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::OIL_BAY, .position = {0, 0}, .offset = {0, 0},
               .gauge = &oil_level_gauge, .next = oil_level_view_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_BRIGHT},
    .source = token(TOKEN_OIL_LEVEL_ICONS),
    .switch_type = 3,
    .scale = 0.0,
    .bias = 0.0,
    .count = 2,
    .callback = oil_level_view_cb,
};

constinit ELEMENT_HEADER* oil_level_bay_next[] = {&oil_level_view.header, nullptr};

constinit STATIC_IMAGE oil_level_bay{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::OIL_BAY, .position = {0, 0}, .offset = {0, 0},
               .gauge = &oil_level_gauge, .next = oil_level_bay_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_BRIGHT | DRAW_HOST_OPTION_10},
};

// The bay leads to the view icon and that one to the dipstick, both through their next arrays.
constinit ELEMENT_HEADER* oil_level_elements[] = {&oil_level_bay.header, nullptr};

constinit MOUSERECT oil_level_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_AIRSPEED),
    mouse_parent(0, 0, 800, 600, TOOLTIP_NONE),
    mouse_child(246, 56, 62, 54, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_level_pull_click),
    mouse_child(159, 54, 81, 62, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_level_push_click),
    mouse_child(641, 553, 103, 29, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_level_ok_click),
    mouse_child(533, 553, 103, 29, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_level_cancel_click),
    mouse_child(27, 390, 107, 186, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_level_add_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR oil_level_gauge = gauge_header("oil_level", oil_level_elements, oil_level_mouse);
