// Navigation receiver: frequency window, course card, deviation and
// glideslope needles, NAV/TO/FROM and GS flags, and the three-position knob
// (off, volume, ident) that the module keeps itself.
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/platform.h"
#include "frame/zeffosmall/records.h"
#include "resources/bitmap_ids.h"

namespace {

constinit uint32_t hsi_knob_position = 1;  // 0 off, 1 on (volume), 2 ident
constinit MODULE_VAR hsi_var740 = token(TOKEN_AVIONICS_MASTER);

// Volume and ident both count as on; only position 0 blanks the text and rests the needles, card
// and flags.
bool hsi_on() { return hsi_knob_position != 0; }

// The flags show only while the avionics master reads exactly 1.0.
bool hsi_var740_set() {
  // Refreshes the record first, as the comparison reads whatever the last lookup left in it.
  host()->lookup_var(&hsi_var740);
  return hsi_var740.value.number == 1.0;
}

int32_t GAUGE_CALL hsi_knob_left_click(PIXPOINT*, uint32_t) {
  // Only the step from 2 to 1 switches the NAV and DME idents off. It is tested before the
  // position changes, while the old position is still known.
  if (hsi_knob_position == 2) {
    host()->trigger_key_event(EVENT_NAV_IDENT_OFF, 0);
    host()->trigger_key_event(EVENT_DME_IDENT_OFF, 0);
  }
  // The position is unsigned, so without this test a click at 0 would wrap to a huge value instead
  // of staying off.
  if (hsi_knob_position > 0) --hsi_knob_position;
  return 0;
}

int32_t GAUGE_CALL hsi_knob_right_click(PIXPOINT*, uint32_t) {
  // The idents go on only in the step from 1 to 2. Further clicks at 2, including those from a
  // held button, send nothing.
  if (hsi_knob_position == 1) {
    host()->trigger_key_event(EVENT_NAV_IDENT_ON, 0);
    host()->trigger_key_event(EVENT_DME_IDENT_ON, 0);
  }
  // Position 2 is the last of the knob's three images, so the value stops there.
  if (hsi_knob_position >= 2)
    hsi_knob_position = 2;
  else
    ++hsi_knob_position;
  return 0;
}

int32_t GAUGE_CALL hsi_window_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_NAV_RECEIVER);
  return 0;
}

double GAUGE_CALL hsi_knob_cb(ICON*) { return hsi_knob_position; }

double GAUGE_CALL hsi_course_needle_cb(NEEDLE* needle) {
  // 90 is the resting angle, used for zero deviation and while the knob is off. The negative
  // factor reverses the direction: a deviation of 100 gives 65 and one of -100 gives 115.
  return hsi_on() ? needle->source.value.number * -0.25 + 90.0 : 90.0;
}

double GAUGE_CALL hsi_glideslope_needle_cb(NEEDLE* needle) {
  // The factor is two sevenths, so a reading of 70 gives 20. This needle rests at 0, where the
  // course needle rests at 90.
  return hsi_on() ? needle->source.value.number * 0.2857142857142857 : 0.0;
}

// Passes the heading through in radians, unscaled; with the knob off the card goes back to zero
// rotation.
double GAUGE_CALL hsi_card_cb(SPRITE* card) { return hsi_on() ? card->rotation_source.value.number : 0.0; }

double GAUGE_CALL hsi_gs_flag_cb(ICON* flag) {
  // Looked up before the tests below, so the record is refreshed on every call and not only when
  // the flag's own source is positive.
  const bool set = hsi_var740_set();
  // Picks image 1 only if the source is positive, the avionics master is on and the knob is not
  // off; the icon's third image is not used here.
  return flag->source.value.number > 0 && set && hsi_on() ? 1 : 0;
}

double GAUGE_CALL hsi_to_from_flag_cb(ICON* flag) {
  const bool set = hsi_var740_set();
  const double s = flag->source.value.number;
  // The sign of the source picks the image: positive gives 1, negative gives 2. A zero source, the
  // avionics master off or the knob off all end at image 0.
  if (s > 0 && set && hsi_on()) return 1;
  if (s < 0 && set && hsi_on()) return 2;
  return 0;
}

// A 4-bit group above 9 is no decimal digit; printed as a number it would
// make the text longer than the window. Such a group shows as a dash, so
// the text keeps its six characters.
char hsi_frequency_digit(uint32_t group) { return group <= 9 ? static_cast<char>('0' + group) : '-'; }

void hsi_write_frequency_text(STRING* window, uint32_t v) {
  // Off writes an empty text, so the digits do not stay in the window.
  if (!hsi_on()) {
    format_text(window, "%s", "");
    return;
  }
  // Each decimal digit sits in its own four bits, with the leading 1 left out of the value. 0x1030
  // splits into 1, 0, 3, 0 and prints as "110.30".
  const uint32_t g3 = (v >> 12) & 0xF, g2 = (v >> 8) & 0xF, g1 = (v >> 4) & 0xF, g0 = v & 0xF;
  // The usual case prints numbers. If a group is above 9, all four go through hsi_frequency_digit:
  // 0x1A30 prints as "11-.30".
  if (g3 <= 9 && g2 <= 9 && g1 <= 9 && g0 <= 9)
    format_text(window, "1%d%d.%d%d", static_cast<int>(g3), static_cast<int>(g2), static_cast<int>(g1),
                static_cast<int>(g0));
  else
    format_text(window, "1%c%c.%c%c", hsi_frequency_digit(g3), hsi_frequency_digit(g2), hsi_frequency_digit(g1),
                hsi_frequency_digit(g0));
}

constinit TextMemoTable hsi_frequency_text{};

double GAUGE_CALL hsi_frequency_text_cb(STRING* window) {
  // Only the low 16 bits reach the text, yet the whole value is the memo's key, so a change higher
  // up rewrites the same text.
  const auto v = static_cast<uint32_t>(window->source[0].value.integer);
  TextMemo* memo = text_memo_for(&hsi_frequency_text, window);
  // The key holds on or off instead of the knob position, because volume and ident show the same
  // text and turning between them needs no rewrite.
  if (text_unchanged(memo, window, v, hsi_knob_position != 0)) return hsi_on() ? v : 0;
  hsi_write_frequency_text(window, v);
  // Recorded after the write, so the memo always describes the text that was last formatted.
  keep_text(memo, window, v, hsi_knob_position != 0);
  return hsi_on() ? v : 0;
}

constexpr FAILURE_RECORD hsi_text_failures[] = {
    {FAILURE_KEY_AVIONICS, FAILURE_HIDE, 0},
    {FAILURE_KEY_ELECTRICAL, FAILURE_HIDE, 0},
    {FAILURE_KEY_COM_RADIO, FAILURE_HIDE, 0},
    {FAILURE_LIST_END, 0, 0},
};
// The needles and the heading card use FAILURE_ZERO here, where the frequency text above is
// hidden. Both lists have to finish with FAILURE_LIST_END.
constexpr FAILURE_RECORD hsi_needle_failures[] = {
    {FAILURE_KEY_AVIONICS, FAILURE_ZERO, 0},
    {FAILURE_KEY_ELECTRICAL, FAILURE_ZERO, 0},
    {FAILURE_KEY_NAV_RECEIVER, FAILURE_ZERO, 0},
    {FAILURE_KEY_NAV_INDICATOR, FAILURE_ZERO, 0},
    {FAILURE_LIST_END, 0, 0},
};

// The ranges take the three characters before the point and the two after it, which relies on the
// text keeping its six characters.
constexpr HIGHLIGHT hsi_frequency_highlights[] = {{6, 0, 2}, {7, 4, 5}, {HIGHLIGHT_LIST_END, 0, 0}};

// The callback returns the module's own knob position, so the source named here does not affect
// the image.
constinit ICON hsi_knob{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::HSI_KNOB, .position = {383, 0}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = nullptr, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_NAV_GLIDESLOPE_FLAG),
    .switch_type = 3,
    .scale = 0,
    .bias = 0,
    .count = 3,
    .callback = hsi_knob_cb,
};

// Each list links one element to the next. The chain starts at the disc and runs through face,
// frequency, TO/FROM flag, GS flag, course needle, glideslope needle, lubber, card and bezel to
// this knob. To insert an element, change the list of the one before it as well.
constinit ELEMENT_HEADER* hsi_bezel_next[] = {&hsi_knob.header, nullptr};

constinit STATIC_IMAGE hsi_bezel{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::HSI_BEZEL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_bezel_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* hsi_card_next[] = {&hsi_bezel.header, nullptr};

// Only the rotation has a callback and a scale other than 0, so the card turns but does not shift.
constinit SPRITE hsi_card{
    .header = {.kind = ELEMENT_SPRITE, .bitmap_id = bitmaps::HSI_CARD, .position = {0, 0}, .offset = {253, 252},
               .gauge = &hsi_gauge, .next = hsi_card_next, .failures = hsi_needle_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_NONE),
    .x_scale = 0.0,
    .y_source = token(TOKEN_NAV_CARD_Y),
    .y_scale = 0.0,
    .rotation_source = token(TOKEN_HEADING_RADIANS),
    .rotation_scale = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .x_callback = nullptr,
    .y_callback = nullptr,
    .rotation_callback = hsi_card_cb,
};

constinit ELEMENT_HEADER* hsi_lubber_next[] = {&hsi_card.header, nullptr};

constinit STATIC_IMAGE hsi_lubber{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::HSI_LUBBER, .position = {175, 100}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_lubber_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* hsi_glideslope_next[] = {&hsi_lubber.header, nullptr};

// Without a table the callback's result is itself the needle's angle, so all scaling has to happen
// there. The course needle works the same way.
constinit NEEDLE hsi_glideslope_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::HSI_GLIDESLOPE_NEEDLE, .position = {96, 255}, .offset = {0, 3},
               .gauge = &hsi_gauge, .next = hsi_glideslope_next, .failures = hsi_needle_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_NAV_GLIDESLOPE),
    .table = nullptr,
    .table_size = 0,
    .turn_rate_limit = 88,
    .callback = hsi_glideslope_needle_cb,
};

constinit ELEMENT_HEADER* hsi_course_next[] = {&hsi_glideslope_needle.header, nullptr};

constinit NEEDLE hsi_course_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::HSI_COURSE_NEEDLE, .position = {255, 96}, .offset = {0, 3},
               .gauge = &hsi_gauge, .next = hsi_course_next, .failures = hsi_needle_failures,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_NAV_COURSE_DEVIATION),
    .table = nullptr,
    .table_size = 0,
    .turn_rate_limit = 88,
    .callback = hsi_course_needle_cb,
};

constinit ELEMENT_HEADER* hsi_gs_flag_next[] = {&hsi_course_needle.header, nullptr};

constinit ICON hsi_gs_flag{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::HSI_GS_FLAG, .position = {273, 307}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_gs_flag_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_NAV_GLIDESLOPE_FLAG),
    .switch_type = 3,
    .scale = 0,
    .bias = 0,
    .count = 3,
    .callback = hsi_gs_flag_cb,
};

constinit ELEMENT_HEADER* hsi_to_from_next[] = {&hsi_gs_flag.header, nullptr};

constinit ICON hsi_to_from_flag{
    .header = {.kind = ELEMENT_ICON, .bitmap_id = bitmaps::HSI_TO_FROM_FLAG, .position = {363, 227}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_to_from_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .source = token(TOKEN_NAV_TO_FROM),
    .switch_type = 3,
    .scale = 0,
    .bias = 0,
    .count = 3,
    .callback = hsi_to_from_flag_cb,
};

constinit ELEMENT_HEADER* hsi_frequency_next[] = {&hsi_to_from_flag.header, nullptr};

constinit STRING hsi_frequency = frequency_string(
    {.kind = ELEMENT_STRING, .bitmap_id = -1, .position = {172, 365}, .offset = {0, 0},
     .gauge = &hsi_gauge, .next = hsi_frequency_next, .failures = hsi_text_failures,
     .draw_flags = DRAW_ERASE | DRAW_BRIGHT},
    TOKEN_NAV_FREQUENCY, 168, 41, hsi_frequency_highlights, hsi_frequency_text_cb);

constinit ELEMENT_HEADER* hsi_face_next[] = {&hsi_frequency.header, nullptr};

constinit STATIC_IMAGE hsi_face{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::HSI_FACE, .position = {0, 0}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_face_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* hsi_disc_next[] = {&hsi_face.header, nullptr};

constinit STATIC_IMAGE hsi_disc{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::HSI_DISC, .position = {0, 0}, .offset = {0, 0},
               .gauge = &hsi_gauge, .next = hsi_disc_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

constinit ELEMENT_HEADER* hsi_elements[] = {&hsi_disc.header, nullptr};

// A held button keeps stepping. That is harmless for the three-position knob, since both of its
// handlers stop at their end position.
constexpr uint32_t HSI_KNOB_FLAGS = MOUSE_LEFT_SINGLE | MOUSE_REPEAT;

// Course and frequency clicks go to the host as events, and the display follows through the host's
// records; only the off, volume and ident knob calls handlers here. The frequency knob is split
// into quarters: left lowers, right raises, the upper half steps MHz and the lower half kHz.
constinit MOUSERECT hsi_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_NAV_RECEIVER),
    mouse_parent(128, 128, 256, 256, TOOLTIP_NAV_RECEIVER),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, hsi_window_click),
    mouse_end_parent(),
    mouse_parent(15, 415, 76, 74, TOOLTIP_COURSE_SELECTOR),
    mouse_child_event(0, 0, 38, 74, CURSOR_DOWN, HSI_KNOB_FLAGS, EVENT_NAV_OBS_DOWN),
    mouse_child_event(37, 0, 38, 74, CURSOR_UP, HSI_KNOB_FLAGS, EVENT_NAV_OBS_UP),
    mouse_end_parent(),
    mouse_parent(396, 400, 106, 100, TOOLTIP_NAV_FREQUENCY_KNOB),
    mouse_child_event(0, 0, 53, 50, CURSOR_DOWN, HSI_KNOB_FLAGS, EVENT_NAV_MHZ_DOWN),
    mouse_child_event(53, 0, 53, 50, CURSOR_UP, HSI_KNOB_FLAGS, EVENT_NAV_MHZ_UP),
    mouse_child_event(0, 50, 53, 50, CURSOR_DOWN, HSI_KNOB_FLAGS, EVENT_NAV_KHZ_DOWN),
    mouse_child_event(53, 50, 53, 50, CURSOR_UP, HSI_KNOB_FLAGS, EVENT_NAV_KHZ_UP),
    mouse_end_parent(),
    mouse_parent(404, 7, 56, 61, TOOLTIP_NONE),
    mouse_child(0, 0, 28, 61, CURSOR_DOWN, HSI_KNOB_FLAGS, hsi_knob_left_click),
    mouse_child(28, 0, 56, 61, CURSOR_UP, HSI_KNOB_FLAGS, hsi_knob_right_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

// Needs external linkage, so it stands outside the unnamed namespace that holds its elements and
// mouse areas.
constinit GAUGEHDR hsi_gauge = gauge_header("hsi", hsi_elements, hsi_mouse);
