// The primer knob: a click sends the primer event and shows the knob pulled
// out for the next 17 updates.
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// The first count that shows the knob pushed in again. The callback counts before it compares, so
// the pulled picture lasts one update less than this number.
constexpr uint32_t PULLED_UPDATES_END = 18;

// Starts at the end value so that the knob is shown pushed in before the first click; a start at 0
// would show it pulled when the panel loads.
constinit uint32_t primer_count = PULLED_UPDATES_END;

double GAUGE_CALL primer_knob_cb(ICON*) {
  // After a click the next calls see 1, 2 … 17 and return 1; the eighteenth sees 18 and returns 0.
  ++primer_count;
  return primer_count < PULLED_UPDATES_END ? 1.0 : 0.0;
}

int32_t GAUGE_CALL primer_click(PIXPOINT*, uint32_t) {
  // A click while the knob is still out starts the 17 updates afresh, and the event is sent again
  // as well.
  primer_count = 0;
  host()->trigger_key_event(EVENT_PRIMER, 0);
  return 0;
}

constinit ICON primer_knob{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::PRIMER_KNOB, .position = {0, 0}, .offset = {0, 0},
               .gauge = &primer_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_PRIMER),
    .switch_type = 3,
    .scale = 0.0,
    .bias = 0.0,
    .count = 3,
    .callback = primer_knob_cb,
};

constinit ELEMENT_HEADER* primer_panel_next[] = {&primer_knob.header, nullptr};

constinit STATIC_IMAGE primer_panel{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::PRIMER_PANEL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &primer_gauge, .next = primer_panel_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* primer_elements[] = {&primer_panel.header, nullptr};

constinit MOUSERECT primer_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_PRIMER),
    mouse_parent(0, 0, 236, 256, TOOLTIP_NONE),
    mouse_child(0, 0, 236, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, primer_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR primer_gauge = gauge_header("primer", primer_elements, primer_mouse);
