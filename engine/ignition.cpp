// The ignition key. It never moves itself: each click asks the host for a
// move by one key event, chosen from the key's position as the host reports
// it and the half clicked. The starter switch guards the start event.
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/platform.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

constexpr int32_t KEY_POSITIONS = 5;

// Events by key position 0 … 4; any other position sends the last entry.
constexpr uint32_t ignition_down_events[] = {EVENT_MAGNETO_OFF,   EVENT_MAGNETO_DECREASE, EVENT_MAGNETO_LEFT_TO_RIGHT,
                                             EVENT_MAGNETO_RIGHT, EVENT_MAGNETO_LEFT,     EVENT_MAGNETO_LEFT};
constexpr uint32_t ignition_up_events[] = {EVENT_MAGNETO_RIGHT, EVENT_MAGNETO_LEFT,  EVENT_MAGNETO_BOTH,
                                           EVENT_MAGNETO_START, EVENT_MAGNETO_START, EVENT_MAGNETO_LEFT};
// With the starter switch off, the start event is replaced.
constexpr uint32_t ignition_up_events_no_starter[] = {EVENT_MAGNETO_RIGHT, EVENT_MAGNETO_LEFT, EVENT_MAGNETO_BOTH,
                                                      EVENT_MAGNETO_LEFT,  EVENT_MAGNETO_LEFT, EVENT_MAGNETO_LEFT};

constinit MODULE_VAR ignition_key_record = token(TOKEN_IGNITION_KEY);

int32_t key_position() {
  host()->lookup_var(&ignition_key_record);
  return ignition_key_record.value.integer;
}

std::size_t event_row(int32_t position) {
  return position >= 0 && position < KEY_POSITIONS ? static_cast<std::size_t>(position) : KEY_POSITIONS;
}

double GAUGE_CALL ignition_key_cb(ICON* icon) {
  const int32_t k = icon->source.value.integer;
  return k >= 0 && k < KEY_POSITIONS ? k : 3;
}

int32_t GAUGE_CALL ignition_turn_down_click(PIXPOINT*, uint32_t) {
  play_sound(SWITCH_SOUND);
  host()->trigger_key_event(ignition_down_events[event_row(key_position())], 0);
  return 1;
}

int32_t GAUGE_CALL ignition_turn_up_click(PIXPOINT*, uint32_t) {
  const int32_t k = key_position();
  const bool starter = starter_enable_switch == 1;
  const uint32_t event = (starter ? ignition_up_events : ignition_up_events_no_starter)[event_row(k)];
  // Held at start, the key goes on cranking without a click each time.
  if (!(k == 4 && starter)) play_sound(SWITCH_SOUND);
  host()->trigger_key_event(event, 0);
  return 1;
}

constinit ICON ignition_key{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::IGNITION_KEY, .position = {0, 0}, .offset = {0, 0},
               .gauge = &ignition_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_IGNITION_KEY),
    .switch_type = 3,
    .scale = 0.0,
    .bias = 0.0,
    .count = 5,
    .callback = ignition_key_cb,
};

constinit ELEMENT_HEADER* ignition_lock_next[] = {&ignition_key.header, nullptr};

constinit STATIC_IMAGE ignition_lock{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::IGNITION_LOCK, .position = {0, 0}, .offset = {0, 0},
               .gauge = &ignition_gauge, .next = ignition_lock_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_HOST_OPTION_10},
};

constinit ELEMENT_HEADER* ignition_elements[] = {&ignition_lock.header, nullptr};

constinit MOUSERECT ignition_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_NONE),
    mouse_parent(0, 0, 261, 280, TOOLTIP_IGNITION),
    mouse_child(0, 0, 131, 280, CURSOR_DOWN, MOUSE_LEFT_SINGLE | MOUSE_REPEAT, ignition_turn_down_click),
    mouse_child(131, 0, 130, 280, CURSOR_UP, MOUSE_LEFT_SINGLE | MOUSE_REPEAT, ignition_turn_up_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR ignition_gauge = gauge_header("ignition", ignition_elements, ignition_mouse);
