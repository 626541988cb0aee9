// What the two side panels share: the host records that both refresh, the
// switch sound, the fuel sight level and the records of their switch icons.
#pragma once

#include "gauge_abi.h"
#include "frame/records.h"

// Module-level records, refreshed with lookup_var immediately before each read.
extern MODULE_VAR light3_record;                // TOKEN_TAXI_LIGHT
extern MODULE_VAR light4_record;                // TOKEN_LANDING_LIGHT
extern MODULE_VAR fuel_sight_condition_record;  // TOKEN_PITCH

void play_switch_sound();

// The level a sight gauge shows for fuel value `fuel`.
double fuel_sight_level(double fuel);

// The y axis of both fuel sight gauges.
double GAUGE_CALL fuel_sight_y_cb(MOVING_IMAGE* element);

// A switch of a side panel: a two-image icon, off and on.
constexpr ICON switch_icon(GAUGEHDR* gauge, int32_t bitmap, PIXPOINT position, uint32_t source,
                           ICON_CALLBACK callback, ELEMENT_HEADER** next) {
  return ICON{
      .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmap, .position = position, .offset = {0, 0},
                 .gauge = gauge, .next = next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
      .source = token(source),
      .switch_type = 0,
      .scale = 0.0,
      .bias = 0.0,
      .count = 2,
      .callback = callback,
  };
}
