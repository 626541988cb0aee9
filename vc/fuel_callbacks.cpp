#include "vc/gauges.h"

// The virtual cockpit shows the raw level: no correction, no sideways move.
double GAUGE_CALL vc_fuel_x_cb(MOVING_IMAGE*) { return 0.0; }
double GAUGE_CALL vc_fuel_y_cb(MOVING_IMAGE* element) { return element->y_source.value.number; }
