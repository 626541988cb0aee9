// Builders that let gauge files write their records as the tables read:
// gauge headers and mouse-area lists.
#pragma once

#include "frame/module.h"

// Supplies the constant parts of gauge headers, mouse areas and variable tokens, so a gauge passes
// just its own elements, areas and callbacks. Every header gets the same module_* routines.
// MOUSERECT is filled by position, so the arguments here must keep the order of the struct's
// fields. A mouse list is flat: each mouse_parent needs its own mouse_end_parent after its
// children, and mouse_end closes the whole list.
constexpr GAUGEHDR gauge_header(const char* name, ELEMENT_HEADER** elements, MOUSERECT* mouse_rect,
                                GAUGE_CALLBACK callback = nullptr) {
  return GAUGEHDR{
      .version = GAUGE_HEADER_VERSION,
      .name = name,
      .elements = elements,
      .query = module_query,
      .install = module_install,
      .initialize = module_initialize,
      .update = module_update,
      .generate = module_generate,
      .draw = module_plot,
      .kill = module_kill,
      .size_x_mm = 100,
      .size_y_mm = 0,
      .mouse_rect = mouse_rect,
      .gauge_callback = callback,
  };
}

constexpr MOUSERECT mouse_parent(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t tooltip) {
  return MOUSERECT{MOUSE_PARENT, x, y, w, h, CURSOR_NONE, tooltip, 0, 0, nullptr, 0};
}

constexpr MOUSERECT mouse_child(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                                MOUSE_HANDLER handler) {
  return MOUSERECT{MOUSE_CHILD, x, y, w, h, cursor, TOOLTIP_NONE, flags, 0, handler, 0};
}

// Leaves the handler null and passes an event id, the reverse of mouse_child, so an area carries
// one or the other.
constexpr MOUSERECT mouse_child_event(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                                      uint32_t event_id) {
  return MOUSERECT{MOUSE_CHILD, x, y, w, h, cursor, TOOLTIP_NONE, flags, event_id, nullptr, 0};
}

constexpr MOUSERECT mouse_end_parent() { return MOUSERECT{MOUSE_END_OF_PARENT, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, nullptr, 0}; }
constexpr MOUSERECT mouse_end() { return MOUSERECT{MOUSE_END_OF_LIST, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, nullptr, 0}; }

constexpr MODULE_VAR token(uint32_t id) { return MODULE_VAR{.id = id, .reserved = 0, .value = {.number = 0.0}}; }
