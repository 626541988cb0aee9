// Communication radio: active and standby frequencies kept by the module,
// tuning, exchange and power; the host learns the active frequency through
// EVENT_COM_FREQUENCY_SET in BCD.
#include <bit>

#include "frame/convert.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/platform.h"
#include "frame/zeffosmall/records.h"
#include "resources/bitmap_ids.h"

namespace {

// Frequencies count hundredths of a megahertz: 121.000 MHz is 12100.0.
constinit double com_active_frequency = 12100.0;
// Both frequencies live here. The window callbacks read these variables and not the host records
// named as the windows' sources.
constinit double com_standby_frequency = 11900.0;
// 1 blanks both frequency texts and puts the arrow on image 0; the tuning clicks do not test it.
constinit uint32_t com_power_off = 0;
constinit uint32_t com_tune_target = 0;  // 0 active, 1 standby

// Re-weights the base-`digit_base` digits of `value` by powers of
// `weight_base`; unsigned arithmetic wraps.
uint32_t decimal_to_bcd(uint32_t value, uint32_t digit_base, uint32_t weight_base) {
  const uint32_t q = value / digit_base;
  const uint32_t r = value % digit_base;
  // Ends the recursion once no digits are left, and makes an input of 0 return 0.
  if (q == 0 && r == 0) return 0;
  // The last digit keeps its value and the higher ones are scaled up. With bases 10 and 16, 2100
  // gives 0 + 16 * (0 + 16 * (1 + 16 * 2)), which is 0x2100.
  return r + weight_base * decimal_to_bcd(q, digit_base, weight_base);
}

// The host gets the frequency above 100 MHz in whole hundredths.
void com_send_frequency(double frequency) {
  // Taking off 10000 drops the leading 1: 11850.0 becomes 1850 and goes out as 0x1850. The tuning
  // clicks hold both frequencies within 11800 to 13600, so the difference is never negative and
  // has four digits.
  const auto n = static_cast<uint32_t>(to_i32(frequency - 10000.0));
  host()->trigger_key_event(EVENT_COM_FREQUENCY_SET, decimal_to_bcd(n, 10, 16));
}

// Returns a reference, so a tuning click writes straight into whichever frequency the selector
// points at.
double& com_tuned_frequency() { return com_tune_target == 0 ? com_active_frequency : com_standby_frequency; }

int32_t GAUGE_CALL com_mhz_down_click(PIXPOINT*, uint32_t) {
  double& f = com_tuned_frequency();
  // Under 119.00 MHz a whole step would pass the lower limit, so the value lands on 118.00 and
  // loses its fraction: 11875.0 becomes 11800.0.
  f = f >= 11900.0 ? f - 100.0 : 11800.0;
  // The active frequency is sent whichever one was tuned, so a change to the standby only repeats
  // the active value.
  com_send_frequency(com_active_frequency);
  return 0;
}

int32_t GAUGE_CALL com_mhz_up_click(PIXPOINT*, uint32_t) {
  double& f = com_tuned_frequency();
  // Above 135.00 MHz the step ends on the upper limit of 136.00: 13550.0 becomes 13600.0.
  f = f <= 13500.0 ? f + 100.0 : 13600.0;
  com_send_frequency(com_active_frequency);
  return 0;
}

int32_t GAUGE_CALL com_khz_down_click(PIXPOINT*, uint32_t) {
  double& f = com_tuned_frequency();
  // One step is 2.5 hundredths, or 25 kHz. 11805.0 still steps to 11802.5, and the next click
  // takes the other branch to 11800.0.
  f = f >= 11805.0 ? f - 2.5 : 11800.0;
  com_send_frequency(com_active_frequency);
  return 0;
}

int32_t GAUGE_CALL com_khz_up_click(PIXPOINT*, uint32_t) {
  double& f = com_tuned_frequency();
  // 13595.0 steps to 13597.5, and from there the limit itself supplies the last step to 13600.0.
  f = f <= 13595.0 ? f + 2.5 : 13600.0;
  com_send_frequency(com_active_frequency);
  return 0;
}

// The host hears of the incoming frequency before the exchange; that
// frequency loses the half-hundredth of a 25 kHz step on its way in.
int32_t GAUGE_CALL com_swap_click(PIXPOINT*, uint32_t) {
  com_send_frequency(com_standby_frequency);
  // Holds the incoming value while the next line overwrites the standby; the old active frequency
  // moves across with its fraction intact.
  const double t = to_i32(com_standby_frequency);
  com_standby_frequency = com_active_frequency;
  com_active_frequency = t;
  return 0;
}

int32_t GAUGE_CALL com_power_click(PIXPOINT*, uint32_t) {
  com_power_off = com_power_off == 0 ? 1 : 0;
  return 0;
}

int32_t GAUGE_CALL com_selector_click(PIXPOINT*, uint32_t) {
  com_tune_target = com_tune_target == 0 ? 1 : 0;
  return 0;
}

constinit TextMemoTable com_active_text{};
constinit TextMemoTable com_standby_text{};

double com_frequency_text(STRING* window, double frequency, TextMemoTable* memos) {
  // Hundredths back to megahertz: 11902.5 becomes 119.025, which the format prints with three
  // decimals.
  const double mhz = frequency * 0.01;
  TextMemo* memo = text_memo_for(memos, window);
  // The exact bit pattern is the memo's key, so the smallest change in the value counts as new
  // text. The power flag is passed along with it, because switching off must blank the window
  // although the frequency stays the same.
  const uint64_t bits = std::bit_cast<uint64_t>(mhz);
  if (text_unchanged(memo, window, bits, com_power_off)) return mhz;
  if (com_power_off == 0)
    format_text(window, "%3.3f", mhz);
  else
    format_text(window, "%s", "");
  // Stored only after the text is written, so the next call with the same frequency and power
  // state can return early.
  keep_text(memo, window, bits, com_power_off);
  return mhz;
}

double GAUGE_CALL com_active_text_cb(STRING* window) {
  return com_frequency_text(window, com_active_frequency, &com_active_text);
}
double GAUGE_CALL com_standby_text_cb(STRING* window) {
  return com_frequency_text(window, com_standby_frequency, &com_standby_text);
}

// The variable counts power off, so image 1 of the knob is the off position.
double GAUGE_CALL com_power_knob_cb(ICON*) { return com_power_off; }
double GAUGE_CALL com_selector_cb(ICON*) { return com_tune_target; }

double GAUGE_CALL com_arrow_cb(ICON*) {
  // Image 0 stands for power off; otherwise image 1 goes with the active frequency and image 2
  // with the standby.
  if (com_power_off == 1) return 0;
  return com_tune_target == 0 ? 1 : 2;
}

// Shared by the arrow and both windows. The face, the selector and the power knob carry no failure
// list, so these failures do not hide them.
constexpr FAILURE_RECORD com_failures[] = {
    {FAILURE_KEY_AVIONICS, FAILURE_HIDE, 0},
    {FAILURE_KEY_ELECTRICAL, FAILURE_HIDE, 0},
    {FAILURE_KEY_COM_RADIO, FAILURE_HIDE, 0},
    {FAILURE_LIST_END, 0, 0},
};

// In a text such as "121.000", positions 0 to 2 are the megahertz digits and 4 to 5 the first two
// decimals; the point at 3 belongs to neither range.
constexpr HIGHLIGHT com_active_highlights[] = {{4, 0, 2}, {5, 4, 5}, {HIGHLIGHT_LIST_END, 0, 0}};

// The callback ignores its argument, so the source named here has no say in which image is chosen.
// The same holds for the selector and the power knob.
constinit ICON com_arrow{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::COM_ARROW, .position = {324, 112}, .offset = {0, 0},
               .gauge = &com_gauge, .next = nullptr, .failures = com_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_BRIGHT},
    .source = token(TOKEN_NAV_GLIDESLOPE_FLAG),
    .switch_type = 3,
    .scale = 0,
    .bias = 0,
    .count = 3,
    .callback = com_arrow_cb,
};

// The elements form one chain, declared from its end backwards because each list needs the address
// of an element already defined. From the face it runs through the active window, standby window,
// power knob and selector to the arrow.
constinit ELEMENT_HEADER* com_selector_next[] = {&com_arrow.header, nullptr};

constinit ICON com_selector{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::COM_SELECTOR, .position = {640, 42}, .offset = {0, 0},
               .gauge = &com_gauge, .next = com_selector_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_NAV_GLIDESLOPE_FLAG),
    .switch_type = 0,
    .scale = 0,
    .bias = 0,
    .count = 2,
    .callback = com_selector_cb,
};

constinit ELEMENT_HEADER* com_power_knob_next[] = {&com_selector.header, nullptr};

constinit ICON com_power_knob{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::COM_POWER_KNOB, .position = {649, 185}, .offset = {0, 0},
               .gauge = &com_gauge, .next = com_power_knob_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_NAV_GLIDESLOPE_FLAG),
    .switch_type = 0,
    .scale = 0,
    .bias = 0,
    .count = 2,
    .callback = com_power_knob_cb,
};

constinit ELEMENT_HEADER* com_standby_next[] = {&com_power_knob.header, nullptr};

constinit STRING com_standby_window = frequency_string(
    {.kind = ELEMENT_STRING, .bitmap_id = -1, .position = {357, 14}, .offset = {0, 0},
     .gauge = &com_gauge, .next = com_standby_next, .failures = com_failures,
     .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_BRIGHT},
    TOKEN_COM_STANDBY_FREQUENCY, 225, 237, nullptr, com_standby_text_cb);

constinit ELEMENT_HEADER* com_active_next[] = {&com_standby_window.header, nullptr};

constinit STRING com_active_window = frequency_string(
    {.kind = ELEMENT_STRING, .bitmap_id = -1, .position = {90, 14}, .offset = {0, 0},
     .gauge = &com_gauge, .next = com_active_next, .failures = com_failures,
     .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_BRIGHT},
    TOKEN_COM_FREQUENCY, 225, 237, com_active_highlights, com_active_text_cb);

constinit ELEMENT_HEADER* com_face_next[] = {&com_active_window.header, nullptr};

constinit STATIC_IMAGE com_face{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::COM_FACE, .position = {0, 0}, .offset = {0, 0},
               .gauge = &com_gauge, .next = com_face_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* com_elements[] = {&com_face.header, nullptr};

// Repeat suits the tuning areas, where a held button keeps stepping. The exchange and the two
// toggles leave it out, since repeating would flip them back and forth.
constexpr uint32_t COM_KNOB_FLAGS = MOUSE_LEFT_SINGLE | MOUSE_REPEAT;

// The whole-face area comes first; the host hands a click to the control
// area inside it that contains the click.
constinit MOUSERECT com_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_COM_RADIO),
    mouse_parent(0, 0, 1024, 288, TOOLTIP_COM_RADIO),
    mouse_child(0, 0, 1024, 288, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_1600_click),
    mouse_child(683, 188, 51, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE, com_power_click),
    mouse_child(672, 66, 78, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE, com_selector_click),
    mouse_child(875, 120, 52, 62, CURSOR_DOWN, COM_KNOB_FLAGS, com_mhz_down_click),
    mouse_child(927, 120, 52, 62, CURSOR_UP, COM_KNOB_FLAGS, com_mhz_up_click),
    mouse_child(875, 182, 52, 62, CURSOR_DOWN, COM_KNOB_FLAGS, com_khz_down_click),
    mouse_child(927, 182, 52, 62, CURSOR_UP, COM_KNOB_FLAGS, com_khz_up_click),
    mouse_child(307, 227, 58, 35, CURSOR_HAND, MOUSE_LEFT_SINGLE, com_swap_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

// Defined outside the unnamed namespace to have external linkage; the elements above already hold
// its address.
constinit GAUGEHDR com_gauge = gauge_header("com", com_elements, com_mouse);
