// State that several gauges of zeffosmall share. Plain variables, read and
// written directly by their owners; a change is seen at the reader's next call.
#pragma once

#include <cstdint>

#include "gauge_abi.h"

extern double oil_quantity;           // 1000 is a full sump; no floor, no ceiling
extern double engine_hours;
extern int32_t engine_running;        // nonzero while the engine runs
extern int32_t staged_oil_quantity;   // the amount being worked on in the service window
extern int32_t master_switch;         // 1 on, 0 off
extern int32_t starter_enable_switch; // 1 on, 0 off

// A switch flip: 1 from 0, 0 from anything else.
constexpr int32_t flipped(int32_t value) { return value == 0 ? 1 : 0; }

// The fixed axis of a moving image.
double GAUGE_CALL constant_one_cb(MOVING_IMAGE* element);

// Opens or closes the communication radio's close-up.
int32_t GAUGE_CALL panelswitch_1600_click(PIXPOINT* relative_point, uint32_t mouse_flags);
