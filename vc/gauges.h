// The gauge headers of zeffoVC, in `Linkage` order, and their shared callbacks.
#pragma once

#include "gauge_abi.h"

extern GAUGEHDR fuelleft_gauge;
extern GAUGEHDR fuelright_gauge;

double GAUGE_CALL vc_fuel_x_cb(MOVING_IMAGE* element);
double GAUGE_CALL vc_fuel_y_cb(MOVING_IMAGE* element);
