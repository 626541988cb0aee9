// Magnetic compass: a card strip moved sideways by the magnetic heading.
#include "instruments/magnetic_compass_card.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// The strip's headings decrease to the right, so the card runs reversed.
double GAUGE_CALL magnetic_compass_card_cb(MOVING_IMAGE* card) {
  // Heading 90 gives 270, and heading 0 gives 360, the far end of the strip.
  const double x = 360.0 - card->x_source.value.number;
  // A heading outside 0 to 360 would push the card past its travel, so it falls back to 0: heading
  // 365 gives -5 and heading -5 gives 365, and both return 0.
  if (x < 0.0 || x > 360.0) return 0.0;
  return x;
}

// Keeps no record of whether the window is open; the host does the toggling.
int32_t GAUGE_CALL magnetic_compass_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_MAGNETIC_COMPASS);
  return 0;
}

constexpr FAILURE_RECORD magnetic_compass_card_failures[] = {
    {FAILURE_KEY_MAGNETIC_COMPASS, FAILURE_KEEP, 0},
    {FAILURE_LIST_END, 0, 0},
};

// The range 0 to 360 matches what magnetic_compass_card_cb can return, so the two must change
// together. The vertical axis is held still by constant_one_cb with an empty range.
constinit MOVING_IMAGE magnetic_compass_card{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmaps::COMPASS_CARD, .position = magnetic_compass_card_position, .offset = {0, 0},
               .gauge = &magnetic_compass_gauge, .next = nullptr, .failures = magnetic_compass_card_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_MAGNETIC_HEADING),
    .x_min = magnetic_compass_card_x_min,
    .x_max = magnetic_compass_card_x_max,
    .y_source = token(TOKEN_NONE),
    .y_min = 0.0,
    .y_max = 0.0,
    .x_callback = magnetic_compass_card_cb,
    .y_callback = constant_one_cb,
};

// The card follows the housing in the chain and is therefore drawn after it.
constinit ELEMENT_HEADER* magnetic_compass_housing_next[] = {&magnetic_compass_card.header, nullptr};

constinit STATIC_IMAGE magnetic_compass_housing{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::COMPASS_HOUSING, .position = {0, 0}, .offset = {0, 0},
               .gauge = &magnetic_compass_gauge, .next = magnetic_compass_housing_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* magnetic_compass_elements[] = {&magnetic_compass_housing.header, nullptr};

// Both parents show the same tooltip; only the inner one holds a clickable child.
constinit MOUSERECT magnetic_compass_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_MAGNETIC_COMPASS),
    mouse_parent(128, 128, 256, 256, TOOLTIP_MAGNETIC_COMPASS),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, magnetic_compass_window_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR magnetic_compass_gauge =
    gauge_header("magnetic_compass", magnetic_compass_elements, magnetic_compass_mouse);
