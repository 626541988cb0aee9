// Everything that crosses between a gauge module and its host: the records a
// module hands over, the host's function table and the calling convention.
// A host can be written from this file alone.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// With __stdcall the called function removes its own arguments from the stack, so a host and
// module that disagree here unbalance it on calls that pass arguments.
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

extern "C" {

// Declared ahead because ELEMENT_HEADER and GAUGEHDR point to each other, and the callback types
// name records defined below them.
struct GAUGEHDR;
struct ELEMENT_HEADER;
struct NEEDLE;
struct STRING;
struct SLIDER;
struct ICON;
struct MOVING_IMAGE;
struct SPRITE;

struct PIXPOINT {
  int32_t x;
  int32_t y;
};

// Both members share the same bytes and nothing in the union marks which one is valid. The reader
// must decide from the variable's id, since an integer read through `number` gives a meaningless
// double.
union MODULE_VAR_VALUE {
  double number;
  int32_t integer;  // integer-valued host variables (24, 132) use the first four bytes
};

// The module sets only `id`; the host writes `value`.
struct MODULE_VAR {
  uint32_t id;
  uint32_t reserved;
  MODULE_VAR_VALUE value;
};

enum : uint32_t {
  ELEMENT_STATIC_IMAGE = 0,
  ELEMENT_NEEDLE = 1,
  ELEMENT_STRING = 2,
  ELEMENT_SLIDER = 3,
  ELEMENT_ICON = 4,
  ELEMENT_MOVING_IMAGE = 5,
  ELEMENT_SPRITE = 6,
};

// Lists carry no count, so without the closing entry a reader runs on past the array.
struct FAILURE_RECORD {
  uint32_t key;  // 0 ends a list
  uint32_t action;
  uint32_t reserved;
};

struct NONLINEARITY {
  PIXPOINT point;
  double value;
  uint8_t reserved[8];  // the host's
};

struct HIGHLIGHT {
  int32_t selection;  // 0 ends a list
  int32_t first;
  int32_t last;
};

// Must stay the first member of every element record, so that a pointer to the header is also a
// pointer to the record; `kind` tells which type to cast it to.
struct ELEMENT_HEADER {
  uint32_t kind;
  int32_t bitmap_id;
  PIXPOINT position;
  PIXPOINT offset;
  GAUGEHDR* gauge;
  // Points to a null-ended array, not to a single element, so one element can have several
  // successors, each with a list of its own.
  ELEMENT_HEADER** next;
  const FAILURE_RECORD* failures;
  uint32_t draw_flags;
};

using NEEDLE_CALLBACK = double(GAUGE_CALL*)(NEEDLE*);
using STRING_CALLBACK = double(GAUGE_CALL*)(STRING*);
using SLIDER_CALLBACK = double(GAUGE_CALL*)(SLIDER*);
using ICON_CALLBACK = double(GAUGE_CALL*)(ICON*);
using MOVING_IMAGE_CALLBACK = double(GAUGE_CALL*)(MOVING_IMAGE*);
using SPRITE_CALLBACK = double(GAUGE_CALL*)(SPRITE*);

struct STATIC_IMAGE {
  ELEMENT_HEADER header;
};

struct NEEDLE {
  ELEMENT_HEADER header;
  MODULE_VAR source;
  const NONLINEARITY* table;
  // The table has no end entry, so this must match its length, 3 for rpm_table.
  uint32_t table_size;
  uint32_t turn_rate_limit;
  NEEDLE_CALLBACK callback;
};

struct STRING {
  ELEMENT_HEADER header;
  MODULE_VAR source[3];
  int32_t box_w;
  int32_t box_h;
  uint32_t text_colour;
  uint32_t background_colour;
  uint32_t highlight_colour;
  char font_face[32];
  int32_t font_weight;
  uint32_t charset;
  int32_t font_size;
  uint32_t text_flags;
  const HIGHLIGHT* highlights;
  STRING_CALLBACK callback;
  char* text;              // host-owned buffer, at least 8 bytes
  // With the minimum of 8 bytes there is room for seven characters and the zero.
  uint32_t text_capacity;  // its size in bytes, terminating zero included
};

struct SLIDER {
  ELEMENT_HEADER header;
  MODULE_VAR x_source;
  double x_scale;
  MODULE_VAR y_source;
  double y_scale;
  SLIDER_CALLBACK x_callback;
  SLIDER_CALLBACK y_callback;
};

struct ICON {
  ELEMENT_HEADER header;
  MODULE_VAR source;
  uint32_t switch_type;
  double scale;
  double bias;
  // With bitmap_id 100 and count 4, results 0 to 3 select bitmaps 100 to 103.
  uint32_t count;
  ICON_CALLBACK callback;
};

struct MOVING_IMAGE {
  ELEMENT_HEADER header;
  MODULE_VAR x_source;
  double x_min;
  double x_max;
  MODULE_VAR y_source;
  // With limits of -10 and 0, as for the rpm drums, a result of -5 puts the picture halfway along
  // its travel.
  double y_min;
  double y_max;
  MOVING_IMAGE_CALLBACK x_callback;
  MOVING_IMAGE_CALLBACK y_callback;
};

struct SPRITE {
  ELEMENT_HEADER header;
  MODULE_VAR x_source;
  double x_scale;
  MODULE_VAR y_source;
  double y_scale;
  MODULE_VAR rotation_source;
  double rotation_scale;
  float texture_scale_x;
  float texture_scale_y;
  SPRITE_CALLBACK x_callback;
  SPRITE_CALLBACK y_callback;
  SPRITE_CALLBACK rotation_callback;
};

enum : uint32_t {
  MOUSE_END_OF_LIST = 0,
  MOUSE_PARENT = 1,
  MOUSE_CHILD = 2,
  MOUSE_END_OF_PARENT = 3,
};

enum : uint32_t {
  MOUSE_LEFT_SINGLE = 0x20000000,
  MOUSE_REPEAT = 0x00200000,
  MOUSE_DRAG = 0x00800000,
};

using MOUSE_HANDLER = int32_t(GAUGE_CALL*)(PIXPOINT* relative_point, uint32_t mouse_flags);

// Parents and children form one flat list, nested by the order of their kinds. Boxes are relative
// to the parent: a child at (5, 5) in a parent whose corner is at (10, 20) on the gauge starts at
// (15, 25).
struct MOUSERECT {
  uint32_t kind;
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  int32_t cursor;
  uint32_t tooltip_id;
  uint32_t mouse_flags;
  uint32_t event_id;
  MOUSE_HANDLER handler;
  uint32_t last;
};

using GAUGE_ROUTINE = void(GAUGE_CALL*)();
using GAUGE_ROUTINE_ARG = void(GAUGE_CALL*)(uint32_t);
using GAUGE_CALLBACK = void(GAUGE_CALL*)(GAUGEHDR*, int32_t service_id, uint32_t extra_data);

struct GAUGEHDR {
  uint32_t version;
  const char* name;
  ELEMENT_HEADER** elements;
  GAUGE_ROUTINE query;
  GAUGE_ROUTINE_ARG install;
  GAUGE_ROUTINE initialize;
  GAUGE_ROUTINE update;
  GAUGE_ROUTINE_ARG generate;
  GAUGE_ROUTINE draw;
  GAUGE_ROUTINE kill;
  uint32_t size_x_mm;
  uint32_t size_y_mm;
  MOUSERECT* mouse_rect;
  GAUGE_CALLBACK gauge_callback;
};

// The host's operations; results are ignored by every caller.
struct HOST_FUNCTIONS {
  // Both sides find these functions by position, so reordering or inserting an entry makes the
  // module call the wrong one.
  int32_t(GAUGE_CALL* element_list_query)(ELEMENT_HEADER*);
  int32_t(GAUGE_CALL* element_list_install)(ELEMENT_HEADER*, uint32_t);
  int32_t(GAUGE_CALL* element_list_initialize)(ELEMENT_HEADER*);
  int32_t(GAUGE_CALL* element_list_update)(ELEMENT_HEADER*);
  int32_t(GAUGE_CALL* element_list_generate)(ELEMENT_HEADER*, uint32_t);
  int32_t(GAUGE_CALL* element_list_plot)(ELEMENT_HEADER*);
  int32_t(GAUGE_CALL* element_list_kill)(ELEMENT_HEADER*);
  int32_t(GAUGE_CALL* panel_window_toggle)(uint32_t window_id);
  int32_t(GAUGE_CALL* trigger_key_event)(uint32_t event_id, uint32_t value);
  int32_t(GAUGE_CALL* lookup_var)(MODULE_VAR*);
};

struct IMPORT_ENTRY {
  uint32_t id;
  void* pointer;
};

enum : uint32_t { IMPORT_HOST_FUNCTIONS = 0x0F };

// The host stores its HOST_FUNCTIONS* in entries[0].pointer.
struct IMPORT_TABLE {
  IMPORT_ENTRY entries[2];
};

using MODULE_INIT_ROUTINE = void(GAUGE_CALL*)();

enum : uint32_t {
  LINKAGE_MODULE_ID = 0x13,
  LINKAGE_VERSION = 0x900,
  GAUGE_HEADER_VERSION = 800,
};

// The fixed head of `Linkage`; the gauge header pointers follow it at once,
// ended by a null pointer.
struct LINKAGE_HEAD {
  uint32_t module_id;
  MODULE_INIT_ROUTINE init;
  MODULE_INIT_ROUTINE deinit;
  uint32_t reserved1;
  uint32_t reserved2;
  uint32_t version;
};

}  // extern "C"

// A module's `Linkage`: the head and its N gauges plus the null end.
template <std::size_t N>
struct LINKAGE {
  LINKAGE_HEAD head;
  // The list has no count, so the last slot must stay null: three gauges need four slots.
  GAUGEHDR* gauges[N + 1];
};

// N changes only the array's length, so the offset measured with one gauge holds for any number of
// them.
inline constexpr std::size_t LINKAGE_GAUGES_OFFSET = offsetof(LINKAGE<1>, gauges);

#if defined(_WIN32) && !defined(_WIN64)
// The figures depend on four-byte pointers, hence the guard. Changing a member's type or order
// above stops the build here instead of shifting fields under the host.
static_assert(sizeof(PIXPOINT) == 8);
static_assert(sizeof(MODULE_VAR) == 16 && offsetof(MODULE_VAR, value) == 8);
static_assert(sizeof(ELEMENT_HEADER) == 40);
static_assert(offsetof(ELEMENT_HEADER, gauge) == 24 && offsetof(ELEMENT_HEADER, draw_flags) == 36);
static_assert(offsetof(NEEDLE, source) == 40 && offsetof(NEEDLE, table) == 56);
static_assert(offsetof(NEEDLE, callback) == 68 && sizeof(NEEDLE) == 72);
static_assert(offsetof(STRING, box_w) == 88 && offsetof(STRING, font_face) == 108);
static_assert(offsetof(STRING, highlights) == 156 && offsetof(STRING, text) == 164);
// text_capacity ends at byte 172; the doubles inside MODULE_VAR need eight-byte alignment, so the
// size rounds up to 176.
static_assert(sizeof(STRING) == 168 + 8);
static_assert(offsetof(SLIDER, x_scale) == 56 && offsetof(SLIDER, y_scale) == 80);
static_assert(sizeof(SLIDER) == 96);
static_assert(offsetof(ICON, switch_type) == 56 && offsetof(ICON, scale) == 64);
static_assert(offsetof(ICON, count) == 80 && sizeof(ICON) == 88);
static_assert(offsetof(MOVING_IMAGE, x_min) == 56 && offsetof(MOVING_IMAGE, y_source) == 72);
static_assert(offsetof(MOVING_IMAGE, x_callback) == 104 && sizeof(MOVING_IMAGE) == 112);
static_assert(offsetof(SPRITE, rotation_source) == 88 && offsetof(SPRITE, texture_scale_x) == 112);
static_assert(offsetof(SPRITE, x_callback) == 120 && sizeof(SPRITE) == 136);
static_assert(sizeof(NONLINEARITY) == 24 && sizeof(FAILURE_RECORD) == 12 && sizeof(HIGHLIGHT) == 12);
static_assert(sizeof(MOUSERECT) == 44 && offsetof(MOUSERECT, handler) == 36);
static_assert(sizeof(GAUGEHDR) == 56 && offsetof(GAUGEHDR, mouse_rect) == 48);
static_assert(sizeof(HOST_FUNCTIONS) == 40 && sizeof(IMPORT_TABLE) == 16);
static_assert(sizeof(LINKAGE_HEAD) == 24 && LINKAGE_GAUGES_OFFSET == 24);
#endif
