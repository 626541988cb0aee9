// Tachometer with the engine-hour counter. Its needle callback is the
// engine's clock: every update decides whether the engine runs and, while it
// does, uses oil and adds hours.
#include "engine/rpm_dial.h"
#include <cmath>

#include "frame/convert.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

constexpr double OIL_PER_UPDATE = 0.00077;
// Added per callback, not per measured second, so the counter's pace depends on how often the host
// updates this needle. The same holds for the oil used.
constexpr double HOURS_PER_UPDATE = 0.0007045983;
constexpr double RPM_LIMIT = 3500.0;

constinit MODULE_VAR rpm_engine_record = token(TOKEN_ENGINE_RUNNING);
// Position of the ones drum, written by rpm_digit0_cb and read by the higher drums while they
// turn. A drum evaluated before digit 0 would turn by the previous update's value.
constinit double rpm_digit_roll = 0.0;

double GAUGE_CALL rpm_needle_cb(NEEDLE* needle) {
  const double speed = needle->source.value.number;
  host()->lookup_var(&rpm_engine_record);
  // The shared flag that the oil gauge reads: zero means stopped, any other value running.
  engine_running = to_i32(rpm_engine_record.value.number);
  if (engine_running != 0) {
    oil_quantity -= OIL_PER_UPDATE;
    engine_hours += HOURS_PER_UPDATE;
  }
  // Limits only what the needle shows, and only upward; oil and hours do not depend on the speed.
  return speed > RPM_LIMIT ? RPM_LIMIT : speed;
}

// Takes 10 off until below 10; fmod gives the same exact result at once,
// so that hours read from a file as 1e300 cannot stall the host.
double below_ten(double value) { return value >= 10.0 ? std::fmod(value, 10.0) : value; }

double GAUGE_CALL rpm_digit0_cb(MOVING_IMAGE*) {
  // Turns continuously and is negated, as are the other drums' positions: 1234.5 hours give -4.5.
  rpm_digit_roll = -below_ten(engine_hours);
  return rpm_digit_roll;
}

// Drum k's thresholds n + t with t = 1 - 10^-k, as the nearest doubles of
// the decimal constants, and its multiplier 10^-k.
struct Drum {
  double multiplier;
  double thresholds[10];
};

constexpr Drum drums[] = {
    {0.1, {0.9, 1.9, 2.9, 3.9, 4.9, 5.9, 6.9, 7.9, 8.9, 9.9}},
    {0.01, {0.99, 1.99, 2.99, 3.99, 4.99, 5.99, 6.99, 7.99, 8.99, 9.99}},
    {0.001, {0.999, 1.999, 2.999, 3.999, 4.999, 5.999, 6.999, 7.999, 8.999, 9.999}},
    {0.0001, {0.9999, 1.9999, 2.9999, 3.9999, 4.9999, 5.9999, 6.9999, 7.9999, 8.9999, 9.9999}},
    {0.00001, {0.99999, 1.99999, 2.99999, 3.99999, 4.99999, 5.99999, 6.99999, 7.99999, 8.99999, 9.99999}},
};

// The drum rests on a whole digit and turns with the ones drum only while
// every lower digit reads 9.
double drum_position(const Drum& drum) {
  // Brings this drum's digit before the point. For the tens drum, 1234.5 hours become 123.45, then
  // 3.45, so x is -3.45.
  const double x = -below_ten(engine_hours * drum.multiplier);
  for (int n = 0; n < 10; ++n) {
    // The values are negative, so the order along the drum is next < turn < rest. For n = 3 on the
    // tens drum they are -4, -3.9 and -3.
    const double rest = static_cast<double>(-n), turn = -drum.thresholds[n], next = static_cast<double>(-n - 1);
    if (turn < x && x <= rest) return rest;
    // At 1239.5 hours the tens drum has x = -3.95 and the ones drum stands at -9.5, so the result
    // is -9.5 + 6 = -3.5, halfway from 3 to 4. The offset 9 - n makes the turn start at -n, when
    // the ones drum reads 9, and end at -n - 1, so the drum does not jump at either end.
    if (next < x && x <= turn) return rpm_digit_roll + (9 - n);
  }
  // The ten steps cover everything above -10 up to 0. Only a positive x, from negative hours, or a
  // NaN gets here.
  return x;
}

// Digit k uses drums[k - 1], because digit 0 rolls freely and has no thresholds.
double GAUGE_CALL rpm_digit1_cb(MOVING_IMAGE*) { return drum_position(drums[0]); }
double GAUGE_CALL rpm_digit2_cb(MOVING_IMAGE*) { return drum_position(drums[1]); }
double GAUGE_CALL rpm_digit3_cb(MOVING_IMAGE*) { return drum_position(drums[2]); }
double GAUGE_CALL rpm_digit4_cb(MOVING_IMAGE*) { return drum_position(drums[3]); }
double GAUGE_CALL rpm_digit5_cb(MOVING_IMAGE*) { return drum_position(drums[4]); }

int32_t GAUGE_CALL rpm_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_TACHOMETER);
  return 0;
}

constinit NEEDLE rpm_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::RPM_NEEDLE, .position = rpm_needle_position, .offset = {73, 14},
               .gauge = &rpm_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_ENGINE_RPM),
    .table = rpm_table,
    .table_size = 3,
    .turn_rate_limit = 88,
    .callback = rpm_needle_cb,
};

// Builds one digit drum; it is constexpr because the constinit objects below need constant
// initialisers. The drums differ only in bitmap, x position, successor and y callback. The y
// callbacks take their position from engine_hours and ignore the element passed to them, so the
// altitude source does not affect their result.
constexpr MOVING_IMAGE drum(int32_t bitmap, int32_t x, ELEMENT_HEADER** next, MOVING_IMAGE_CALLBACK callback) {
  return MOVING_IMAGE{
      .header = {.kind = ELEMENT_MOVING_IMAGE, .bitmap_id = bitmap, .position = {x, rpm_drum_y}, .offset = {0, 0},
                 .gauge = &rpm_gauge, .next = next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
      .x_source = token(TOKEN_NONE),
      .x_min = 0.0,
      .x_max = 0.0,
      .y_source = token(TOKEN_ALTITUDE),
      .y_min = rpm_drum_y_min,
      .y_max = rpm_drum_y_max,
      .x_callback = constant_one_cb,
      .y_callback = callback,
  };
}

// The chain is written from its tail, since each next array takes the address of an element
// defined before it. Read from the face it runs digit 0 to digit 5 and ends with the needle.
constinit ELEMENT_HEADER* rpm_digit5_next[] = {&rpm_needle.header, nullptr};
constinit MOVING_IMAGE rpm_digit5 = drum(bitmaps::RPM_DRUM, rpm_drum_x[0], rpm_digit5_next, rpm_digit5_cb);
constinit ELEMENT_HEADER* rpm_digit4_next[] = {&rpm_digit5.header, nullptr};
constinit MOVING_IMAGE rpm_digit4 = drum(bitmaps::RPM_DRUM, rpm_drum_x[1], rpm_digit4_next, rpm_digit4_cb);
constinit ELEMENT_HEADER* rpm_digit3_next[] = {&rpm_digit4.header, nullptr};
constinit MOVING_IMAGE rpm_digit3 = drum(bitmaps::RPM_DRUM, rpm_drum_x[2], rpm_digit3_next, rpm_digit3_cb);
constinit ELEMENT_HEADER* rpm_digit2_next[] = {&rpm_digit3.header, nullptr};
constinit MOVING_IMAGE rpm_digit2 = drum(bitmaps::RPM_DRUM, rpm_drum_x[3], rpm_digit2_next, rpm_digit2_cb);
constinit ELEMENT_HEADER* rpm_digit1_next[] = {&rpm_digit2.header, nullptr};
constinit MOVING_IMAGE rpm_digit1 = drum(bitmaps::RPM_RED_DRUM, rpm_drum_x[4], rpm_digit1_next, rpm_digit1_cb);
constinit ELEMENT_HEADER* rpm_digit0_next[] = {&rpm_digit1.header, nullptr};
// Digits count up from the ones while rpm_drum_x is indexed from the highest digit, so digit k
// takes entry 5 - k.
constinit MOVING_IMAGE rpm_digit0 = drum(bitmaps::RPM_RED_DRUM, rpm_drum_x[5], rpm_digit0_next, rpm_digit0_cb);

constinit ELEMENT_HEADER* rpm_face_next[] = {&rpm_digit0.header, nullptr};

constinit STATIC_IMAGE rpm_face{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::RPM_FACE, .position = {0, 0}, .offset = {0, 0},
               .gauge = &rpm_gauge, .next = rpm_face_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* rpm_elements[] = {&rpm_face.header, nullptr};

constinit MOUSERECT rpm_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_TACHOMETER),
    mouse_parent(128, 128, 256, 256, TOOLTIP_TACHOMETER),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, rpm_window_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR rpm_gauge = gauge_header("rpm", rpm_elements, rpm_mouse);
