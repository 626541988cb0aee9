// The heat knob. Its picture follows the host's cabin heat and its click is
// the mouse area's own event; its icon callback also keeps the engine-state
// file schedule.
#include "engine/engine_state_files.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

constexpr uint32_t LOAD_CALL = 10;
constexpr uint32_t SAVE_CYCLE_END = 400;  // the cycle runs 0 … 400: 401 calls
constexpr uint32_t SAVE_POSITION = 300;
constexpr double SAVE_MIN_HOURS = 5.0;

constinit uint32_t heater_load_count = 0;
// Advances once per icon callback and goes back to 0 after SAVE_CYCLE_END, so it measures calls,
// not time.
constinit uint32_t heater_save_count = 0;

void GAUGE_CALL heater_gauge_cb(GAUGEHDR*, int32_t, uint32_t) {}

double GAUGE_CALL heater_knob_cb(ICON* icon) {
  // The count is raised before the test, so the tenth call loads the files. The first save
  // position comes at call 300, well after this, so stored values are read before they can be
  // overwritten.
  if (++heater_load_count == LOAD_CALL) load_engine_state();
  // The call that finds 400 only resets the count. Calls 1 to 400 count up, call 401 resets, and
  // call 701 reaches 300 again, so save positions lie 401 calls apart.
  if (heater_save_count >= SAVE_CYCLE_END) {
    heater_save_count = 0;
  } else if (++heater_save_count == SAVE_POSITION && engine_hours > SAVE_MIN_HOURS) {
    // Reached only with more than 5 engine hours. At or below that the files stay as they are, and
    // the next chance comes a full cycle later.
    save_engine_state();
  }
  return icon->source.value.number;
}

constinit ICON heater_knob{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::HEATER_KNOB, .position = {0, 0}, .offset = {0, 0},
               .gauge = &heater_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_CABIN_HEAT),
    .switch_type = 3,
    .scale = 0.0,
    .bias = 0.0,
    .count = 3,
    .callback = heater_knob_cb,
};

constinit ELEMENT_HEADER* heater_panel_next[] = {&heater_knob.header, nullptr};

constinit STATIC_IMAGE heater_panel{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::HEATER_PANEL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &heater_gauge, .next = heater_panel_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* heater_elements[] = {&heater_panel.header, nullptr};

constinit MOUSERECT heater_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_CABIN_HEAT),
    mouse_parent(0, 0, 201, 256, TOOLTIP_NONE),
    mouse_child_event(0, 0, 201, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, EVENT_CABIN_HEAT_TOGGLE),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR heater_gauge = gauge_header("heater", heater_elements, heater_mouse, heater_gauge_cb);
