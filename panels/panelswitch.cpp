// Panel-window selector: five buttons, each opening or closing one window.
#include "frame/zeffosmall/gauges.h"
#include "host_ids.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/records.h"
#include "resources/bitmap_ids.h"

namespace {

// The handlers here differ only in the window they name. None stores whether its window is open,
// so a window closed by other means cannot leave a button out of step.
int32_t GAUGE_CALL panelswitch_1500_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_ENGINE_CONTROLS);
  return 0;
}

int32_t GAUGE_CALL panelswitch_2200_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_FLIGHT_INSTRUMENTS);
  return 0;
}

int32_t GAUGE_CALL panelswitch_1700_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_LEFT_PANEL);
  return 0;
}

int32_t GAUGE_CALL panelswitch_1800_click(PIXPOINT*, uint32_t) {
  host()->panel_window_toggle(WINDOW_RIGHT_PANEL);
  return 0;
}

// The face is the gauge's only element, with no next list, so the buttons are part of this one
// picture and do not change when clicked.
constinit STATIC_IMAGE panelswitch_face{
    .header = {.kind = ELEMENT_STATIC_IMAGE, .bitmap_id = bitmaps::PANELSWITCH_FACE, .position = {0, 0}, .offset = {0, 0},
               .gauge = &panelswitch_gauge, .next = nullptr, .failures = nullptr,
               .draw_flags = DRAW_TRANSPARENT | DRAW_HOST_OPTION_10},
};

constinit ELEMENT_HEADER* panelswitch_elements[] = {&panelswitch_face.header, nullptr};

// The five 28 by 28 areas do not overlap, so a click meets one handler. The second,
// panelswitch_1600_click, comes from shared_callbacks.cpp; the other four are defined above. An
// area must be moved together with its button in the face bitmap.
constinit MOUSERECT panelswitch_mouse[] = {
    mouse_parent(0, 0, 0, 0, TOOLTIP_NONE),
    mouse_parent(0, 0, 202, 184, TOOLTIP_NONE),
    mouse_child(112, 130, 28, 28, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_1500_click),
    mouse_child(113, 96, 28, 28, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_1600_click),
    mouse_child(114, 37, 28, 28, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_2200_click),
    mouse_child(77, 67, 28, 28, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_1700_click),
    mouse_child(151, 68, 28, 28, CURSOR_HAND, MOUSE_LEFT_SINGLE, panelswitch_1800_click),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end(),
};

}  // namespace

constinit GAUGEHDR panelswitch_gauge = gauge_header("panelswitch", panelswitch_elements, panelswitch_mouse);
