/*
 * Defines callbacks declared in module_state.h, so that separate gauges can point to them.
 */
#include "host_ids.h"
#include "frame/module.h"
#include "frame/zeffosmall/module_state.h"

double GAUGE_CALL constant_one_cb(MOVING_IMAGE*) { return 1.0; }

int32_t GAUGE_CALL panelswitch_1600_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_RADIO_STACK);
  return 0;
}
