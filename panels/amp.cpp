// Ammeter: the battery current within ±30 through the dial's table.
#include "panels/amp_dial.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// The limits equal the end values of amp_table, so the needle stops at the ends of its scale: 45
// returns 30, -45 returns -30, and 12 passes unchanged. Widening the table means changing these
// limits too.
double GAUGE_CALL amp_needle_cb(NEEDLE* needle) {
  const double current = needle->source.value.number;
  if (current < -30.0) return -30.0;
  if (current > 30.0) return 30.0;
  return current;
}

int32_t GAUGE_CALL amp_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_AMMETER);
  return 0;
}

// Drawn after the needle so that it covers the pivot.
constinit STATIC_IMAGE amp_pivot_cover{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::AMP_PIVOT_COVER, .position = amp_pivot_cover_position, .offset = {0, 0},
               .gauge = &amp_gauge, .next = nullptr, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

// Puts the cover behind the needle in the chain, which fixes the drawing order as dial, needle,
// cover.
constinit ELEMENT_HEADER* amp_needle_next[] = {&amp_pivot_cover.header, nullptr};

// amp_table maps the limited current to a needle position, with its values running from 30 down to
// -30. table_size is its number of entries and must follow any change to it.
constinit NEEDLE amp_needle{
    .header = {.kind = ELEMENT_NEEDLE, .bitmap_id = bitmaps::AMP_NEEDLE, .position = amp_needle_position, .offset = {0, 8},
               .gauge = &amp_gauge, .next = amp_needle_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE | DRAW_HOST_OPTION_80},
    .source = token(TOKEN_BATTERY_CURRENT),
    .table = amp_table,
    .table_size = 3,
    .turn_rate_limit = 88,
    .callback = amp_needle_cb,
};

constinit ELEMENT_HEADER* amp_dial_next[] = {&amp_needle.header, nullptr};

constinit STATIC_IMAGE amp_dial{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::AMP_DIAL, .position = {0, 0}, .offset = {0, 0},
               .gauge = &amp_gauge, .next = amp_dial_next, .failures = nullptr, .draw_flags = DRAW_TRANSPARENT},
};

// The root of the chain; needle and cover hang below the dial and are not listed here.
constinit ELEMENT_HEADER* amp_elements[] = {&amp_dial.header, nullptr};

constinit MOUSERECT amp_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_ELECTRICAL_METER),
    mouse_parent(128, 128, 256, 256, TOOLTIP_ELECTRICAL_METER),
    mouse_child(0, 0, 256, 256, CURSOR_HAND, MOUSE_LEFT_SINGLE, amp_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR amp_gauge = gauge_header("amp", amp_elements, amp_mouse);
