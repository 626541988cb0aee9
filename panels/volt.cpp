// Voltmeter: the bus voltage within 0 to 30 through the dial's table.
#include "panels/volt_dial.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

double GAUGE_CALL volt_needle_cb(NEEDLE* needle) {
  const double voltage = needle->source.value.number;
  // The dial's table runs from 0 to 30, so a reading outside it is pinned to the nearer end: -2
  // gives 0 and 31.5 gives 30.
  if (voltage < 0.0) return 0.0;
  if (voltage > 30.0) return 30.0;
  return voltage;
}

int32_t GAUGE_CALL volt_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_VOLTMETER);
  return 0;
}

// table_size has to match the rows of volt_table, which place 0, 15 and 30.
constinit NEEDLE volt_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::VOLT_NEEDLE, .position = volt_needle_position, .offset = {0, 11},
               .gauge = &volt_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_BUS_VOLTAGE),
    .table = volt_table,
    .table_size = 3,
    .turn_rate_limit = 88,
    .callback = volt_needle_cb,
};

// The needle is reached only through this list; volt_elements names just the dial, and nullptr
// ends both.
constinit ELEMENT_HEADER* volt_dial_next[] = {&volt_needle.header, nullptr};

constinit STATIC_IMAGE volt_dial{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::VOLT_DIAL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &volt_gauge, .next = volt_dial_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* volt_elements[] = {&volt_dial.header, nullptr};

// A child's corner counts from its parent's, so 0, 0, 256, 256 covers the square from 128 to 384.
// The two end-parent entries close the inner and then the outer area.
constinit MOUSERECT volt_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_ELECTRICAL_METER),
    mouse_parent(128, 128, 256, 256, TOOLTIP_ELECTRICAL_METER),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, volt_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR volt_gauge = gauge_header("volt", volt_elements, volt_mouse);
