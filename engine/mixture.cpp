// The mixture lever: a slider on the host's mixture. A click or drag sets
// the mixture from the pointer's height in the lever's area, measured
// against the host's copy of the header, which may be placed at another size.
#include "frame/convert.h"
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

constexpr double MIXTURE_FULL = 16384.0;
constexpr std::size_t LEVER_AREA_RECORD = 1;

constinit GAUGEHDR* mixture_gauge_header = nullptr;

void GAUGE_CALL mixture_gauge_cb(GAUGEHDR* header, int32_t, uint32_t) { mixture_gauge_header = header; }

int32_t GAUGE_CALL mixture_click(PIXPOINT* relative_point, uint32_t) {
  // Before the host has handed over its header there is no height to go by.
  if (mixture_gauge_header == nullptr || mixture_gauge_header->mouse_rect == nullptr) return 0;
  const int32_t y = relative_point->y;
  const int32_t h = mixture_gauge_header->mouse_rect[LEVER_AREA_RECORD].h;
  const double mixture = (1.0 - static_cast<double>(y) / h) * MIXTURE_FULL;
  host()->trigger_key_event(EVENT_MIXTURE_SET, static_cast<uint32_t>(to_i32(mixture)));
  return 0;
}

constinit SLIDER mixture_lever{
    .header = {.kind = ELEMENT_SLIDER, .bitmap_id = bitmaps::MIXTURE_LEVER, .position = {35, 120}, .offset = {0, 0},
               .gauge = &mixture_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_ERASE},
    .x_source = token(TOKEN_MIXTURE),
    .x_scale = 0.004028,
    .y_source = token(TOKEN_MIXTURE),
    .y_scale = -0.006474,
    .x_callback = nullptr,
    .y_callback = nullptr,
};

constinit ELEMENT_HEADER* mixture_opening_next[] = {&mixture_lever.header, nullptr};

constinit STATIC_IMAGE mixture_opening{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::MIXTURE_OPENING, .position = {0, 0}, .offset = {0, 0},
               .gauge = &mixture_gauge, .next = mixture_opening_next, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_HOST_OPTION_10},
};

constinit ELEMENT_HEADER* mixture_elements[] = {&mixture_opening.header, nullptr};

constinit MOUSERECT mixture_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_NONE),
    mouse_parent(0, 0, 393, 473, TOOLTIP_MIXTURE),
    mouse_child(0, 0, 393, 473, CURSOR_HAND, MOUSE_LEFT_SINGLE | MOUSE_DRAG, mixture_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR mixture_gauge = gauge_header("mixture", mixture_elements, mixture_mouse, mixture_gauge_cb);
