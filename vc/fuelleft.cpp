#include "vc/fuel_travel.h"
#include "frame/host_ids.h"
#include "frame/records.h"
#include "vc/gauges.h"

namespace {

constinit MOVING_IMAGE fuelleft_level{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = 110, .position = {0, 0}, .offset = {0, 0},
               .gauge = &fuelleft_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_FUEL_LEFT),
    .x_min = 0.0,
    .x_max = 0.0,
    .y_source = token(TOKEN_FUEL_LEFT),
    .y_min = vc_fuel_y_min,
    .y_max = vc_fuel_y_max,
    .x_callback = vc_fuel_x_cb,
    .y_callback = vc_fuel_y_cb,
};

constinit ELEMENT_HEADER* fuelleft_background_next[] = {&fuelleft_level.header, nullptr};

constinit STATIC_IMAGE fuelleft_background{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = 100, .position = {0, 0}, .offset = {0, 0},
               .gauge = &fuelleft_gauge, .next = fuelleft_background_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* fuelleft_elements[] = {&fuelleft_background.header, nullptr};

// A tooltip and no clicks.
constinit MOUSERECT fuelleft_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY),
    mouse_parent(0, 0, 93, 410, TOOLTIP_FUEL_QUANTITY),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR fuelleft_gauge = gauge_header("fuelleft", fuelleft_elements, fuelleft_mouse);
