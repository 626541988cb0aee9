// The records both fuel sights are built from: they differ only in the tank
// they show and the picture of its level.
#pragma once

#include <array>

#include "frame/records.h"
#include "resources/bitmap_ids.h"
#include "vc/fuel_travel.h"
#include "vc/gauges.h"

// The level: moves up and down with the tank's raw value.
constexpr MOVING_IMAGE vc_fuel_level(GAUGEHDR* gauge, int32_t bitmap, uint32_t tank) {
  return MOVING_IMAGE{
      .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmap, .position = {0, 0}, .offset = {0, 0},
                 .gauge = gauge, .next = nullptr, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
      .x_source = token(tank),
      .x_min = 0.0,
      .x_max = 0.0,
      .y_source = token(tank),
      .y_min = vc_fuel_y_min,
      .y_max = vc_fuel_y_max,
      .x_callback = vc_fuel_x_cb,
      .y_callback = vc_fuel_y_cb,
  };
}

// The sight glass both share, behind the level.
constexpr STATIC_IMAGE vc_fuel_background(GAUGEHDR* gauge, ELEMENT_HEADER** next) {
  return STATIC_IMAGE{
      .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::VC_FUEL_FRAME, .position = {0, 0}, .offset = {0, 0},
                 .gauge = gauge, .next = next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
  };
}

// A tooltip and no clicks.
constexpr std::array<MOUSERECT, 5> vc_fuel_mouse() {
  return {
      mouse_parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY),
      mouse_parent(0, 0, 93, 410, TOOLTIP_FUEL_QUANTITY),
      mouse_end_parent(),
      mouse_end_parent(),
      mouse_end(),
  };
}
