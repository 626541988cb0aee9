// Oil pressure and temperature: the host's values while the sump holds 300
// or more, the oil shortfall below that. A click opens the service window,
// but only with the engine stopped.
#include "engine/oil_dial.h"
#include "frame/convert.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/platform.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

constexpr double LOW_OIL = 300.0;

constinit uint32_t oil_update_count = 0;
constinit MODULE_VAR oil_click_record = token(TOKEN_PARKED_SECONDS);

// Expects low <= high. A NaN fails both comparisons and is returned unchanged.
double clamped(double value, double low, double high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

double GAUGE_CALL oil_pressure_cb(NEEDLE* needle) {
  // A stopped engine shows zero whatever the oil or the host's value; engine_running is refreshed
  // by the tachometer's needle callback.
  if (engine_running == 0) return 0.0;
  // With low oil the pressure falls by 0.2 for each unit short: 300 would give 60, 200 gives 40
  // and 0 gives 0. At exactly 300 the host's value is used instead, where a source of 3000 gives
  // 3000 / 600 + 55 = 60.
  const double p = oil_quantity < LOW_OIL ? 60.0 - (LOW_OIL - oil_quantity) * 0.2
                                          : needle->source.value.number * 0.0016666666666666668 + 55.0;
  // The limits are the end values of oil_pressure_table. A negative oil quantity would give a
  // pressure below 0 and is held at 0.
  return clamped(p, 0.0, 100.0);
}

double GAUGE_CALL oil_temperature_cb(NEEDLE* needle) {
  // The navigation receiver's knob starts in position 1; this is the pair
  // it sends on leaving position 2.
  if (oil_update_count == 9) {
    // The count is tested before it is raised, so this pair goes out on the tenth call.
    host()->trigger_key_event(EVENT_NAV_IDENT_OFF, 0);
    host()->trigger_key_event(EVENT_DME_IDENT_OFF, 0);
  }
  ++oil_update_count;
  // Stays 0 with the engine stopped, which the final clamp lifts to 60, the lowest value on the
  // dial.
  double t = 0.0;
  if (engine_running != 0)
    t = oil_quantity < LOW_OIL ? (LOW_OIL - oil_quantity) * 0.5 + 200.0 : needle->source.value.number * 0.0125 + 100.0;
  // Tests a narrow band, not a crossing, so the sound is requested on each call while the quantity
  // lies between 99.9 and 100. At the tachometer's 0.00077 per update, a running engine takes
  // about 130 updates to pass through it.
  if (oil_quantity < 100.0 && oil_quantity > 99.9) play_sound(OUT_OF_OIL_SOUND);
  // Low oil reaches the upper limit early: 200 left gives 100 * 0.5 + 200 = 250, and 140 or less
  // reads 280.
  return clamped(t, 60.0, 280.0);
}

int32_t GAUGE_CALL oil_window_click(PIXPOINT*, uint32_t) {
  // Refreshes the record; without this call the test below would use the value of an earlier
  // click.
  host()->lookup_var(&oil_click_record);
  if (engine_running == 0 && oil_click_record.value.number > 10.0) {
    // Staged before the toggle so that the dipstick starts from the engine's present oil. This
    // also discards an amount left over from a cancelled visit.
    staged_oil_quantity = to_i32(oil_quantity);
    host()->panel_window_toggle(WINDOW_OIL_SERVICE);
  } else {
    // With the engine running, or 10 seconds or less on the parked record, the click toggles the
    // gauge's own window instead.
    host()->panel_window_toggle(WINDOW_OIL_GAUGE);
  }
  return 0;
}

constinit STATIC_IMAGE oil_overlay{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::OIL_OVERLAY, .position = {0, 0}, .offset = {0, 0},
               .gauge = &oil_gauge, .next = nullptr, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* oil_temperature_next[] = {&oil_overlay.header, nullptr};

// table_size must equal the number of entries in oil_temperature_table, and the callback's clamp
// to 60 … 280 matches that table's first and last values.
constinit NEEDLE oil_temperature_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::OIL_NEEDLE, .position = oil_temperature_needle_position, .offset = {0, 6},
               .gauge = &oil_gauge, .next = oil_temperature_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_OIL_TEMPERATURE),
    .table = oil_temperature_table,
    .table_size = 5,
    .turn_rate_limit = 1,
    .callback = oil_temperature_cb,
};

constinit ELEMENT_HEADER* oil_pressure_next[] = {&oil_temperature_needle.header, nullptr};

constinit NEEDLE oil_pressure_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::OIL_NEEDLE, .position = oil_pressure_needle_position, .offset = {0, 6},
               .gauge = &oil_gauge, .next = oil_pressure_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_OIL_PRESSURE),
    .table = oil_pressure_table,
    .table_size = 4,
    .turn_rate_limit = 1,
    .callback = oil_pressure_cb,
};

constinit ELEMENT_HEADER* oil_face_next[] = {&oil_pressure_needle.header, nullptr};

constinit STATIC_IMAGE oil_face{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::OIL_FACE, .position = {0, 0}, .offset = {0, 0},
               .gauge = &oil_gauge, .next = oil_face_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

// The list names only the face. The rest hangs from it through the next arrays: face, pressure
// needle, temperature needle, then the overlay.
constinit ELEMENT_HEADER* oil_elements[] = {&oil_face.header, nullptr};

constinit MOUSERECT oil_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_OIL),
    mouse_parent(128, 128, 256, 256, TOOLTIP_OIL),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, oil_window_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR oil_gauge = gauge_header("oil", oil_elements, oil_mouse);
