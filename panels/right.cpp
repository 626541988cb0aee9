// Right side panel: the module's master and starter switches, a switch that
// exists only here, two host-event switches, the large host switch, and the
// right tank's fuel sight gauge.
#include "panels/fuel_sight.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "panels/side_panels.h"
#include "resources/bitmap_ids.h"

namespace {

// Read only by right_upper_right_cb and changed only by its click handler; no event goes to the
// host.
constinit int32_t right_upper_right_switch = 1;

// On this panel icon 0 shows a switch that is on, icon 1 one that is off.

double GAUGE_CALL right_host_switch_cb(ICON* icon) { return icon->source.value.number == 0.0 ? 1.0 : 0.0; }

// While the master switch is off it keeps lights 3 and 4 off.
double GAUGE_CALL right_master_cb(ICON*) {
  // Both records are refreshed on every call, before the early return, so the tests below see the
  // host's current state.
  host()->lookup_var(&light4_record);
  host()->lookup_var(&light3_record);
  // With the master on, nothing is sent from here; relighting is left to toggle_light on the left
  // panel.
  if (master_switch == 1) return 0.0;
  // Toggles only a light reported as lit, because a toggle would otherwise switch it on. A light
  // at 1.0 gets the event, and once the host reports 0.0 the calls send nothing more.
  if (light4_record.value.number == 1.0) host()->trigger_key_event(EVENT_LANDING_LIGHT_TOGGLE, 0);
  if (light3_record.value.number == 1.0) host()->trigger_key_event(EVENT_TAXI_LIGHT_TOGGLE, 0);
  return 1.0;
}

// Any value other than 1 shows the off icon.
double GAUGE_CALL right_upper_right_cb(ICON*) { return right_upper_right_switch == 1 ? 0.0 : 1.0; }

double GAUGE_CALL right_starter_enable_cb(ICON*) { return starter_enable_switch == 1 ? 0.0 : 1.0; }

// The range of this axis runs negative, hence the sign.
double GAUGE_CALL right_fuel_x_cb(MOVING_IMAGE* element) { return -fuel_sight_level(element->x_source.value.number); }

// Changes the shared variable and nothing else. The lights follow when right_master_cb and the
// left panel's light callbacks next run.
int32_t GAUGE_CALL right_master_click(PIXPOINT*, uint32_t) {
  play_switch_sound();
  master_switch = flipped(master_switch);
  return 0;
}

// Keeps no position of its own: the host holds the state, and right_host_switch_cb draws the icon
// from the host's variable.
int32_t GAUGE_CALL right_upper_middle_click(PIXPOINT*, uint32_t) {
  play_switch_sound();
  host()->trigger_key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0);
  return 0;
}

// Flips a local value, so the click shows in the icon and has no effect on the host beyond the
// sound.
int32_t GAUGE_CALL right_upper_right_click(PIXPOINT*, uint32_t) {
  play_switch_sound();
  right_upper_right_switch = flipped(right_upper_right_switch);
  return 0;
}

// Works like right_upper_middle_click, with the host holding the switch's state.
int32_t GAUGE_CALL right_lower_left_click(PIXPOINT*, uint32_t) {
  play_switch_sound();
  host()->trigger_key_event(EVENT_PITOT_HEAT_TOGGLE, 0);
  return 0;
}

// Changes a variable shared across the module, so its effect is not limited to this panel's icon.
int32_t GAUGE_CALL right_starter_enable_click(PIXPOINT*, uint32_t) {
  play_switch_sound();
  starter_enable_switch = flipped(starter_enable_switch);
  return 0;
}

// The x range lies below zero, from -8.1 to -20.4, which is why right_fuel_x_cb turns the sign: a
// level of 12 becomes -12. The y axis uses the same callback and limits as the left tank.
constinit MOVING_IMAGE right_fuel{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmaps::RIGHT_FUEL, .position = right_fuel_position, .offset = {0, 0},
               .gauge = &right_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_FUEL_RIGHT),
    .x_min = right_fuel_x_min,
    .x_max = right_fuel_x_max,
    .y_source = token(TOKEN_FUEL_RIGHT),
    .y_min = fuel_sight_y_min,
    .y_max = fuel_sight_y_max,
    .x_callback = right_fuel_x_cb,
    .y_callback = fuel_sight_y_cb,
};

// The icons on TOKEN_BEACON read module switches, not the variable.
constinit ELEMENT_HEADER* right_starter_next[] = {&right_fuel.header, nullptr};
constinit ICON right_starter =
    switch_icon(&right_gauge, bitmaps::RIGHT_STARTER_SWITCH, {800, 239}, TOKEN_BEACON, right_starter_enable_cb, right_starter_next);
constinit ELEMENT_HEADER* right_lower_left_next[] = {&right_starter.header, nullptr};
// Shares right_host_switch_cb with the other host switches; the source token alone decides which
// state it shows.
constinit ICON right_lower_left =
    switch_icon(&right_gauge, bitmaps::RIGHT_PITOT_SWITCH, {674, 239}, TOKEN_PITOT_HEAT, right_host_switch_cb, right_lower_left_next);
constinit ELEMENT_HEADER* right_upper_right_next[] = {&right_lower_left.header, nullptr};
constinit ICON right_upper_right =
    switch_icon(&right_gauge, bitmaps::RIGHT_RED_SWITCH, {822, 134}, TOKEN_BEACON, right_upper_right_cb, right_upper_right_next);
constinit ELEMENT_HEADER* right_upper_middle_next[] = {&right_upper_right.header, nullptr};
constinit ICON right_upper_middle =
    switch_icon(&right_gauge, bitmaps::RIGHT_AVIONICS_SWITCH, {739, 134}, TOKEN_AVIONICS_MASTER, right_host_switch_cb, right_upper_middle_next);
constinit ELEMENT_HEADER* right_master_next[] = {&right_upper_middle.header, nullptr};
// This icon does more than show the switch: its callback puts lights 3 and 4 out while the master
// is off. Taking it out of the chain would end that too.
constinit ICON right_master = switch_icon(&right_gauge, bitmaps::RIGHT_RED_SWITCH, {653, 134}, TOKEN_BEACON, right_master_cb, right_master_next);
constinit ELEMENT_HEADER* right_large_next[] = {&right_master.header, nullptr};
constinit ICON right_large = switch_icon(&right_gauge, bitmaps::RIGHT_FUEL_PUMP_SWITCH, {932, 305}, TOKEN_FUEL_PUMP, right_host_switch_cb, right_large_next);
// The head of the chain: after the panel come the large switch, the master, the upper middle,
// upper right, lower left and starter switches, and the fuel picture last.
constinit ELEMENT_HEADER* right_panel_next[] = {&right_large.header, nullptr};

constinit STATIC_IMAGE right_panel{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::RIGHT_PANEL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &right_gauge, .next = right_panel_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* right_elements[] = {&right_panel.header, nullptr};

// Shared by the five small switches; the large one uses the single-click flag alone.
constexpr uint32_t MOUSE_LEFT_REPEAT = MOUSE_LEFT_SINGLE | MOUSE_REPEAT;

// Each small switch's area encloses the corner at which its icon is placed, such as 645, 125 for
// the master icon at 653, 134, so icon and area have to be moved together.
constinit MOUSERECT right_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY),
    mouse_parent(0, 0, 1024, 545, TOOLTIP_FUEL_QUANTITY),
    // The host sends this switch's event itself.
    mouse_child_event(909, 361, 115, 127, CURSOR_HAND, MOUSE_LEFT_SINGLE, EVENT_FUEL_PUMP_TOGGLE),
    mouse_child(645, 125, 78, 81, CURSOR_DOWN, MOUSE_LEFT_REPEAT, right_master_click),
    mouse_child(730, 125, 78, 81, CURSOR_DOWN, MOUSE_LEFT_REPEAT, right_upper_middle_click),
    mouse_child(815, 125, 78, 81, CURSOR_DOWN, MOUSE_LEFT_REPEAT, right_upper_right_click),
    mouse_child(665, 223, 78, 81, CURSOR_DOWN, MOUSE_LEFT_REPEAT, right_lower_left_click),
    mouse_child(792, 223, 78, 81, CURSOR_DOWN, MOUSE_LEFT_REPEAT, right_starter_enable_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

// Defined last, as it needs the element and mouse lists above, while the elements reach it through
// its declaration in gauges.h.
constinit GAUGEHDR right_gauge = gauge_header("right", right_elements, right_mouse);
