// Left side panel: four light switches gated by the master switch, and the
// left tank's fuel sight gauge. A click only moves a switch; the light
// callbacks bring the host into line on every update.
#include "panels/fuel_sight.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "panels/side_panels.h"
#include "resources/bitmap_ids.h"

namespace {

// Switch positions known to this panel alone, 1 for on and 0 for off. They start on, and flipped
// keeps them to these two values.
constinit int32_t left_light1_switch = 1;
constinit int32_t left_light2_switch = 1;
constinit int32_t left_light3_switch = 1;
constinit int32_t left_light4_switch = 1;

// Lights 1 and 2 have set events, resent for as long as their condition holds.
double set_light(int32_t light_switch, uint32_t on_event, uint32_t off_event) {
  // The on event needs the master switch as well, but the off event does not. With the switch at 1
  // and the master at 0, neither is sent from here.
  if (light_switch == 1) {
    if (master_switch == 1) host()->trigger_key_event(on_event, 0);
  } else if (light_switch == 0) {
    host()->trigger_key_event(off_event, 0);
  }
  // Returns the switch position, not the light's state, so the icon follows the click even when
  // the master switch holds the on event back.
  return light_switch;
}

// Lights 3 and 4 only have a toggle, sent while the host's state differs.
double toggle_light(int32_t light_switch, MODULE_VAR& record, uint32_t toggle_event) {
  // The lookup must come before the read, since it refreshes the record the light's state is taken
  // from.
  host()->lookup_var(&record);
  const double lit = record.value.number;
  if (light_switch == 1) {
    // A toggle sent to a lit light would put it out, hence the test for 0.0. With switch and
    // master at 1 and the light at 0.0, one toggle goes out; once the host reports 1.0, no more
    // follow. The master test also keeps this from working against right_master_cb, which puts the
    // same light out while the master is off.
    if (master_switch == 1 && lit == 0.0) host()->trigger_key_event(toggle_event, 0);
  } else if (light_switch == 0) {
    // The mirror case: toggles only while the light is reported lit, whatever the master switch
    // says.
    if (lit == 1.0) host()->trigger_key_event(toggle_event, 0);
  }
  return light_switch;
}

double GAUGE_CALL left_light1_cb(ICON*) { return set_light(left_light1_switch, EVENT_NAV_LIGHTS_ON, EVENT_NAV_LIGHTS_OFF); }
double GAUGE_CALL left_light2_cb(ICON*) { return set_light(left_light2_switch, EVENT_BEACON_ON, EVENT_BEACON_OFF); }
// light3_record and light4_record are also looked up by right_master_cb, so the two panels share
// them.
double GAUGE_CALL left_light3_cb(ICON*) { return toggle_light(left_light3_switch, light3_record, EVENT_TAXI_LIGHT_TOGGLE); }
double GAUGE_CALL left_light4_cb(ICON*) { return toggle_light(left_light4_switch, light4_record, EVENT_LANDING_LIGHT_TOGGLE); }

double GAUGE_CALL left_fuel_x_cb(MOVING_IMAGE* element) { return fuel_sight_level(element->x_source.value.number); }

// Takes the switch by reference so that one body serves four handlers. No event is sent here; the
// matching light callback reads the new value on its next call.
int32_t flip_with_sound(int32_t& light_switch) {
  play_switch_sound();
  light_switch = flipped(light_switch);
  return 0;
}

int32_t GAUGE_CALL left_light1_click(PIXPOINT*, uint32_t) { return flip_with_sound(left_light1_switch); }
int32_t GAUGE_CALL left_light2_click(PIXPOINT*, uint32_t) { return flip_with_sound(left_light2_switch); }
int32_t GAUGE_CALL left_light3_click(PIXPOINT*, uint32_t) { return flip_with_sound(left_light3_switch); }
int32_t GAUGE_CALL left_light4_click(PIXPOINT*, uint32_t) { return flip_with_sound(left_light4_switch); }

// The four light switches sit side by side.
constexpr ICON light_icon(int32_t x, uint32_t source, ICON_CALLBACK callback, ELEMENT_HEADER** next) {
  // Only x differs between the switches; the bitmap and the y of 372 are common to all four.
  return switch_icon(&left_gauge, bitmaps::LEFT_SWITCH, {x, 372}, source, callback, next);
}

// Both axes read the left tank's quantity, so the picture moves sideways and vertically together.
// The x range is given from 14.0 down to 8.1.
constinit MOVING_IMAGE left_fuel{
    .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmaps::LEFT_FUEL, .position = left_fuel_position, .offset = {0, 0},
               .gauge = &left_gauge, .next = nullptr, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_FUEL_LEFT),
    .x_min = left_fuel_x_min,
    .x_max = left_fuel_x_max,
    .y_source = token(TOKEN_FUEL_LEFT),
    .y_min = fuel_sight_y_min,
    .y_max = fuel_sight_y_max,
    .x_callback = left_fuel_x_cb,
    .y_callback = fuel_sight_y_cb,
};

// Written from the end of the chain upwards, because each list needs an element that is already
// defined. The host meets the panel first, then lights 1 to 4, then the fuel picture.
constinit ELEMENT_HEADER* left_light4_next[] = {&left_fuel.header, nullptr};
constinit ICON left_light4 = light_icon(331, TOKEN_LANDING_LIGHT, left_light4_cb, left_light4_next);
constinit ELEMENT_HEADER* left_light3_next[] = {&left_light4.header, nullptr};
constinit ICON left_light3 = light_icon(263, TOKEN_TAXI_LIGHT, left_light3_cb, left_light3_next);
constinit ELEMENT_HEADER* left_light2_next[] = {&left_light3.header, nullptr};
constinit ICON left_light2 = light_icon(184, TOKEN_BEACON, left_light2_cb, left_light2_next);
constinit ELEMENT_HEADER* left_light1_next[] = {&left_light2.header, nullptr};
constinit ICON left_light1 = light_icon(95, TOKEN_NAV_LIGHTS, left_light1_cb, left_light1_next);
constinit ELEMENT_HEADER* left_panel_next[] = {&left_light1.header, nullptr};

constinit STATIC_IMAGE left_panel{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::LEFT_PANEL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &left_gauge, .next = left_panel_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* left_elements[] = {&left_panel.header, nullptr};

// The switch areas are placed by hand, 4 to 8 pixels left of their icons: 90 for the icon at 95,
// 327 for the one at 331. Moving an icon means moving its area as well.
constinit MOUSERECT left_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY),
    mouse_parent(0, 0, 1023, 523, TOOLTIP_FUEL_QUANTITY),
    mouse_child(90, 382, 61, 61, CURSOR_HAND, MOUSE_LEFT_SINGLE, left_light1_click),
    mouse_child(176, 382, 61, 61, CURSOR_HAND, MOUSE_LEFT_SINGLE, left_light2_click),
    mouse_child(257, 382, 61, 61, CURSOR_HAND, MOUSE_LEFT_SINGLE, left_light3_click),
    mouse_child(327, 382, 61, 61, CURSOR_HAND, MOUSE_LEFT_SINGLE, left_light4_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR left_gauge = gauge_header("left", left_elements, left_mouse);
