// Reading a placed gauge's records for the data tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/host/gauge.h"
#include "gauge_abi.h"

namespace testing_support {

// The caller must name the record type that fits the element's kind. Nothing checks it, and a
// wrong type would read unrelated memory as its fields.
template <class Record>
const Record& record_of(const bench::host::ElementState& e) {
  return *reinterpret_cast<const Record*>(e.record);
}

// Failure list as (key, action) pairs up to its end.
inline std::vector<std::pair<uint32_t, uint32_t>> failures_of(const bench::host::ElementState& e) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  // An element without failures may have no list at all; that and a list holding only the end mark
  // both come back empty.
  if (e.record->failures == nullptr) return out;
  // A key of 0 ends the list and is not copied.
  for (const FAILURE_RECORD* f = e.record->failures; f->key != 0; ++f) out.emplace_back(f->key, f->action);
  return out;
}

// The common part of an element row of a gauge table.
struct ElementRow {
  uint32_t kind;
  int32_t bitmap;
  PIXPOINT position;
  PIXPOINT offset;
  uint32_t draw_flags;
  std::vector<std::pair<uint32_t, uint32_t>> failures;
};

// Compares the elements in order with the rows. A wrong count returns at once, since the loop
// would otherwise index past the shorter list; the return leaves only this helper, and the calling
// test goes on.
inline void expect_elements(const bench::host::Gauge& gauge, const std::vector<ElementRow>& rows) {
  ASSERT_EQ(gauge.elements().size(), rows.size()) << gauge.name();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Traces count from 1, so index 1 is reported as "element 2", the same numbering the viewer's
    // "asi.2" uses.
    SCOPED_TRACE(gauge.name() + " element " + std::to_string(i + 1));
    const auto& e = gauge.elements()[i];
    const ELEMENT_HEADER& h = *e.record;
    EXPECT_EQ(h.kind, rows[i].kind);
    EXPECT_EQ(h.bitmap_id, rows[i].bitmap);
    EXPECT_EQ(h.position.x, rows[i].position.x);
    EXPECT_EQ(h.position.y, rows[i].position.y);
    EXPECT_EQ(h.offset.x, rows[i].offset.x);
    EXPECT_EQ(h.offset.y, rows[i].offset.y);
    EXPECT_EQ(h.draw_flags, rows[i].draw_flags);
    EXPECT_EQ(failures_of(e), rows[i].failures);
    // Each element must point back to the gauge it was placed in, not to another copy of the
    // gauge.
    EXPECT_EQ(h.gauge, &gauge.original());
    // A single chain: at most one element in each next list.
    if (h.next != nullptr && h.next[0] != nullptr) {
      EXPECT_EQ(h.next[1], nullptr);
    }
  }
  // The root list ends right after its first entry; the others hang below it through their next
  // lists.
  EXPECT_EQ(gauge.original().elements[1], nullptr) << "one root element";
}

// The look every string of the panel shares, and its unused sources.
inline void expect_string_look(const STRING& s) {
  EXPECT_EQ(s.source[1].id, TOKEN_NONE);
  EXPECT_EQ(s.source[2].id, TOKEN_NONE);
  EXPECT_EQ(s.text_colour, 0x0000FFu);
  EXPECT_EQ(s.background_colour, 0x000000u);
  EXPECT_EQ(s.highlight_colour, 0x00FFFFu);
  EXPECT_STREQ(s.font_face, "quartz");
  EXPECT_EQ(s.font_weight, 400);
  EXPECT_EQ(s.charset, 1u);
  EXPECT_EQ(s.font_size, 37);
  EXPECT_EQ(s.text_flags, 6u);
}

// A mouse-area record as the tables give it.
struct MouseRow {
  uint32_t kind;
  int32_t x, y, w, h;
  int32_t cursor;
  uint32_t tooltip;
  uint32_t flags;
  uint32_t event_id;
  bool handler;
};

// Walks the list and the rows together until the end mark, which must fall on the last row: with
// five rows it is expected at i = 4. An earlier mark fails inside the loop, and a list that runs
// on fails after it. The list is never read beyond its end mark or beyond the number of rows.
inline void expect_mouse(const bench::host::Gauge& gauge, const std::vector<MouseRow>& rows) {
  const MOUSERECT* m = gauge.original().mouse_rect;
  ASSERT_NE(m, nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(gauge.name() + " mouse record " + std::to_string(i + 1));
    EXPECT_EQ(m[i].kind, rows[i].kind);
    EXPECT_EQ(m[i].x, rows[i].x);
    EXPECT_EQ(m[i].y, rows[i].y);
    EXPECT_EQ(m[i].w, rows[i].w);
    EXPECT_EQ(m[i].h, rows[i].h);
    EXPECT_EQ(m[i].cursor, rows[i].cursor);
    EXPECT_EQ(m[i].tooltip_id, rows[i].tooltip);
    EXPECT_EQ(m[i].mouse_flags, rows[i].flags);
    EXPECT_EQ(m[i].event_id, rows[i].event_id);
    // The table can't give a handler's address, so only whether there is one is compared.
    EXPECT_EQ(m[i].handler != nullptr, rows[i].handler);
    EXPECT_EQ(m[i].last, 0u);
    if (m[i].kind == MOUSE_END_OF_LIST) {
      EXPECT_EQ(i + 1, rows.size()) << "list ends early";
      return;
    }
  }
  ADD_FAILURE() << "list has no end within the expected records";
}

// Shorthands for the mouse tables.
inline MouseRow parent(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t tooltip) {
  // A parent carries the tooltip and has neither handler nor event; -1 is the cursor value in rows
  // that set none.
  return {MOUSE_PARENT, x, y, w, h, -1, tooltip, 0, 0, false};
}
inline MouseRow child(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags) {
  // This kind of child answers a click through its handler, so its event id stays 0.
  return {MOUSE_CHILD, x, y, w, h, cursor, 0, flags, 0, true};
}
inline MouseRow child_event(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                            uint32_t event) {
  // The counterpart to child(): the record names an event to send and must have no handler.
  return {MOUSE_CHILD, x, y, w, h, cursor, 0, flags, event, false};
}
// End marks are compared field by field like other records, so the zeros and the -1 cursor are
// checked too.
inline MouseRow end_parent() { return {MOUSE_END_OF_PARENT, 0, 0, 0, 0, -1, 0, 0, 0, false}; }
inline MouseRow end_list() { return {MOUSE_END_OF_LIST, 0, 0, 0, 0, -1, 0, 0, 0, false}; }

}  // namespace testing_support
