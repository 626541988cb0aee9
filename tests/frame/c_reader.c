/*
 * Walks a module's gauge list, a gauge's element chain and its mouse records in plain C; each walk
 * stores at most max results but returns the full count, so a caller can tell when its array was
 * too small.
 */
#include "tests/frame/c_reader.h"

size_t c_reader_gauge_names(const LINKAGE_HEAD* head, const char** names, size_t max) {
  GAUGEHDR* const* gauges = linkage_gauges(head);
  size_t n = 0;
  for (; gauges[n] != NULL; ++n)
    if (n < max) names[n] = gauges[n]->name;
  return n;
}

size_t c_reader_element_kinds(const GAUGEHDR* gauge, uint32_t* kinds, size_t max) {
  size_t n = 0;
  for (const ELEMENT_HEADER* e = gauge->elements[0]; e != NULL; ++n) {
    if (n < max) kinds[n] = e->kind;
    /* The chain ends either with no next list or with a list whose first entry is null. */
    e = e->next != NULL ? e->next[0] : NULL;
  }
  return n;
}

enum { MAX_NESTING = 8 };

size_t c_reader_child_boxes(const GAUGEHDR* gauge, int32_t (*boxes)[4], size_t max) {
  /* Entry 0 stays zero, for children outside any parent; deeper entries hold summed origins, so
     parents at 10 and 20 put a child's 5 at 35. */
  int32_t origin_x[MAX_NESTING + 1] = {0};
  int32_t origin_y[MAX_NESTING + 1] = {0};
  size_t depth = 0;
  size_t n = 0;
  for (const MOUSERECT* r = gauge->mouse_rect; r != NULL && r->kind != MOUSE_END_OF_LIST; ++r) {
    if (r->kind == MOUSE_PARENT && depth < MAX_NESTING) {
      origin_x[depth + 1] = origin_x[depth] + r->x;
      origin_y[depth + 1] = origin_y[depth] + r->y;
      ++depth;
    } else if (r->kind == MOUSE_END_OF_PARENT && depth > 0) {
      --depth;
    } else if (r->kind == MOUSE_CHILD) {
      if (n < max) {
        boxes[n][0] = origin_x[depth] + r->x;
        boxes[n][1] = origin_y[depth] + r->y;
        boxes[n][2] = r->w;
        boxes[n][3] = r->h;
      }
      ++n;
    }
  }
  return n;
}

const size_t c_reader_layout[] = {GAUGE_ABI_LAYOUT};
const size_t c_reader_layout_size = sizeof c_reader_layout / sizeof c_reader_layout[0];
