// Airspeed indicator: the airspeed through the dial's table, limited to 160.
#include "instruments/asi_dial.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// Only the top is limited: 175 gives 160, while 90 passes unchanged. The result is still an
// airspeed, not an angle; asi_table turns it into a needle position.
double GAUGE_CALL asi_needle_cb(NEEDLE* needle) {
  const double airspeed = needle->source.value.number;
  return airspeed > 160.0 ? 160.0 : airspeed;
}

// A toggle, so the same click closes the window again when it is open.
int32_t GAUGE_CALL asi_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_AIRSPEED);
  return 0;
}

constexpr FAILURE_RECORD asi_failures[] = {
    {FAILURE_KEY_PITOT_STATIC, FAILURE_KEEP, 0},
    {FAILURE_KEY_AIRSPEED_INDICATOR, FAILURE_KEEP, 0},
    {FAILURE_LIST_END, 0, 0},
};

// table_size must equal the number of entries in asi_table, at present 6; it is written by hand
// and does not follow the table.
constinit NEEDLE asi_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::ASI_NEEDLE, .position = asi_needle_position, .offset = {71, 14},
               .gauge = &asi_gauge, .next = nullptr, .failures = asi_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_AIRSPEED),
    .table = asi_table,
    .table_size = 6,
    .turn_rate_limit = 88,
    .callback = asi_needle_cb,
};

// The needle hangs below the dial so that it is drawn over it.
constinit ELEMENT_HEADER* asi_dial_next[] = {&asi_needle.header, nullptr};

constinit STATIC_IMAGE asi_dial{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::ASI_DIAL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &asi_gauge, .next = asi_dial_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* asi_elements[] = {&asi_dial.header, nullptr};

// The inner parent covers the middle 256 by 256 pixels, and its child fills it from its own corner
// at 0, 0.
constinit MOUSERECT asi_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_AIRSPEED),
    mouse_parent(128, 128, 256, 256, TOOLTIP_AIRSPEED),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, asi_window_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR asi_gauge = gauge_header("asi", asi_elements, asi_mouse);
