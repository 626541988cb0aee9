// Altimeter: three pointers geared from the altitude, the pressure window
// from the altimeter setting, and the setting knob's two key events.
#include "instruments/alt_dial.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// Degrees per unit of altitude for one turn per 1000; deliberately a little
// above the nearest double to 0.36.
constexpr double ALT_DEGREES_PER_UNIT = 0.3600000000000101;

// The strip's range is negative, so the sign is turned: a setting of 29.92 gives -29.92, which
// lies between alt_pressure_y_min (-32.0) and alt_pressure_y_max (-28.7).
double GAUGE_CALL alt_pressure_y_cb(MOVING_IMAGE* window) { return window->y_source.value.number * -1.0; }

// One turn per 1000, less a fixed 90 degrees: 0 gives -90, 250 gives about 0 and 500 about 90. The
// angle is not wrapped, so 2500 gives about 810.
double GAUGE_CALL alt_hundreds_needle_cb(NEEDLE* needle) {
  return needle->source.value.number * ALT_DEGREES_PER_UNIT - 90.0;
}

// A tenth of the hundreds rate, one turn per 10000: 5000 gives about 90.
double GAUGE_CALL alt_thousands_needle_cb(NEEDLE* needle) {
  return needle->source.value.number * ALT_DEGREES_PER_UNIT * 0.1 - 90.0;
}

// A hundredth of the hundreds rate, one turn per 100000: 10000 gives about -54.
double GAUGE_CALL alt_ten_thousands_needle_cb(NEEDLE* needle) {
  return needle->source.value.number * ALT_DEGREES_PER_UNIT * 0.01 - 90.0;
}

int32_t GAUGE_CALL alt_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_ALTIMETER);
  return 0;
}

// FAILURE_LIST_END closes the list, so a new key goes before it.
constexpr FAILURE_RECORD alt_ten_thousands_failures[] = {
    {FAILURE_KEY_PITOT_STATIC, FAILURE_KEEP, 0},
    {FAILURE_KEY_ALTIMETER, FAILURE_KEEP, 0},
    {FAILURE_LIST_END, 0, 0},
};

// The callback already returns an angle, so there is no table and its size is 0. The three
// pointers share alt_needle_position as pivot; just the offset differs, since it belongs to each
// bitmap.
constinit NEEDLE alt_ten_thousands_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::ALT_TEN_THOUSANDS_NEEDLE, .position = alt_needle_position, .offset = {0, 20},
               .gauge = &alt_gauge, .next = nullptr, .failures = alt_ten_thousands_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_ALTITUDE),
    .table = nullptr,
    .table_size = 0,
    .turn_rate_limit = 88,
    .callback = alt_ten_thousands_needle_cb,
};

// Each next list takes the address of an element defined above it, so the chain is written from
// its end: ten-thousands pointer first, dial last. Drawing runs the other way, which puts this
// pointer over the other two.
constinit ELEMENT_HEADER* alt_thousands_next[] = {&alt_ten_thousands_needle.header, nullptr};

constinit NEEDLE alt_thousands_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::ALT_THOUSANDS_NEEDLE, .position = alt_needle_position, .offset = {72, 22},
               .gauge = &alt_gauge, .next = alt_thousands_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_ALTITUDE),
    .table = nullptr,
    .table_size = 0,
    .turn_rate_limit = 88,
    .callback = alt_thousands_needle_cb,
};

constinit ELEMENT_HEADER* alt_hundreds_next[] = {&alt_thousands_needle.header, nullptr};

constinit NEEDLE alt_hundreds_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::ALT_HUNDREDS_NEEDLE, .position = alt_needle_position, .offset = {71, 24},
               .gauge = &alt_gauge, .next = alt_hundreds_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_ALTITUDE),
    .table = nullptr,
    .table_size = 0,
    .turn_rate_limit = 88,
    .callback = alt_hundreds_needle_cb,
};

constinit ELEMENT_HEADER* alt_pressure_next[] = {&alt_hundreds_needle.header, nullptr};

// Only the vertical axis moves. The horizontal one has no source, an empty range and
// constant_one_cb as a fixed value.
constinit MOVING_IMAGE alt_pressure_window{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmaps::ALT_PRESSURE_STRIP, .position = alt_pressure_position, .offset = {0, 0},
               .gauge = &alt_gauge, .next = alt_pressure_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_NONE),
    .x_min = 0.0,
    .x_max = 0.0,
    .y_source = token(TOKEN_ALTIMETER_SETTING),
    .y_min = alt_pressure_y_min,
    .y_max = alt_pressure_y_max,
    .x_callback = constant_one_cb,
    .y_callback = alt_pressure_y_cb,
};

constinit ELEMENT_HEADER* alt_dial_next[] = {&alt_pressure_window.header, nullptr};

constinit STATIC_IMAGE alt_dial{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::ALT_DIAL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &alt_gauge, .next = alt_dial_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

// Holds just the root; the other elements are reached through the next lists, starting at the
// dial.
constinit ELEMENT_HEADER* alt_elements[] = {&alt_dial.header, nullptr};

// Child areas are placed relative to their parent. The knob's parent is 74 wide and split into two
// halves of 37, the left one lowering the setting and the right one raising it. These halves carry
// event ids, while the dial area calls a handler.
constinit MOUSERECT alt_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_ALTIMETER),
    mouse_parent(128, 128, 256, 256, TOOLTIP_ALTIMETER),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, alt_window_click),
    mouse_end_parent(),
    mouse_parent(16, 416, 74, 72, TOOLTIP_ALTIMETER_SETTING_KNOB),
    mouse_child_event(0, 0, 37, 72, CURSOR_DOWN, MOUSE_LEFT_SINGLE | MOUSE_REPEAT, EVENT_ALTIMETER_SETTING_DOWN),
    mouse_child_event(37, 0, 37, 72, CURSOR_UP, MOUSE_LEFT_SINGLE | MOUSE_REPEAT, EVENT_ALTIMETER_SETTING_UP),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

// Stands outside the unnamed namespace because Linkage refers to it from another source file.
constinit GAUGEHDR alt_gauge = gauge_header("alt", alt_elements, alt_mouse);
