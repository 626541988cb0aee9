#include "vc/fuel_travel.h"
#include "frame/host_ids.h"
#include "frame/records.h"
#include "vc/gauges.h"

namespace {

constinit MOVING_IMAGE fuelright_level{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = 120, .position = {0, 0}, .offset = {0, 0},
               .gauge = &fuelright_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_FUEL_RIGHT),
    .x_min = 0.0,
    .x_max = 0.0,
    .y_source = token(TOKEN_FUEL_RIGHT),
    .y_min = vc_fuel_y_min,
    .y_max = vc_fuel_y_max,
    .x_callback = vc_fuel_x_cb,
    .y_callback = vc_fuel_y_cb,
};

constinit ELEMENT_HEADER* fuelright_background_next[] = {&fuelright_level.header, nullptr};

constinit STATIC_IMAGE fuelright_background{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = 100, .position = {0, 0}, .offset = {0, 0},
               .gauge = &fuelright_gauge, .next = fuelright_background_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* fuelright_elements[] = {&fuelright_background.header, nullptr};

// A tooltip and no clicks.
constinit MOUSERECT fuelright_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY),
    mouse_parent(0, 0, 93, 410, TOOLTIP_FUEL_QUANTITY),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR fuelright_gauge = gauge_header("fuelright", fuelright_elements, fuelright_mouse);
