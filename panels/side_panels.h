// What the two side panels share: the host records that both refresh, the
// switch sound and the fuel sight level.
#pragma once

#include "frame/gauge_abi.h"

// Module-level records, refreshed with lookup_var immediately before each read.
extern MODULE_VAR light3_record;                // host variable 619
extern MODULE_VAR light4_record;                // host variable 368
extern MODULE_VAR fuel_sight_condition_record;  // host variable 78

void play_switch_sound();

// The level a sight gauge shows for fuel value `fuel`.
double fuel_sight_level(double fuel);

// The y axis of both fuel sight gauges.
double GAUGE_CALL fuel_sight_y_cb(MOVING_IMAGE* element);
