// The records of all twenty gauges taken together: what each gauge holds,
// and the totals of draw flags, cursors, mouse flags, event areas, tooltips,
// failure lists and bitmap ids that hold across both modules.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_ids.h"
#include "resources/bitmap_table.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// One-letter names keep the kinds column of gauge_rows readable. Labels print the number behind
// the name, so in the expected sets below 0 is S, 1 is N, 4 is I, 5 is M and 6 is P; "alt 1:221"
// is therefore a needle.
constexpr uint32_t S = ELEMENT_STATIC_IMAGE, N = ELEMENT_NEEDLE, T = ELEMENT_STRING, L = ELEMENT_SLIDER,
                   I = ELEMENT_ICON, M = ELEMENT_MOVING_IMAGE, P = ELEMENT_SPRITE;

// Expected shape of one gauge: root is the bitmap id of element 0, w and h the pixel size, and
// kinds the element kinds in chain order, starting with the root itself.
struct GaugeRow {
  const char* name;
  bitmaps::Module module;
  int32_t root;
  int w, h;
  std::vector<uint32_t> kinds;
  // Counts what areas() returns. It is 0 for the two fuel gauges, although their mouse lists still
  // hold parent records.
  std::size_t child_areas;
};

// Rows are matched to the placed gauges by index, so they must stay in placement order, with the
// zeffosmall gauges before the zeffoVC ones. Changing a row usually moves the totals further down
// as well: the child_areas column adds up to 52, which is also the sum of the cursor counts and of
// the mouse flag counts.
const std::vector<GaugeRow> gauge_rows = {
    {"alt", bitmaps::Module::zeffosmall, 220, 512, 512, {S, M, N, N, N}, 3},
    {"hsi", bitmaps::Module::zeffosmall, 1800, 512, 512, {S, S, T, I, I, N, N, S, P, S, I}, 9},
    {"asi", bitmaps::Module::zeffosmall, 420, 512, 512, {S, N}, 1},
    {"vsi", bitmaps::Module::zeffosmall, 520, 512, 512, {S, N}, 1},
    {"rpm", bitmaps::Module::zeffosmall, 710, 512, 512, {S, M, M, M, M, M, M, N}, 1},
    {"oil", bitmaps::Module::zeffosmall, 800, 512, 512, {S, N, N, S}, 1},
    {"magnetic_compass", bitmaps::Module::zeffosmall, 820, 512, 512, {S, M}, 1},
    {"com", bitmaps::Module::zeffosmall, 1040, 1024, 288, {S, T, T, I, I, I}, 8},
    {"left", bitmaps::Module::zeffosmall, 1120, 1023, 523, {S, I, I, I, I, M}, 4},
    {"right", bitmaps::Module::zeffosmall, 1200, 1024, 545, {S, I, I, I, I, I, I, M}, 6},
    {"oil_level", bitmaps::Module::zeffosmall, 5000, 800, 600, {S, I, I}, 5},
    {"amp", bitmaps::Module::zeffosmall, 6000, 512, 512, {S, N, S}, 1},
    {"volt", bitmaps::Module::zeffosmall, 1440, 512, 512, {S, N}, 1},
    {"heater", bitmaps::Module::zeffosmall, 1510, 201, 256, {S, I}, 1},
    {"primer", bitmaps::Module::zeffosmall, 1530, 236, 256, {S, I}, 1},
    {"mixture", bitmaps::Module::zeffosmall, 1630, 393, 471, {S, L}, 1},
    {"ignition", bitmaps::Module::zeffosmall, 1700, 261, 280, {S, I}, 2},
    {"panelswitch", bitmaps::Module::zeffosmall, 1900, 202, 184, {S}, 5},
    {"fuelleft", bitmaps::Module::zeffovc, 100, 93, 410, {S, M}, 0},
    {"fuelright", bitmaps::Module::zeffovc, 100, 93, 410, {S, M}, 0},
};

// Both modules loaded and every gauge placed, in Linkage order.
class Panel : public ::testing::Test {
 protected:
  // The load order decides the index of each gauge in gauges, and so which row of gauge_rows it is
  // compared with.
  Panel() {
    bench.load(zeffosmall_module);
    bench.load(zeffovc_module);
    for (const auto& m : bench.modules())
      for (GAUGEHDR* g : m->gauges()) gauges.push_back(&bench.place(*m, g->name));
    // The update runs only once every gauge is placed. The fixed axis test reads the x and y that
    // the elements hold after this pass.
    for (auto* g : gauges) g->update();
  }

  // An unknown name throws instead of returning null, so a misspelt name fails the test at once
  // and callers can use the reference unchecked.
  bench::host::Gauge& gauge(const std::string& name) const {
    for (auto* g : gauges)
      if (g->name() == name) return *g;
    throw std::invalid_argument(name);
  }

  // The comparison is case sensitive: the module calls itself zeffoVC, while the enumerator in the
  // bitmap table is zeffovc.
  static bool in_vc(const bench::host::Gauge& g) { return g.module().name() == "zeffoVC"; }

  // An element as the tables name it: gauge, kind and bitmap, or the
  // string's place in the chain.
  static std::string label(const bench::host::Gauge& g, std::size_t index) {
    // Strings all have bitmap id -1, so the two strings of com would get the same label if it were
    // built from kind and bitmap; their index tells them apart. Other elements that agree in
    // gauge, kind and bitmap do share a label, and a set of labels holds them once.
    const auto& e = g.element(index);
    if (e.kind == ELEMENT_STRING) return g.name() + " string " + std::to_string(index);
    return g.name() + " " + std::to_string(e.kind) + ":" + std::to_string(e.bitmap_id);
  }

  // Every mouse record of a gauge up to and including the end of list.
  static std::vector<MOUSERECT> records(const bench::host::Gauge& g) {
    std::vector<MOUSERECT> out;
    // The end of list record is the only bound on this walk, so the list must be non-null and
    // terminated. The terminator is copied too, because the shape test checks it.
    for (const MOUSERECT* r = g.original().mouse_rect;; ++r) {
      out.push_back(*r);
      if (r->kind == MOUSE_END_OF_LIST) return out;
    }
  }

  // Declared before gauges, so the bench is destroyed after the vector of plain pointers; nothing
  // here deletes through those pointers.
  bench::host::Bench bench;
  std::vector<bench::host::Gauge*> gauges;
};

// Compares each placed gauge with its row, then walks the raw records to confirm that they link up
// in the same order as elements() reports them.
TEST_F(Panel, EveryGaugeHoldsItsElementsAndAreas) {
  // Must stop the test on a mismatch, since the loop indexes gauge_rows with the positions of
  // gauges.
  ASSERT_EQ(gauges.size(), gauge_rows.size());
  for (std::size_t i = 0; i < gauges.size(); ++i) {
    const auto& g = *gauges[i];
    const auto& row = gauge_rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(g.name(), row.name);
    EXPECT_EQ(in_vc(g), row.module == bitmaps::Module::zeffovc);
    EXPECT_EQ(g.element(0).bitmap_id, row.root);
    EXPECT_EQ(g.pixel_size(), (bench::host::Size{row.w, row.h}));
    std::vector<uint32_t> kinds;
    for (const auto& e : g.elements()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, row.kinds);
    // One chain: each next list holds the following element alone, the last has none.
    for (std::size_t k = 0; k < g.elements().size(); ++k) {
      // next points to a null-terminated array of element pointers, not to an element. A gauge of
      // two elements therefore has the second in next[0] of the first, null in next[1], and a null
      // next in the second.
      ELEMENT_HEADER** next = g.element(k).record->next;
      if (k + 1 == g.elements().size()) {
        EXPECT_EQ(next, nullptr);
      } else {
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next[0], g.element(k + 1).record);
        EXPECT_EQ(next[1], nullptr);
      }
      // Each record also points back to the header of the gauge that owns it, whatever its depth
      // in the chain.
      EXPECT_EQ(g.element(k).record->gauge, &g.original());
    }
    EXPECT_EQ(g.areas().size(), row.child_areas);
  }
}

// Checks the flags in two ways: totals per kind catch a changed flag anywhere, and the named set
// tells which elements carry the rarer values. The needle total of 3 with 0x3 and 9 with 0x83, for
// example, gives the 12 needles in gauge_rows.
TEST_F(Panel, DrawFlagsOccurAsCounted) {
  std::map<std::pair<uint32_t, uint32_t>, int> by_kind_and_flags;
  std::set<std::string> special;
  for (auto* g : gauges)
    for (std::size_t i = 0; i < g->elements().size(); ++i) {
      const auto& e = g->element(i);
      ++by_kind_and_flags[{e.kind, e.record->draw_flags}];
      const uint32_t f = e.record->draw_flags;
      // 0x3 is the common value for moving images and icons, so it counts as special on needles
      // alone, where 0x83 is the usual one.
      if (f == 0x11 || f == 0x15 || f == 0x6 || f == 0x7 || (e.kind == N && f == 0x3))
        special.insert(label(*g, i) + " flags " + std::to_string(f));
    }
  const std::map<std::pair<uint32_t, uint32_t>, int> expected = {
      {{S, 0x1}, 21}, {{S, 0x11}, 3}, {{S, 0x15}, 1}, {{M, 0x3}, 12}, {{P, 0x3}, 1}, {{L, 0x3}, 1},
      {{N, 0x3}, 3},  {{N, 0x83}, 9}, {{I, 0x3}, 18}, {{I, 0x7}, 3},  {{T, 0x6}, 1}, {{T, 0x7}, 2}};
  EXPECT_EQ(by_kind_and_flags, expected);
  const std::set<std::string> expected_special = {
      "mixture 0:1630 flags 17",   "ignition 0:1700 flags 17", "panelswitch 0:1900 flags 17",
      "oil_level 0:5000 flags 21", "alt 1:221 flags 3",        "alt 1:222 flags 3",
      "alt 1:223 flags 3",         "hsi string 2 flags 6",     "com string 1 flags 7",
      "com string 2 flags 7",      "com 4:1740 flags 7",       "oil_level 4:5000 flags 7",
      "oil_level 4:200 flags 7"};
  EXPECT_EQ(special, expected_special);
}

// Every needle is checked for its turn limit; those with a table are also checked for the geometry
// of its points around the needle's position. The two counts together must give all 12 needles.
TEST_F(Panel, NeedlesTurnAtTheirLimitsAndSevenCarryTables) {
  int with_table = 0, without_table = 0;
  for (auto* g : gauges)
    for (const auto& e : g->elements()) {
      if (e.kind != N) continue;
      const auto& n = record_of<NEEDLE>(e);
      SCOPED_TRACE(g->name() + " needle " + std::to_string(e.bitmap_id));
      EXPECT_EQ(n.turn_rate_limit, g->name() == "oil" ? 1u : 88u);
      // A needle without a table must also give its size as 0, so that the pointer and the size
      // never disagree.
      if (n.table == nullptr) {
        EXPECT_EQ(n.table_size, 0u);
        ++without_table;
        continue;
      }
      ++with_table;
      EXPECT_GE(n.table_size, 3u);
      EXPECT_LE(n.table_size, 6u);
      // Clockwise on screen (y down) from entry to entry, under a full turn.
      const auto direction = [&](const NONLINEARITY& p) {
        return std::atan2(p.point.y - e.record->position.y, p.point.x - e.record->position.x) * 180 / std::numbers::pi;
      };
      double sweep = 0;
      int over_half = 0;
      for (uint32_t k = 1; k < n.table_size; ++k) {
        // Adding 360 before fmod brings the difference into 0 up to 360 and carries it across the
        // seam of atan2: from 170 to -170 gives -340 + 360 = 20. A point set 10 degrees backwards
        // would come out as 350 and break the limits below, and two points in the same direction
        // give 0, which also fails.
        const double step = std::fmod(direction(n.table[k]) - direction(n.table[k - 1]) + 360.0, 360.0);
        EXPECT_GT(step, 0.0);
        if (step > 180.0) ++over_half;
        sweep += step;
      }
      EXPECT_GT(sweep, 60.0);
      EXPECT_LT(sweep, 350.0);
      // One step of asi turns through more than half a circle, so a rule that takes the shorter
      // way between two entries would turn that needle backwards there.
      EXPECT_EQ(over_half, g->name() == "asi" ? 1 : 0);
    }
  EXPECT_EQ(with_table, 7);
  EXPECT_EQ(without_table, 5);
}

// Gathers what may differ between the strings, namely box, first source and highlights, into maps
// keyed by label, and leaves the common look to expect_string_look. Comparing whole maps also
// fails when a string is added or lost.
TEST_F(Panel, StringsShareOneLook) {
  std::map<std::string, std::pair<int32_t, int32_t>> boxes;
  std::map<std::string, uint32_t> sources;
  std::map<std::string, std::vector<std::vector<int32_t>>> highlights;
  for (auto* g : gauges)
    for (std::size_t i = 0; i < g->elements().size(); ++i) {
      const auto& e = g->element(i);
      if (e.kind != T) continue;
      const auto& s = record_of<STRING>(e);
      SCOPED_TRACE(label(*g, i));
      EXPECT_EQ(e.bitmap_id, -1);
      expect_string_look(s);
      boxes[label(*g, i)] = {s.box_w, s.box_h};
      sources[label(*g, i)] = s.source[0].id;
      // Taking the reference creates the entry even when the string has no highlights, which is
      // why "com string 2" appears in the expected map with an empty list.
      auto& h = highlights[label(*g, i)];
      // The highlight list ends at the entry whose selection is 0, and that entry is not
      // collected. A null pointer counts as an empty list.
      if (s.highlights != nullptr)
        for (const HIGHLIGHT* e2 = s.highlights; e2->selection != 0; ++e2) h.push_back({e2->selection, e2->first, e2->last});
    }
  EXPECT_EQ(boxes, (std::map<std::string, std::pair<int32_t, int32_t>>{
                       {"hsi string 2", {168, 41}}, {"com string 1", {225, 237}}, {"com string 2", {225, 237}}}));
  EXPECT_EQ(sources, (std::map<std::string, uint32_t>{{"hsi string 2", TOKEN_NAV_FREQUENCY},
                                                      {"com string 1", TOKEN_COM_FREQUENCY},
                                                      {"com string 2", TOKEN_COM_STANDBY_FREQUENCY}}));
  EXPECT_EQ(highlights, (std::map<std::string, std::vector<std::vector<int32_t>>>{
                            {"hsi string 2", {{6, 0, 2}, {7, 4, 5}}},
                            {"com string 1", {{4, 0, 2}, {5, 4, 5}}},
                            {"com string 2", {}}}));
}

TEST_F(Panel, ElementsWithoutAnOffsetKindHaveNone) {
  for (auto* g : gauges)
    for (std::size_t i = 0; i < g->elements().size(); ++i) {
      const auto& e = g->element(i);
      // Needles and sprites are the kinds that use an offset; for the others a value other than
      // zero would mean a record filled in wrongly.
      if (e.kind == N || e.kind == P) continue;
      EXPECT_EQ(e.record->offset.x, 0) << label(*g, i);
      EXPECT_EQ(e.record->offset.y, 0) << label(*g, i);
    }
}

// A fixed axis gets a constant: 1.0 in zeffosmall, 0.0 in zeffoVC, from one
// shared callback per module.
TEST_F(Panel, FixedAxesOfMovingImagesReturnTheModulesConstant) {
  // Counts axes, not images, so an image whose two ranges are both 0 to 0 would add 2.
  std::map<std::string, int> fixed;
  // A set of function pointers, gathered over both axes, so a size of 1 proves that x and y use
  // the same function throughout a module.
  std::map<std::string, std::set<MOVING_IMAGE_CALLBACK>> callbacks;
  for (auto* g : gauges)
    for (const auto& e : g->elements()) {
      if (e.kind != M) continue;
      const auto& m = record_of<MOVING_IMAGE>(e);
      const std::string module = g->module().name();
      const double constant = in_vc(*g) ? 0.0 : 1.0;
      // A range of 0 to 0 marks the axis as fixed. The callback's constant still shows in the
      // element unscaled, so 1.0 is expected in zeffosmall although it lies outside the range.
      if (m.x_min == 0.0 && m.x_max == 0.0) {
        EXPECT_EQ(e.x, constant) << g->name();
        callbacks[module].insert(m.x_callback);
        ++fixed[module];
      }
      if (m.y_min == 0.0 && m.y_max == 0.0) {
        EXPECT_EQ(e.y, constant) << g->name();
        callbacks[module].insert(m.y_callback);
        ++fixed[module];
      }
    }
  EXPECT_EQ(fixed, (std::map<std::string, int>{{"zeffosmall", 8}, {"zeffoVC", 2}}));
  EXPECT_EQ(callbacks["zeffosmall"].size(), 1u);
  EXPECT_EQ(callbacks["zeffoVC"].size(), 1u);
}

// Elements are fetched by their place in the chain, 1 in mixture and 8 in hsi, as in the kinds
// column of gauge_rows. The kind is asserted first because record_of reads the record as the type
// it is given.
TEST_F(Panel, TheSliderAndTheSpriteHoldTheirParameters) {
  const auto& slider_state = gauge("mixture").element(1);
  ASSERT_EQ(slider_state.kind, L);
  const auto& slider = record_of<SLIDER>(slider_state);
  EXPECT_EQ(slider.x_source.id, TOKEN_MIXTURE);
  EXPECT_EQ(slider.y_source.id, TOKEN_MIXTURE);
  // Compared exactly, not within a tolerance: the record must hold the same double as the literal.
  // Both axes read the same source, and the opposite signs move the slider in opposite senses
  // along x and y.
  EXPECT_EQ(slider.x_scale, 0.004028);
  EXPECT_EQ(slider.y_scale, -0.006474);
  EXPECT_EQ(slider.header.position.x, 35);
  EXPECT_EQ(slider.header.position.y, 120);
  EXPECT_EQ(slider.x_callback, nullptr);
  EXPECT_EQ(slider.y_callback, nullptr);

  const auto& sprite_state = gauge("hsi").element(8);
  ASSERT_EQ(sprite_state.kind, P);
  const auto& sprite = record_of<SPRITE>(sprite_state);
  EXPECT_EQ(sprite.x_source.id, TOKEN_NONE);
  EXPECT_EQ(sprite.x_scale, 0.0);
  EXPECT_EQ(sprite.y_source.id, TOKEN_NAV_CARD_Y);
  EXPECT_EQ(sprite.y_scale, 0.0);
  EXPECT_EQ(sprite.rotation_source.id, TOKEN_HEADING_RADIANS);
  EXPECT_EQ(sprite.rotation_scale, 1.0);
  EXPECT_EQ(sprite.texture_scale_x, 1.0f);
  EXPECT_EQ(sprite.texture_scale_y, 1.0f);
  EXPECT_EQ(sprite.x_callback, nullptr);
  EXPECT_EQ(sprite.y_callback, nullptr);
  // Rotation is the sprite's only axis with a callback; x and y have none and a scale of 0.0.
  EXPECT_NE(sprite.rotation_callback, nullptr);
  EXPECT_EQ(sprite.header.offset.x, 253);
  EXPECT_EQ(sprite.header.offset.y, 252);
  EXPECT_EQ(sprite.header.position.x, 0);
  EXPECT_EQ(sprite.header.position.y, 0);
}

// Groups elements by the contents of their failure list. The order of the pairs is part of the
// key, so a reordered list counts as a different one, while separate arrays with equal contents
// fall together.
TEST_F(Panel, SixFailureListsOnTheirElements) {
  std::map<std::vector<std::pair<uint32_t, uint32_t>>, std::set<std::string>> carriers;
  for (auto* g : gauges)
    for (std::size_t i = 0; i < g->elements().size(); ++i)
      if (auto f = failures_of(g->element(i)); !f.empty()) carriers[f].insert(label(*g, i));
  const std::map<std::vector<std::pair<uint32_t, uint32_t>>, std::set<std::string>> expected = {
      {{{3, 1}, {7, 1}}, {"alt 1:223"}},
      {{{3, 1}, {6, 1}}, {"asi 1:421"}},
      {{{3, 1}, {19, 1}}, {"vsi 1:530"}},
      {{{12, 1}}, {"magnetic_compass 5:830"}},
      {{{20, 2}, {21, 2}, {13, 2}, {14, 2}}, {"hsi 1:300", "hsi 1:1910", "hsi 6:330"}},
      {{{20, 3}, {21, 3}, {9, 3}}, {"hsi string 2", "com string 1", "com string 2", "com 4:1740"}},
  };
  EXPECT_EQ(carriers, expected);
}

// Follows the nesting with a depth counter: an outer parent, inner parents within it, and child
// areas only within those. Each kind of record must also leave the fields it does not use at their
// neutral values.
TEST_F(Panel, MouseListsHaveTheTwoLevelShape) {
  for (auto* g : gauges) {
    SCOPED_TRACE(g->name());
    const auto r = records(*g);
    // Five is the smallest list of this shape: outer parent, one inner parent, the end of each,
    // and the end of list.
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(r[0].kind, MOUSE_PARENT);
    // The or of the four numbers is 0 only if each of them is 0, so this checks the whole box at
    // once.
    EXPECT_EQ(r[0].x | r[0].y | r[0].w | r[0].h, 0);
    EXPECT_EQ(r[r.size() - 2].kind, MOUSE_END_OF_PARENT);
    EXPECT_EQ(r.back().kind, MOUSE_END_OF_LIST);
    int depth = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const MOUSERECT& m = r[i];
      SCOPED_TRACE("record " + std::to_string(i));
      EXPECT_EQ(m.last, 0u);
      switch (m.kind) {
        case MOUSE_PARENT:
          ++depth;
          EXPECT_LE(depth, 2);
          EXPECT_EQ(m.cursor, -1);
          EXPECT_EQ(m.mouse_flags, 0u);
          EXPECT_EQ(m.event_id, 0u);
          EXPECT_EQ(m.handler, nullptr);
          break;
        case MOUSE_CHILD:
          EXPECT_EQ(depth, 2);
          EXPECT_EQ(m.tooltip_id, 0u);
          // Comparing the two conditions for inequality is an exclusive or, so a child area with
          // neither an event id nor a handler fails as well.
          EXPECT_NE(m.event_id != 0, m.handler != nullptr) << "an event id or a handler, never both";
          break;
        // Takes both end markers. Only the end of a parent lowers the depth; the end of list must
        // find it at 0 already.
        default:
          if (m.kind == MOUSE_END_OF_PARENT) --depth;
          EXPECT_EQ(m.x | m.y | m.w | m.h, 0);
          EXPECT_EQ(m.cursor, -1);
          EXPECT_EQ(m.tooltip_id | m.mouse_flags | m.event_id, 0u);
          EXPECT_EQ(m.handler, nullptr);
      }
      // Inner parents each hold child areas, save the tooltip-only areas of zeffoVC.
      if (m.kind == MOUSE_PARENT && depth == 2 && !in_vc(*g)) {
        // Stops the test before r[i + 1] could read past the end.
        ASSERT_LT(i + 1, r.size());
        EXPECT_EQ(r[i + 1].kind, MOUSE_CHILD);
      }
    }
    EXPECT_EQ(depth, 0);
  }
}

// Both totals cover the same 52 areas, so a new area or a changed cursor must be carried into each
// map it touches: 31 + 8 + 13 and 28 + 2 + 13 + 8 + 1.
TEST_F(Panel, CursorsAndMouseFlagsOccurAsCounted) {
  std::map<int32_t, int> cursors;
  std::map<std::pair<uint32_t, bool>, int> flags;  // (mouse flags, has an event id)
  for (auto* g : gauges)
    for (const auto& a : g->areas()) {
      ++cursors[a.cursor];
      ++flags[{a.flags, a.event_id != 0}];
    }
  EXPECT_EQ(cursors, (std::map<int32_t, int>{{5, 31}, {1, 8}, {2, 13}}));
  EXPECT_EQ(flags, (std::map<std::pair<uint32_t, bool>, int>{{{0x20000000, false}, 28},
                                                             {{0x20000000, true}, 2},
                                                             {{0x20200000, false}, 13},
                                                             {{0x20200000, true}, 8},
                                                             {{0x20800000, false}, 1}}));
  auto& mixture = gauge("mixture");
  // Guards the index below, and with the single count above shows that mixture is the one gauge
  // using 0x20800000.
  ASSERT_EQ(mixture.areas().size(), 1u);
  EXPECT_EQ(mixture.areas()[0].flags, 0x20800000u);
  // The five switches of the right panel point down.
  int right_down = 0;
  for (const auto& a : gauge("right").areas()) right_down += a.cursor == 2;
  EXPECT_EQ(right_down, 5);
}

// Areas with event id 0 use a handler instead and are skipped. The flag counts above give 2 + 8 =
// 10 areas with an id, so 10 distinct ids here mean that no two areas share one.
TEST_F(Panel, TenAreasSendTheirOwnEvents) {
  std::map<std::string, int> by_gauge;
  std::set<uint32_t> ids;
  for (auto* g : gauges)
    for (const auto& a : g->areas()) {
      if (a.event_id == 0) continue;
      ++by_gauge[g->name()];
      ids.insert(a.event_id);
      // The lowest and highest event ids the modules use.
      EXPECT_GE(a.event_id, 65571u);
      EXPECT_LE(a.event_id, 66379u);
    }
  EXPECT_EQ(ids.size(), 10u);
  std::set<std::string> names;
  for (const auto& [name, count] : by_gauge) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"alt", "hsi", "right", "heater"}));
}

// Looks at each pair of areas in a gauge once. Two exceptions are pinned down exactly instead of
// being skipped, so a change in their layout fails too.
TEST_F(Panel, OnlyTheRadiosAreasOverlap) {
  for (auto* g : gauges) {
    const auto& a = g->areas();
    for (std::size_t i = 0; i < a.size(); ++i)
      for (std::size_t j = i + 1; j < a.size(); ++j) {
        // The strict comparisons let areas touch: a box at x 0 with width 10 and one at x 10 do
        // not overlap, since 10 < 10 is false.
        const bool overlap = a[i].box.x < a[j].box.x + a[j].box.w && a[j].box.x < a[i].box.x + a[i].box.w &&
                             a[i].box.y < a[j].box.y + a[j].box.h && a[j].box.y < a[i].box.y + a[i].box.h;
        // Area 0 of com must contain each of the others completely, not merely meet them. The
        // order of the areas matters here, because the containing one is recognised by its index.
        if (g->name() == "com" && i == 0) {
          EXPECT_TRUE(overlap) << "com area " << j << " lies inside the face";
          EXPECT_LE(a[0].box.x, a[j].box.x);
          EXPECT_LE(a[0].box.y, a[j].box.y);
          EXPECT_GE(a[0].box.x + a[0].box.w, a[j].box.x + a[j].box.w);
          EXPECT_GE(a[0].box.y + a[0].box.h, a[j].box.y + a[j].box.h);
        } else if (g->name() == "hsi" && i == 1 && j == 2) {
          // The lower-left knob's halves share one column of pixels, as laid out.
          EXPECT_EQ(a[i].box.x + a[i].box.w - a[j].box.x, 1);
        } else {
          EXPECT_FALSE(overlap) << g->name() << " areas " << i << " and " << j;
        }
      }
  }
}

// Reads the raw records and not areas(), because tooltips sit on parent records and child records
// have none. This way the zeffoVC gauges, which have no child areas, contribute theirs too.
TEST_F(Panel, TooltipsAreTheKnownSet) {
  std::set<uint32_t> tips;
  for (auto* g : gauges)
    for (const auto& r : records(*g))
      if (r.tooltip_id != 0) tips.insert(r.tooltip_id);
  EXPECT_EQ(tips, (std::set<uint32_t>{TOOLTIP_PRIMER, TOOLTIP_COM_RADIO, TOOLTIP_NAV_FREQUENCY_KNOB, TOOLTIP_AIRSPEED,
                                      TOOLTIP_ALTIMETER, TOOLTIP_ELECTRICAL_METER, TOOLTIP_CABIN_HEAT,
                                      TOOLTIP_FUEL_QUANTITY, TOOLTIP_TACHOMETER, TOOLTIP_ALTIMETER_SETTING_KNOB,
                                      TOOLTIP_IGNITION, TOOLTIP_OIL, TOOLTIP_MIXTURE, TOOLTIP_NAV_RECEIVER,
                                      TOOLTIP_COURSE_SELECTOR, TOOLTIP_VERTICAL_SPEED, TOOLTIP_MAGNETIC_COMPASS}));
}

// Bitmap ids named by the elements through the numbering rules, against
// what each module carries.
TEST_F(Panel, BitmapNumberingMatchesTheCarriedBitmaps) {
  // named collects each id an element needs, including further icon pictures and masks, while uses
  // counts elements by their own first id only.
  std::map<bitmaps::Module, std::set<int32_t>> named;
  std::map<bitmaps::Module, std::map<int32_t, int>> uses;
  for (auto* g : gauges) {
    const auto module = in_vc(*g) ? bitmaps::Module::zeffovc : bitmaps::Module::zeffosmall;
    for (std::size_t i = 0; i < g->elements().size(); ++i) {
      const auto& e = g->element(i);
      SCOPED_TRACE(label(*g, i));
      if (e.kind == T) continue;
      ++uses[module][e.bitmap_id];
      switch (e.kind) {
        case I: {
          const auto& icon = record_of<ICON>(e);
          EXPECT_EQ(icon.scale, 0.0);
          EXPECT_EQ(icon.bias, 0.0);
          EXPECT_TRUE(icon.switch_type == 0 || icon.switch_type == 3) << icon.switch_type;
          // An icon names a run of consecutive ids: a count of 3 from id 1140 would name 1140,
          // 1141 and 1142.
          for (uint32_t k = 0; k < icon.count; ++k) named[module].insert(e.bitmap_id + static_cast<int32_t>(k));
          break;
        }
        case M:
        case P: {
          // The mask has the id after its picture, so the sprite with bitmap 330 also needs 331.
          // Both must be found before their sizes are read.
          named[module].insert(e.bitmap_id);
          named[module].insert(e.bitmap_id + 1);
          const auto picture = bitmaps::find(module, e.bitmap_id);
          const auto mask = bitmaps::find(module, e.bitmap_id + 1);
          ASSERT_TRUE(picture && mask);
          if (e.kind == P) {
            EXPECT_EQ(picture->width, 512);
            EXPECT_EQ(picture->height, 512);
            EXPECT_EQ(mask->width, 512);
            EXPECT_EQ(mask->height, 512);
          } else {
            // At least the window's size, and longer along its travel.
            EXPECT_GE(picture->width, mask->width);
            EXPECT_GE(picture->height, mask->height);
            // A picture no larger than its mask would leave nothing to move into the window, so at
            // least one side must be longer.
            EXPECT_TRUE(picture->height > mask->height || picture->width > mask->width);
          }
          break;
        }
        default:
          named[module].insert(e.bitmap_id);
      }
    }
  }
  for (const auto module : {bitmaps::Module::zeffosmall, bitmaps::Module::zeffovc}) {
    // The two difference sets pin the known exceptions by id, so a new mismatch in either
    // direction shows which bitmap it concerns.
    std::set<int32_t> carried, named_not_carried, carried_not_named;
    std::map<int, int> depths;
    for (const auto& b : bitmaps::table)
      if (b.module == module) {
        carried.insert(b.id);
        ++depths[b.bits_per_pixel];
      }
    for (int32_t id : named[module])
      if (!carried.contains(id)) named_not_carried.insert(id);
    for (int32_t id : carried)
      if (!named[module].contains(id)) carried_not_named.insert(id);
    std::set<int32_t> shared;
    for (const auto& [id, count] : uses[module])
      if (count > 1) shared.insert(id);
    if (module == bitmaps::Module::zeffosmall) {
      EXPECT_EQ(carried.size(), 98u);
      EXPECT_EQ(depths, (std::map<int, int>{{16, 59}, {24, 35}, {8, 4}}));
      // These ids cannot come from moving images or the sprite, whose pictures and masks are
      // asserted above. With 98 carried, 1 of them unnamed and 3 named in addition, the elements
      // name 100 ids.
      EXPECT_EQ(named_not_carried, (std::set<int32_t>{322, 1522, 1542}));
      EXPECT_EQ(carried_not_named, (std::set<int32_t>{1720}));
      EXPECT_EQ(shared, (std::set<int32_t>{720, 730, 810, 1140, 1210, 5000}));
      EXPECT_EQ(uses[module][1140], 4);
      // The counts of the two ids are added, so this holds however the six uses are divided
      // between them.
      EXPECT_EQ(uses[module][720] + uses[module][730], 6);
    } else {
      EXPECT_EQ(carried.size(), 5u);
      EXPECT_EQ(depths, (std::map<int, int>{{16, 2}, {24, 1}, {8, 2}}));
      EXPECT_TRUE(named_not_carried.empty());
      EXPECT_TRUE(carried_not_named.empty());
      // Both fuel gauges start from the same root picture, 100, and have a moving picture and mask
      // each: 1 + 2 + 2 gives the 5 carried bitmaps.
      EXPECT_EQ(shared, (std::set<int32_t>{100}));
    }
  }
}

}  // namespace
