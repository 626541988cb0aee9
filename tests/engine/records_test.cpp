// The engine gauges' records against their tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// One expected row of a needle's table: the point x, y that belongs to the reading value.
struct TableRow {
  int32_t x, y;
  double value;
};

// The size is asserted first because the loop indexes n.table by the expected rows, and a shorter
// table would be read past its end. A failed ASSERT leaves this helper only, so the calling test
// still runs its remaining checks. Values are compared exactly, and the row index is printed on a
// mismatch.
void expect_table(const NEEDLE& n, const std::vector<TableRow>& rows) {
  ASSERT_EQ(n.table_size, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(n.table[i].point.x, rows[i].x) << i;
    EXPECT_EQ(n.table[i].point.y, rows[i].y) << i;
    EXPECT_EQ(n.table[i].value, rows[i].value) << i;
  }
}

// Checks what the icons of these gauges have in common, switch type 3, zero scale and bias and a
// callback that is set. Source and count are parameters because they differ from gauge to gauge.
void expect_icon(const bench::host::ElementState& e, uint32_t source, uint32_t count) {
  const auto& icon = record_of<ICON>(e);
  EXPECT_EQ(icon.source.id, source);
  EXPECT_EQ(icon.switch_type, 3u);
  EXPECT_EQ(icon.scale, 0.0);
  EXPECT_EQ(icon.bias, 0.0);
  EXPECT_EQ(icon.count, count);
  EXPECT_NE(icon.callback, nullptr);
}

TEST_F(ZeffoSmall, RpmRecordsMatchTheTables) {
  auto& rpm = bench.place("rpm");
  EXPECT_EQ(rpm.original().gauge_callback, nullptr);
  EXPECT_EQ(rpm.original().size_x_mm, 100u);
  std::vector<ElementRow> rows{{ELEMENT_STATIC_IMAGE, 710, {0, 0}, {0, 0}, 0x1, {}}};
  // The x positions run from right to left, so element 1 is the rightmost drum.
  const int32_t drum_x[] = {336, 296, 251, 211, 171, 131};
  // The first two drums take image 730 and the other four 720. With the background before them and
  // the needle after, the list has 1 + 6 + 1 = 8 elements.
  for (int i = 0; i < 6; ++i) rows.push_back({ELEMENT_MOVING_IMAGE, i < 2 ? 730 : 720, {drum_x[i], 299}, {0, 0}, 0x3, {}});
  rows.push_back({ELEMENT_NEEDLE, 740, {256, 256}, {73, 14}, 0x83, {}});
  expect_elements(rpm, rows);
  // Element 0 is the background, so the drums are elements 1 to 6 and the needle is element 7.
  for (std::size_t i = 1; i <= 6; ++i) {
    const auto& m = record_of<MOVING_IMAGE>(rpm.element(i));
    EXPECT_EQ(m.x_source.id, TOKEN_NONE);
    EXPECT_EQ(m.y_source.id, TOKEN_ALTITUDE);
    EXPECT_EQ(m.x_min, 0.0);
    EXPECT_EQ(m.x_max, 0.0);
    EXPECT_EQ(m.y_min, -10.0);
    EXPECT_EQ(m.y_max, 0.0);
    // Compared by address with the first drum's callback: all six must share one function for x,
    // while y is only required to have some callback.
    EXPECT_EQ(m.x_callback, record_of<MOVING_IMAGE>(rpm.element(1)).x_callback) << "the shared constant";
    EXPECT_NE(m.y_callback, nullptr);
  }
  const auto& n = record_of<NEEDLE>(rpm.element(7));
  EXPECT_EQ(n.source.id, TOKEN_ENGINE_RPM);
  EXPECT_EQ(n.turn_rate_limit, 88u);
  expect_table(n, {{92, 417, 0}, {180, 42, 1500}, {415, 414, 3500}});
  // A child's box is relative to the parents around it: the child at 0, 0 inside the parent at
  // 128, 128 covers 128 to 384 both ways. Each parent needs its own end_parent before the list
  // ends.
  expect_mouse(rpm, {parent(0, 0, 0, 0, TOOLTIP_TACHOMETER), parent(128, 128, 256, 256, TOOLTIP_TACHOMETER),
                     child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

TEST_F(ZeffoSmall, OilRecordsMatchTheTables) {
  auto& oil = bench.place("oil");
  EXPECT_EQ(oil.original().gauge_callback, nullptr);
  // Both needles use image 810 with the same offset and differ in their y position, 224 against
  // 288. The order matters, since the records are fetched below by element index.
  expect_elements(oil, {{ELEMENT_STATIC_IMAGE, 800, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_NEEDLE, 810, {256, 224}, {0, 6}, 0x83, {}},
                        {ELEMENT_NEEDLE, 810, {256, 288}, {0, 6}, 0x83, {}},
                        {ELEMENT_STATIC_IMAGE, 1730, {0, 0}, {0, 0}, 0x1, {}}});
  const auto& pressure = record_of<NEEDLE>(oil.element(1));
  EXPECT_EQ(pressure.source.id, TOKEN_OIL_PRESSURE);
  EXPECT_EQ(pressure.turn_rate_limit, 1u);
  expect_table(pressure, {{87, 224, 0}, {204, 89, 40}, {304, 86, 60}, {422, 224, 100}});
  const auto& temperature = record_of<NEEDLE>(oil.element(2));
  EXPECT_EQ(temperature.source.id, TOKEN_OIL_TEMPERATURE);
  EXPECT_EQ(temperature.turn_rate_limit, 1u);
  // The rows begin at 60 and end at 280, the readings the rpm tests expect with the engine stopped
  // and with the oil used up.
  expect_table(temperature, {{421, 287, 60}, {409, 321, 100}, {178, 410, 240}, {123, 366, 260}, {82, 283, 280}});
  expect_mouse(oil, {parent(0, 0, 0, 0, TOOLTIP_OIL), parent(128, 128, 256, 256, TOOLTIP_OIL),
                     child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

TEST_F(ZeffoSmall, OilLevelRecordsMatchTheTables) {
  auto& level = bench.place("oil_level");
  EXPECT_EQ(level.original().gauge_callback, nullptr);
  expect_elements(level, {{ELEMENT_STATIC_IMAGE, 5000, {0, 0}, {0, 0}, 0x15, {}},
                          {ELEMENT_ICON, 5000, {0, 0}, {0, 0}, 0x7, {}},
                          {ELEMENT_ICON, 200, {372, 367}, {0, 0}, 0x7, {}}});
  // Both icons read the same source but hold different numbers of pictures, 2 and 11, so a change
  // to that source reaches both.
  expect_icon(level.element(1), TOKEN_OIL_LEVEL_ICONS, 2);
  expect_icon(level.element(2), TOKEN_OIL_LEVEL_ICONS, 11);
  // Five separate areas lie side by side in one 800 by 600 parent at the origin, so their
  // coordinates are also those of the whole gauge.
  expect_mouse(level, {parent(0, 0, 0, 0, TOOLTIP_AIRSPEED), parent(0, 0, 800, 600, 0),
                       child(246, 56, 62, 54, 5, 0x20000000), child(159, 54, 81, 62, 5, 0x20000000),
                       child(641, 553, 103, 29, 5, 0x20000000), child(533, 553, 103, 29, 5, 0x20000000),
                       child(27, 390, 107, 186, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

TEST_F(ZeffoSmall, HeaterRecordsMatchTheTables) {
  auto& heater = bench.place("heater");
  // Of the gauges in these tests, the heater and the mixture have a gauge callback; the others
  // must have none.
  EXPECT_NE(heater.original().gauge_callback, nullptr);
  expect_elements(heater, {{ELEMENT_STATIC_IMAGE, 1510, {0, 0}, {0, 0}, 0x1, {}},
                           {ELEMENT_ICON, 1520, {0, 0}, {0, 0}, 0x3, {}}});
  expect_icon(heater.element(1), TOKEN_CABIN_HEAT, 3);
  // This is the one area here that carries an event id in its record; the other gauges' children
  // are plain.
  expect_mouse(heater, {parent(0, 0, 0, 0, TOOLTIP_CABIN_HEAT), parent(0, 0, 201, 256, 0),
                        child_event(0, 0, 201, 256, 5, 0x20000000, EVENT_CABIN_HEAT_TOGGLE), end_parent(), end_parent(),
                        end_list()});
}

TEST_F(ZeffoSmall, PrimerRecordsMatchTheTables) {
  auto& primer = bench.place("primer");
  EXPECT_EQ(primer.original().gauge_callback, nullptr);
  expect_elements(primer, {{ELEMENT_STATIC_IMAGE, 1530, {0, 0}, {0, 0}, 0x1, {}},
                           {ELEMENT_ICON, 1540, {0, 0}, {0, 0}, 0x3, {}}});
  // Three pictures, as for the heater, but the gauge has no callback and its area has no event id.
  expect_icon(primer.element(1), TOKEN_PRIMER, 3);
  expect_mouse(primer, {parent(0, 0, 0, 0, TOOLTIP_PRIMER), parent(0, 0, 236, 256, 0),
                        child(0, 0, 236, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

TEST_F(ZeffoSmall, MixtureRecordsMatchTheTables) {
  auto& mixture = bench.place("mixture");
  EXPECT_NE(mixture.original().gauge_callback, nullptr);
  expect_elements(mixture, {{ELEMENT_STATIC_IMAGE, 1630, {0, 0}, {0, 0}, 0x11, {}},
                            {ELEMENT_SLIDER, 1640, {35, 120}, {0, 0}, 0x3, {}}});
  // One source drives both axes, so the lever travels along a slanted line. The scales have
  // opposite signs: as the source grows, x and y move in opposite directions.
  const auto& lever = record_of<SLIDER>(mixture.element(1));
  EXPECT_EQ(lever.x_source.id, TOKEN_MIXTURE);
  EXPECT_EQ(lever.y_source.id, TOKEN_MIXTURE);
  EXPECT_EQ(lever.x_scale, 0.004028);
  EXPECT_EQ(lever.y_scale, -0.006474);
  EXPECT_EQ(lever.x_callback, nullptr);
  EXPECT_EQ(lever.y_callback, nullptr);
  // The tooltip sits on the inner parent and the outer one has 0, the reverse of the heater and
  // the primer.
  expect_mouse(mixture, {parent(0, 0, 0, 0, 0), parent(0, 0, 393, 473, TOOLTIP_MIXTURE),
                         child(0, 0, 393, 473, 5, 0x20800000), end_parent(), end_parent(), end_list()});
}

TEST_F(ZeffoSmall, IgnitionRecordsMatchTheTables) {
  auto& key = bench.place("ignition");
  EXPECT_EQ(key.original().gauge_callback, nullptr);
  expect_elements(key, {{ELEMENT_STATIC_IMAGE, 1700, {0, 0}, {0, 0}, 0x11, {}},
                        {ELEMENT_ICON, 1710, {0, 0}, {0, 0}, 0x3, {}}});
  expect_icon(key.element(1), TOKEN_IGNITION_KEY, 5);
  // Two children split the 261 wide parent without gap or overlap: the left covers 0 to 131, the
  // right 131 to 261. They differ in their fifth argument, 2 on the left and 1 on the right.
  expect_mouse(key,
               {parent(0, 0, 0, 0, 0), parent(0, 0, 261, 280, TOOLTIP_IGNITION), child(0, 0, 131, 280, 2, 0x20200000),
                child(131, 0, 130, 280, 1, 0x20200000), end_parent(), end_parent(), end_list()});
}

// Checks relative order only, so other gauges may stand between these without failing the test.
TEST_F(ZeffoSmall, EngineGaugesStandInTheirPlacesInTheModule) {
  std::vector<std::string> names;
  for (GAUGEHDR* g : module.gauges()) names.push_back(g->name);
  const std::vector<std::string> order{"rpm", "oil", "oil_level", "heater", "primer", "mixture", "ignition"};
  std::size_t last = 0;
  for (const auto& name : order) {
    const auto it = std::find(names.begin(), names.end(), name);
    // A missing name must stop the test here, before the end iterator is turned into a position.
    ASSERT_NE(it, names.end()) << name;
    const auto at = static_cast<std::size_t>(it - names.begin());
    // Not strictly greater, because last starts at 0 and the first name may itself stand at
    // position 0.
    EXPECT_GE(at, last) << name;
    last = at;
  }
}

}  // namespace
