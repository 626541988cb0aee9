/* Everything that crosses between a gauge module and its host: the records
 * a module hands over, the host's function table, the calling convention
 * and every number both sides must read alike. A host can be written from
 * this file alone; it compiles as C (C11) and as C++.
 *
 * A host's part, in order:
 *
 *   1. Load the module and find its two exported records, `Linkage`
 *      (LINKAGE_HEAD, then the gauge list) and `ImportTable` (IMPORT_TABLE).
 *      Refuse the module unless head.module_id is LINKAGE_MODULE_ID,
 *      head.version is LINKAGE_VERSION, the import table holds
 *      IMPORT_HOST_FUNCTIONS and then IMPORT_TABLE_END, and every gauge
 *      header's version is GAUGE_HEADER_VERSION.
 *   2. Store its HOST_FUNCTIONS* in ImportTable.entries[0].pointer. The
 *      module reads it there at every call and never checks it, so this
 *      comes before any call into the module.
 *   3. Call head.init once.
 *   4. Place a gauge: call its query, install, initialize routines, then its
 *      gauge callback (if any) with SERVICE_INSTALL.
 *   5. Every frame, for each placed gauge: its update routine, its gauge
 *      callback with SERVICE_UPDATE, then each element in chain order: put
 *      the current value of every source variable into the element
 *      (MODULE_VAR), call the element's callbacks, apply its failure list,
 *      draw it by its kind and draw flags.
 *   6. On a click, pick the child area under the pointer and send its key
 *      event or call its handler (MOUSERECT).
 *   7. Remove a gauge: its gauge callback with SERVICE_KILL, then its kill
 *      routine. Unload: head.deinit once, after the last gauge is gone.
 *
 * Every call runs on the host's one thread; the module starts no threads,
 * keeps no timers and checks no result of a host operation. Positions and
 * boxes are pixels of the gauge's root bitmap, origin top-left, y down.
 */
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
#include <stddef.h>
#include <stdint.h>
#endif

/* The calling convention of every function either side calls in the other. */
#if defined(_WIN32) && !defined(_WIN64)
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

/* A group of named numbers, of the given type in C++ (plain int in C). */
#ifdef __cplusplus
#define GAUGE_CONSTANTS(type) enum : type
#define GAUGE_STATIC_ASSERT(condition) static_assert(condition, #condition)
#else
#define GAUGE_CONSTANTS(type) enum
#define GAUGE_STATIC_ASSERT(condition) _Static_assert(condition, #condition)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GAUGEHDR GAUGEHDR;
typedef struct ELEMENT_HEADER ELEMENT_HEADER;
typedef struct NEEDLE NEEDLE;
typedef struct STRING STRING;
typedef struct SLIDER SLIDER;
typedef struct ICON ICON;
typedef struct MOVING_IMAGE MOVING_IMAGE;
typedef struct SPRITE SPRITE;

/* ---- Linkage ------------------------------------------------------------ */

GAUGE_CONSTANTS(uint32_t) {
  LINKAGE_MODULE_ID = 0x13,     /* LINKAGE_HEAD.module_id of every module */
  LINKAGE_VERSION = 0x900,      /* LINKAGE_HEAD.version */
  GAUGE_HEADER_VERSION = 800,   /* GAUGEHDR.version of every gauge */
};

/* The module's start and stop routine: no arguments, no result. */
typedef void(GAUGE_CALL* MODULE_INIT_ROUTINE)(void);

/* The fixed head of the exported `Linkage`. The gauge list follows it at
 * once (linkage_gauges()): one GAUGEHDR* per gauge, ended by a null pointer.
 * The module's first gauge has a role of its own (GAUGEHDR routines). */
typedef struct LINKAGE_HEAD {
  uint32_t module_id;          /* LINKAGE_MODULE_ID */
  MODULE_INIT_ROUTINE init;    /* called once after the import table is filled */
  MODULE_INIT_ROUTINE deinit;  /* called once before unloading */
  uint32_t reserved1;          /* 0 */
  uint32_t reserved2;          /* 0 */
  uint32_t version;            /* LINKAGE_VERSION */
} LINKAGE_HEAD;

/* ---- Host variables ------------------------------------------------------- */

/* A source variable's token id 0 means the element has none. */
GAUGE_CONSTANTS(uint32_t) {TOKEN_NONE = 0};

/* Host variables whose value is an integer: for these the host writes a
 * 32-bit signed integer into MODULE_VAR.value.integer (the first four bytes)
 * instead of a double into value.number. Every other variable is a double. */
GAUGE_CONSTANTS(uint32_t) {
  INTEGER_VAR_NAV_FREQUENCY = 24,  /* four BCD digits */
  INTEGER_VAR_IGNITION_KEY = 132,  /* key position 0 to 4 */
};

static inline int gauge_var_is_integer(uint32_t token) {
  return token == INTEGER_VAR_NAV_FREQUENCY || token == INTEGER_VAR_IGNITION_KEY;
}

typedef union MODULE_VAR_VALUE {
  double number;   /* most variables */
  int32_t integer; /* the integer variables above */
} MODULE_VAR_VALUE;

/* One host variable named by its token id. The module ships it with only
 * `id` set; the host writes `value`: before each callback of the element that
 * holds it, or when the module asks through lookup_var. */
typedef struct MODULE_VAR {
  uint32_t id;             /* token id, TOKEN_NONE for none */
  uint32_t reserved;       /* the host's */
  MODULE_VAR_VALUE value;  /* the host's current value, read at once */
} MODULE_VAR;

/* ---- Elements ------------------------------------------------------------- */

/* ELEMENT_HEADER.kind: which record the header begins. */
GAUGE_CONSTANTS(uint32_t) {
  ELEMENT_STATIC_IMAGE = 0, /* STATIC_IMAGE */
  ELEMENT_NEEDLE = 1,       /* NEEDLE */
  ELEMENT_STRING = 2,       /* STRING */
  ELEMENT_SLIDER = 3,       /* SLIDER */
  ELEMENT_ICON = 4,         /* ICON */
  ELEMENT_MOVING_IMAGE = 5, /* MOVING_IMAGE */
  ELEMENT_SPRITE = 6,       /* SPRITE */
};

/* ELEMENT_HEADER.draw_flags, bits. */
GAUGE_CONSTANTS(uint32_t) {
  DRAW_TRANSPARENT = 0x1,      /* pixels of pure black (0,0,0) are not drawn */
  DRAW_ERASE = 0x2,            /* the previous picture is erased before the new one */
  DRAW_BRIGHT = 0x4,           /* full brightness whatever the panel lighting */
  DRAW_HOST_OPTION_10 = 0x10,  /* a further host option, passed on as stored */
  DRAW_HOST_OPTION_80 = 0x80,  /* a further host option, passed on as stored */
};

/* FAILURE_RECORD.action: what the host shows while the failure is set. */
GAUGE_CONSTANTS(uint32_t) {
  FAILURE_KEEP = 1, /* the element keeps its last reading */
  FAILURE_ZERO = 2, /* the element reads zero */
  FAILURE_HIDE = 3, /* the element is not drawn */
};

/* List ends. Pointer lists (GAUGEHDR.elements, ELEMENT_HEADER.next, the
 * gauge list of `Linkage`) end with a null pointer. */
GAUGE_CONSTANTS(uint32_t) {
  FAILURE_LIST_END = 0,   /* FAILURE_RECORD.key */
  IMPORT_TABLE_END = 0,   /* IMPORT_ENTRY.id */
};
GAUGE_CONSTANTS(int32_t) {
  HIGHLIGHT_LIST_END = 0, /* HIGHLIGHT.selection */
};

typedef struct PIXPOINT {
  int32_t x;
  int32_t y;
} PIXPOINT;

/* One entry of an element's failure list; several elements may share a
 * list. Which failure each key stands for, and which action wins when
 * several are set, is the host's. */
typedef struct FAILURE_RECORD {
  uint32_t key;      /* the host's failure number; FAILURE_LIST_END ends the list */
  uint32_t action;   /* FAILURE_KEEP, FAILURE_ZERO or FAILURE_HIDE */
  uint32_t reserved; /* 0 */
} FAILURE_RECORD;

/* One entry of a needle's nonlinearity table. At `value` the needle points
 * from its pivot at `point`; between neighbouring entries it turns
 * proportionally, clockwise in table order. */
typedef struct NONLINEARITY {
  PIXPOINT point;       /* gauge pixels */
  double value;         /* on the callback's scale; need not grow */
  uint8_t reserved[8];  /* 0 in the module; the host's */
} NONLINEARITY;

/* One entry of a string's highlight list: while the host's tuning selection
 * equals `selection`, characters first to last are drawn in the string's
 * highlight colour. */
typedef struct HIGHLIGHT {
  int32_t selection; /* the host's selection id; HIGHLIGHT_LIST_END ends the list */
  int32_t first;     /* 0-based, inclusive */
  int32_t last;      /* inclusive */
} HIGHLIGHT;

/* The head of every element record. Unset members are 0 and the host's. */
struct ELEMENT_HEADER {
  uint32_t kind;       /* ELEMENT_... */
  int32_t bitmap_id;   /* the element's (first) bitmap resource; -1 for strings */
  PIXPOINT position;   /* top-left corner of the picture (of the mask for a
                          moving image or sprite, of the box for a string);
                          for a needle, where its pivot sits on the gauge */
  PIXPOINT offset;     /* a needle's pivot, a sprite's texture centre, both in
                          the element's own bitmap; (0, 0) otherwise */
  GAUGEHDR* gauge;     /* the static header of the gauge it belongs to */
  ELEMENT_HEADER** next;           /* null-ended list drawn after this one, or null */
  const FAILURE_RECORD* failures;  /* FAILURE_LIST_END-ended, or null */
  uint32_t draw_flags;             /* DRAW_... bits */
};

/* Element callbacks: the host calls them with the element whose source
 * variables it has just filled; the result's meaning is the kind's. */
typedef double(GAUGE_CALL* NEEDLE_CALLBACK)(NEEDLE*);
typedef double(GAUGE_CALL* STRING_CALLBACK)(STRING*);
typedef double(GAUGE_CALL* SLIDER_CALLBACK)(SLIDER*);
typedef double(GAUGE_CALL* ICON_CALLBACK)(ICON*);
typedef double(GAUGE_CALL* MOVING_IMAGE_CALLBACK)(MOVING_IMAGE*);
typedef double(GAUGE_CALL* SPRITE_CALLBACK)(SPRITE*);

/* A fixed picture. A gauge's root element is always one. */
typedef struct STATIC_IMAGE {
  ELEMENT_HEADER header;  /* kind ELEMENT_STATIC_IMAGE */
} STATIC_IMAGE;

/* A bitmap turned about its pivot. Without a table the callback's result is
 * the angle in degrees from the bitmap's own direction (every needle bitmap
 * points to +x), clockwise on the screen; with a table it is a value on the
 * table's scale. */
struct NEEDLE {
  ELEMENT_HEADER header;      /* kind ELEMENT_NEEDLE */
  MODULE_VAR source;          /* filled before each callback */
  const NONLINEARITY* table;  /* or null */
  uint32_t table_size;        /* entries of `table`, 0 without */
  uint32_t turn_rate_limit;   /* the host turns the needle no faster than this allows */
  NEEDLE_CALLBACK callback;   /* every update: the angle or the table value */
};

/* STRING.text_flags: Windows text-drawing bits. */
GAUGE_CONSTANTS(uint32_t) {
  TEXT_CENTRE = 0x1,  /* centred across the box */
  TEXT_RIGHT = 0x2,   /* right-aligned */
  TEXT_VCENTRE = 0x4, /* vertically centred */
  TEXT_BOTTOM = 0x8,  /* at the bottom of the box */
};

/* A text in a box. The callback writes the text into `text` and returns a
 * number; the host draws the text with the font, colours (0x00BBGGRR) and
 * text flags. */
struct STRING {
  ELEMENT_HEADER header;        /* kind ELEMENT_STRING; position is the box's corner */
  MODULE_VAR source[3];         /* filled before each callback; unused ones TOKEN_NONE */
  int32_t box_w;                /* the text box, gauge pixels */
  int32_t box_h;
  uint32_t text_colour;
  uint32_t background_colour;
  uint32_t highlight_colour;    /* see HIGHLIGHT */
  char font_face[32];           /* zero-terminated */
  int32_t font_weight;          /* Windows font weight: 400 normal */
  uint32_t charset;             /* Windows character set */
  int32_t font_size;            /* gauge pixels */
  uint32_t text_flags;          /* TEXT_... bits */
  const HIGHLIGHT* highlights;  /* HIGHLIGHT_LIST_END-ended, or null */
  STRING_CALLBACK callback;     /* every update: writes `text` */
  char* text;                   /* set by the host before each call: its buffer, at least 8 bytes */
  uint32_t text_capacity;       /* the buffer's size in bytes, terminating zero included */
};

/* A picture shifted from its position by each source value times its scale,
 * in pixels. The callbacks, where set, replace the source values. */
struct SLIDER {
  ELEMENT_HEADER header;       /* kind ELEMENT_SLIDER */
  MODULE_VAR x_source;         /* filled every update */
  double x_scale;              /* pixels per unit, rightwards */
  MODULE_VAR y_source;
  double y_scale;              /* pixels per unit, downwards */
  SLIDER_CALLBACK x_callback;  /* or null */
  SLIDER_CALLBACK y_callback;  /* or null */
};

/* One of `count` bitmaps: the callback's result k, taken as a whole number,
 * shows bitmap_id + k. */
struct ICON {
  ELEMENT_HEADER header;   /* kind ELEMENT_ICON */
  MODULE_VAR source;       /* filled before each callback */
  uint32_t switch_type;    /* passed to the host as stored (0 or 3) */
  double scale;            /* 0 */
  double bias;             /* 0 */
  uint32_t count;          /* images bitmap_id … bitmap_id + count - 1 */
  ICON_CALLBACK callback;  /* every update: the image index */
};

/* Bitmap bitmap_id seen through its mask bitmap_id + 1. Each axis's result,
 * between that axis's min and max, places the picture proportionally along
 * its travel; an axis whose min and max are both 0 does not move. */
struct MOVING_IMAGE {
  ELEMENT_HEADER header;             /* kind ELEMENT_MOVING_IMAGE */
  MODULE_VAR x_source;               /* filled before each callback */
  double x_min;                      /* the x result at one end of the travel */
  double x_max;                      /* and at the other */
  MODULE_VAR y_source;
  double y_min;
  double y_max;
  MOVING_IMAGE_CALLBACK x_callback;  /* every update: the x position */
  MOVING_IMAGE_CALLBACK y_callback;  /* every update: the y position */
};

/* Bitmap bitmap_id seen through its mask bitmap_id + 1, turned about its
 * texture centre by the rotation result times rotation_scale (an angle in
 * the host's unit) and shifted by the x and y results times their scales. */
struct SPRITE {
  ELEMENT_HEADER header;              /* kind ELEMENT_SPRITE; offset is the texture centre */
  MODULE_VAR x_source;                /* filled before each callback */
  double x_scale;
  MODULE_VAR y_source;
  double y_scale;
  MODULE_VAR rotation_source;
  double rotation_scale;
  float texture_scale_x;              /* 1.0: the picture at its own size */
  float texture_scale_y;
  SPRITE_CALLBACK x_callback;         /* or null */
  SPRITE_CALLBACK y_callback;         /* or null */
  SPRITE_CALLBACK rotation_callback;  /* or null */
};

/* ---- Mouse areas ---------------------------------------------------------- */

/* MOUSERECT.kind. Nesting is by record kind: a parent, its children (and
 * inner parents), then its end. */
GAUGE_CONSTANTS(uint32_t) {
  MOUSE_END_OF_LIST = 0,    /* the list's last record */
  MOUSE_PARENT = 1,         /* groups what follows; carries the tooltip */
  MOUSE_CHILD = 2,          /* takes clicks: an event id or a handler */
  MOUSE_END_OF_PARENT = 3,  /* closes the latest open parent */
};

/* A parent's tooltip id 0 means it shows no help text. */
GAUGE_CONSTANTS(uint32_t) {TOOLTIP_NONE = 0};

/* MOUSERECT.cursor: the pointer shown over a child area. */
GAUGE_CONSTANTS(int32_t) {
  CURSOR_NONE = -1, /* parents and end records */
  CURSOR_UP = 1,    /* up arrow */
  CURSOR_DOWN = 2,  /* down arrow */
  CURSOR_HAND = 5,  /* hand */
};

/* MOUSERECT.mouse_flags of a child area, bits; 0 for parents and ends. The
 * host passes the area's flags to its handler. */
GAUGE_CONSTANTS(uint32_t) {
  MOUSE_LEFT_SINGLE = 0x20000000, /* acts on a single click of the left button */
  MOUSE_REPEAT = 0x00200000,      /* and again repeatedly while it is held down */
  MOUSE_DRAG = 0x00800000,        /* and again while the pointer is dragged with it down */
};

/* Called by the host when a child area is clicked (and repeated or dragged
 * as its flags say). The point is relative to the area's top-left corner, in
 * the units of the area's box in the header the host passes to the gauge
 * callback. The result is the host's to read: the panel returns 0, the
 * ignition key 1. */
typedef int32_t(GAUGE_CALL* MOUSE_HANDLER)(PIXPOINT* relative_point, uint32_t mouse_flags);

/* One record of a gauge's flat mouse-area list. */
typedef struct MOUSERECT {
  uint32_t kind;         /* MOUSE_PARENT, MOUSE_CHILD, MOUSE_END_OF_PARENT, MOUSE_END_OF_LIST */
  /* The box: a child's relative to its parent's top-left corner, a parent's
   * to the enclosing parent's; the outer parent sits at the gauge's origin.
   * Where child areas overlap, the smallest takes the click. */
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  int32_t cursor;        /* CURSOR_... */
  uint32_t tooltip_id;   /* the host's help-text number over a parent, TOOLTIP_NONE for none */
  uint32_t mouse_flags;  /* MOUSE_... bits */
  uint32_t event_id;     /* key event the host sends itself on a click, 0 for none */
  MOUSE_HANDLER handler; /* or null; a child has an event or a handler, never both */
  uint32_t last;         /* 0 */
} MOUSERECT;

/* ---- Gauges --------------------------------------------------------------- */

/* Service ids the host passes to a gauge callback, with extra data 0. */
GAUGE_CONSTANTS(int32_t) {
  SERVICE_INSTALL = 1, /* once, after the gauge is placed and initialised */
  SERVICE_UPDATE = 2,  /* every frame, after the update routine */
  SERVICE_KILL = 3,    /* once, before the kill routine */
};

typedef void(GAUGE_CALL* GAUGE_ROUTINE)(void);
typedef void(GAUGE_CALL* GAUGE_ROUTINE_ARG)(uint32_t value);
/* `header` is the host's own copy of the gauge's header (whose mouse boxes
 * may be scaled to the placed size), not the module's static one;
 * `service_id` is a SERVICE_... id and `extra_data` 0. */
typedef void(GAUGE_CALL* GAUGE_CALLBACK)(GAUGEHDR* header, int32_t service_id, uint32_t extra_data);

/* One gauge, known to the host by `name`. The seven routines are the same in
 * every header of a module: each hands the root element of the module's
 * first gauge to the element_list_ operation of its name, whichever gauge
 * the host calls it for. install and generate pass on the host's value. */
struct GAUGEHDR {
  uint32_t version;            /* GAUGE_HEADER_VERSION */
  const char* name;            /* zero-terminated ASCII */
  ELEMENT_HEADER** elements;   /* null-ended; one root element, a static image */
  GAUGE_ROUTINE query;         /* first, when the gauge is placed */
  GAUGE_ROUTINE_ARG install;   /* second, with a value of the host's */
  GAUGE_ROUTINE initialize;    /* third */
  GAUGE_ROUTINE update;        /* at every frame */
  GAUGE_ROUTINE_ARG generate;  /* when the host rebuilds the picture, with a value of its own */
  GAUGE_ROUTINE draw;          /* when the host draws */
  GAUGE_ROUTINE kill;          /* last, when the gauge is removed */
  uint32_t size_x_mm;          /* nominal width, millimetres */
  uint32_t size_y_mm;          /* nominal height, millimetres; 0 for none */
  MOUSERECT* mouse_rect;       /* mouse-area list, or null */
  GAUGE_CALLBACK gauge_callback;  /* or null */
};

/* ---- The host's operations ---------------------------------------------- */

/* The host's function table. The module calls these from its routines,
 * callbacks and handlers, never checks a result, and expects each to have
 * done its work when it returns. */
typedef struct HOST_FUNCTIONS {
  /* Carry out one step for the element chain from `root`. Only the
   * standard routines call them, one each, while the host is inside its own
   * call of that routine; `value` is the routine's argument, passed on. */
  int32_t(GAUGE_CALL* element_list_query)(ELEMENT_HEADER* root);
  int32_t(GAUGE_CALL* element_list_install)(ELEMENT_HEADER* root, uint32_t value);
  int32_t(GAUGE_CALL* element_list_initialize)(ELEMENT_HEADER* root);
  int32_t(GAUGE_CALL* element_list_update)(ELEMENT_HEADER* root);
  int32_t(GAUGE_CALL* element_list_generate)(ELEMENT_HEADER* root, uint32_t value);
  int32_t(GAUGE_CALL* element_list_plot)(ELEMENT_HEADER* root);
  int32_t(GAUGE_CALL* element_list_kill)(ELEMENT_HEADER* root);
  /* Show the panel window with this id if it is hidden, hide it if shown. */
  int32_t(GAUGE_CALL* panel_window_toggle)(uint32_t window_id);
  /* Carry out the key event as if the pilot had given it; `value` is the
   * event's argument, 0 for most. */
  int32_t(GAUGE_CALL* trigger_key_event)(uint32_t event_id, uint32_t value);
  /* Write the current value of var->id into var->value. */
  int32_t(GAUGE_CALL* lookup_var)(MODULE_VAR* var);
} HOST_FUNCTIONS;

/* IMPORT_ENTRY.id */
GAUGE_CONSTANTS(uint32_t) {
  IMPORT_HOST_FUNCTIONS = 0x0F, /* pointer: the host's HOST_FUNCTIONS */
};

typedef struct IMPORT_ENTRY {
  uint32_t id;    /* IMPORT_HOST_FUNCTIONS, or IMPORT_TABLE_END */
  void* pointer;  /* null as shipped; the host writes it */
} IMPORT_ENTRY;

/* The exported `ImportTable`: the host stores its HOST_FUNCTIONS* in
 * entries[0].pointer; entries[1] stays the end. */
typedef struct IMPORT_TABLE {
  IMPORT_ENTRY entries[2];
} IMPORT_TABLE;

/* The gauge list of a module's `Linkage`, which follows its head. */
static inline GAUGEHDR* const* linkage_gauges(const LINKAGE_HEAD* head) {
  return (GAUGEHDR* const*)(const void*)(head + 1);
}

#ifdef __cplusplus
}  // extern "C"

// A module's `Linkage`: the head and its N gauges plus the null end.
template <size_t N>
struct LINKAGE {
  LINKAGE_HEAD head;
  GAUGEHDR* gauges[N + 1];
};

inline constexpr size_t LINKAGE_GAUGES_OFFSET = offsetof(LINKAGE<1>, gauges);
static_assert(LINKAGE_GAUGES_OFFSET == sizeof(LINKAGE_HEAD), "linkage_gauges() reads the list here");
#endif

/* The layout a 32-bit Windows host reads. */
#if defined(_WIN32) && !defined(_WIN64)
GAUGE_STATIC_ASSERT(sizeof(PIXPOINT) == 8);
GAUGE_STATIC_ASSERT(sizeof(MODULE_VAR) == 16 && offsetof(MODULE_VAR, value) == 8);
GAUGE_STATIC_ASSERT(sizeof(ELEMENT_HEADER) == 40);
GAUGE_STATIC_ASSERT(offsetof(ELEMENT_HEADER, gauge) == 24 && offsetof(ELEMENT_HEADER, draw_flags) == 36);
GAUGE_STATIC_ASSERT(offsetof(NEEDLE, source) == 40 && offsetof(NEEDLE, table) == 56);
GAUGE_STATIC_ASSERT(offsetof(NEEDLE, callback) == 68 && sizeof(NEEDLE) == 72);
GAUGE_STATIC_ASSERT(offsetof(STRING, box_w) == 88 && offsetof(STRING, font_face) == 108);
GAUGE_STATIC_ASSERT(offsetof(STRING, highlights) == 156 && offsetof(STRING, text) == 164);
GAUGE_STATIC_ASSERT(sizeof(STRING) == 168 + 8);
GAUGE_STATIC_ASSERT(offsetof(SLIDER, x_scale) == 56 && offsetof(SLIDER, y_scale) == 80);
GAUGE_STATIC_ASSERT(sizeof(SLIDER) == 96);
GAUGE_STATIC_ASSERT(offsetof(ICON, switch_type) == 56 && offsetof(ICON, scale) == 64);
GAUGE_STATIC_ASSERT(offsetof(ICON, count) == 80 && sizeof(ICON) == 88);
GAUGE_STATIC_ASSERT(offsetof(MOVING_IMAGE, x_min) == 56 && offsetof(MOVING_IMAGE, y_source) == 72);
GAUGE_STATIC_ASSERT(offsetof(MOVING_IMAGE, x_callback) == 104 && sizeof(MOVING_IMAGE) == 112);
GAUGE_STATIC_ASSERT(offsetof(SPRITE, rotation_source) == 88 && offsetof(SPRITE, texture_scale_x) == 112);
GAUGE_STATIC_ASSERT(offsetof(SPRITE, x_callback) == 120 && sizeof(SPRITE) == 136);
GAUGE_STATIC_ASSERT(sizeof(NONLINEARITY) == 24 && sizeof(FAILURE_RECORD) == 12 && sizeof(HIGHLIGHT) == 12);
GAUGE_STATIC_ASSERT(sizeof(MOUSERECT) == 44 && offsetof(MOUSERECT, handler) == 36);
GAUGE_STATIC_ASSERT(sizeof(GAUGEHDR) == 56 && offsetof(GAUGEHDR, mouse_rect) == 48);
GAUGE_STATIC_ASSERT(sizeof(HOST_FUNCTIONS) == 40 && sizeof(IMPORT_TABLE) == 16);
GAUGE_STATIC_ASSERT(sizeof(LINKAGE_HEAD) == 24);
#endif
