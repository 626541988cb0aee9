// Vertical speed indicator: the vertical speed in the dial's units, within ±2000.
#include "instruments/vsi_dial.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// Factor from the host's value to the dial's units: 1000 becomes about 769.
constexpr double VSI_DIAL_UNITS = 0.7688247666709092;

// Scales first and limits afterwards, so the limits are in dial units and equal the end values of
// vsi_table. A host value of 3000 scales to about 2306 and returns 2000; -1000 returns about -769.
// The limit is reached at a host value of about 2601.
double GAUGE_CALL vsi_needle_cb(NEEDLE* needle) {
  const double rate = needle->source.value.number * VSI_DIAL_UNITS;
  if (rate > 2000.0) return 2000.0;
  if (rate < -2000.0) return -2000.0;
  return rate;
}

int32_t GAUGE_CALL vsi_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_VERTICAL_SPEED);
  return 0;
}

constexpr FAILURE_RECORD vsi_failures[] = {
    {FAILURE_KEY_PITOT_STATIC, FAILURE_KEEP, 0},
    {FAILURE_KEY_VERTICAL_SPEED_INDICATOR, FAILURE_KEEP, 0},
    {FAILURE_LIST_END, 0, 0},
};

// The callback's result is looked up in vsi_table, whose three entries stand for -2000, 0 and
// 2000. table_size has to be kept equal to that count by hand.
constinit NEEDLE vsi_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::VSI_NEEDLE, .position = vsi_needle_position, .offset = {71, 14},
               .gauge = &vsi_gauge, .next = nullptr, .failures = vsi_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_VERTICAL_SPEED),
    .table = vsi_table,
    .table_size = 3,
    .turn_rate_limit = 88,
    .callback = vsi_needle_cb,
};

constinit ELEMENT_HEADER* vsi_dial_next[] = {&vsi_needle.header, nullptr};

constinit STATIC_IMAGE vsi_dial{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::VSI_DIAL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &vsi_gauge, .next = vsi_dial_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

// Lists the dial alone, as the needle is reached through the dial's next list.
constinit ELEMENT_HEADER* vsi_elements[] = {&vsi_dial.header, nullptr};

constinit MOUSERECT vsi_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_VERTICAL_SPEED),
    mouse_parent(128, 128, 256, 256, TOOLTIP_VERTICAL_SPEED),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, vsi_window_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR vsi_gauge = gauge_header("vsi", vsi_elements, vsi_mouse);
