// A host's reading of a module written in C: the host interface header
// must serve a host that is not C++.
#pragma once

#include "gauge_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Each fills at most `max` entries in list order and returns how many the
// list holds.

// The gauge names of a module's Linkage.
size_t c_reader_gauge_names(const LINKAGE_HEAD* head, const char** names, size_t max);
// The kinds of a gauge's element chain, from its root.
size_t c_reader_element_kinds(const GAUGEHDR* gauge, uint32_t* kinds, size_t max);
// The boxes (x, y, w, h) of a gauge's child areas in gauge pixels, with
// each parent's offset added.
size_t c_reader_child_boxes(const GAUGEHDR* gauge, int32_t (*boxes)[4], size_t max);

// Record sizes and member offsets as C lays them out, in the order of
// GAUGE_ABI_LAYOUT below.
extern const size_t c_reader_layout[];
extern const size_t c_reader_layout_size;

#ifdef __cplusplus
}
#endif

// The same list for either language to expand.
#define GAUGE_ABI_LAYOUT                                                                           \
    sizeof(PIXPOINT), sizeof(MODULE_VAR), offsetof(MODULE_VAR, value), sizeof(ELEMENT_HEADER),     \
    offsetof(ELEMENT_HEADER, gauge), offsetof(ELEMENT_HEADER, draw_flags), sizeof(NEEDLE),         \
    offsetof(NEEDLE, table), offsetof(NEEDLE, callback), sizeof(STRING),                           \
    offsetof(STRING, font_face), offsetof(STRING, highlights), offsetof(STRING, text),             \
    offsetof(STRING, text_capacity), sizeof(SLIDER), offsetof(SLIDER, y_scale), sizeof(ICON),      \
    offsetof(ICON, count), sizeof(MOVING_IMAGE), offsetof(MOVING_IMAGE, y_source), sizeof(SPRITE), \
    offsetof(SPRITE, texture_scale_x), offsetof(SPRITE, rotation_callback), sizeof(NONLINEARITY),  \
    sizeof(FAILURE_RECORD), sizeof(HIGHLIGHT), sizeof(MOUSERECT), offsetof(MOUSERECT, handler),    \
    sizeof(GAUGEHDR), offsetof(GAUGEHDR, mouse_rect), offsetof(GAUGEHDR, gauge_callback),          \
    sizeof(HOST_FUNCTIONS), sizeof(IMPORT_ENTRY), sizeof(IMPORT_TABLE), sizeof(LINKAGE_HEAD),      \
    offsetof(LINKAGE_HEAD, version)
