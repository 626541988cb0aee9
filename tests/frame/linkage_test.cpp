// The module frame as the host sees it: Linkage, ImportTable, gauge headers
// and the standard routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bench_fixture.h"

namespace {

using bench::host::LogEntry;
using testing_support::zeffosmall_module;
using testing_support::zeffovc_module;

// The comparison is by position, so a gauge added or moved in the module must be added or moved
// here in the same place.
const std::vector<std::string> zeffosmall_order = {
    "alt",  "hsi",       "asi", "vsi",    "rpm",    "oil",     "magnetic_compass", "com",      "left",
    "right", "oil_level", "amp", "volt",   "heater", "primer",  "mixture",          "ignition", "panelswitch"};

std::vector<std::string> names(const bench::host::Module& m) {
  std::vector<std::string> out;
  for (GAUGEHDR* g : m.gauges()) out.push_back(g->name);
  return out;
}

// The entries keep the order of the log, so a caller can compare them as a sequence of calls.
std::vector<LogEntry> element_ops(const bench::host::Bench& b) {
  std::vector<LogEntry> out;
  for (const auto& e : b.log())
    if (e.kind == LogEntry::Kind::element_list) out.push_back(e);
  return out;
}

struct ModuleCase {
  const char* file;
  friend void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.file; }
};

class EveryModule : public ::testing::TestWithParam<ModuleCase> {
 protected:
  bench::host::Bench bench;
  // This relies on bench being declared first, since the initializer calls it.
  bench::host::Module& module = bench.load(GetParam().file);
};

INSTANTIATE_TEST_SUITE_P(Modules, EveryModule,
                         ::testing::Values(ModuleCase{ZEFFOSMALL_MODULE}, ModuleCase{ZEFFOVC_MODULE}));

TEST_P(EveryModule, LinkageHeadHoldsTheFixedWords) {
  const LINKAGE_HEAD& l = module.linkage();
  EXPECT_EQ(l.module_id, 0x13u);
  EXPECT_NE(l.init, nullptr);
  // One routine serves as both init and deinit, so it cannot tell from its address which of the
  // two calls it is getting.
  EXPECT_EQ(l.init, l.deinit);
  EXPECT_EQ(l.reserved1, 0u);
  EXPECT_EQ(l.reserved2, 0u);
  EXPECT_EQ(l.version, 0x900u);
}

TEST_P(EveryModule, ImportTableKeepsItsEndAfterTheHostFillsIt) {
  const IMPORT_TABLE& t = module.import_table();
  EXPECT_EQ(t.entries[0].id, 0x0Fu);
  EXPECT_EQ(t.entries[0].pointer, bench.functions());
  // The second entry ends the table with id 0 and a null pointer. Filling the table must change
  // the pointer of entry 0 and leave this one alone.
  EXPECT_EQ(t.entries[1].id, 0u);
  EXPECT_EQ(t.entries[1].pointer, nullptr);
}

TEST_P(EveryModule, EveryHeaderSharesTheStandardValues) {
  // The first gauge's routines are the yardstick for the others, so the module must hold at least
  // one gauge.
  const GAUGEHDR* first = module.gauges().front();
  for (const GAUGEHDR* g : module.gauges()) {
    SCOPED_TRACE(g->name);
    EXPECT_EQ(g->version, 800u);
    EXPECT_EQ(g->size_x_mm, 100u);
    EXPECT_EQ(g->size_y_mm, 0u);
    EXPECT_NE(g->mouse_rect, nullptr);
    ASSERT_NE(g->elements, nullptr);
    EXPECT_NE(g->elements[0], nullptr);
    // The list is one root followed by null. The ASSERT above keeps these reads from going through
    // a null list.
    EXPECT_EQ(g->elements[1], nullptr);
    EXPECT_EQ(g->elements[0]->kind, static_cast<uint32_t>(ELEMENT_STATIC_IMAGE));
    // Pointers to members of one type can share a braced list and one loop body. Equal values mean
    // that the gauges share a single set of routines.
    for (auto routine : {&GAUGEHDR::query, &GAUGEHDR::initialize, &GAUGEHDR::update, &GAUGEHDR::draw, &GAUGEHDR::kill})
      EXPECT_EQ(g->*routine, first->*routine);
    EXPECT_EQ(g->install, first->install);
    EXPECT_EQ(g->generate, first->generate);
    const std::string name = g->name;
    // Both sides are bools, so this fails when one of the two named gauges lacks a callback and
    // also when another gauge has one.
    EXPECT_EQ(g->gauge_callback != nullptr, name == "heater" || name == "mixture");
  }
}

// Whatever gauge the host calls a routine for, the routine works on the
// root of the module's first gauge and passes install's and generate's value on.
TEST_P(EveryModule, StandardRoutinesActOnTheFirstGaugesRoot) {
  const std::string first = module.gauges().front()->name;
  for (const GAUGEHDR* g : module.gauges()) {
    SCOPED_TRACE(g->name);
    bench.clear_log();
    auto& placed = bench.place(g->name);
    // Install is expected to receive the new gauge's index in the bench's list, so the value is
    // taken right after placing: with one gauge placed it is 0.
    const uint32_t install_value = static_cast<uint32_t>(bench.placed().size() - 1);
    placed.generate(0xABCD1234u);
    placed.plot();
    placed.update();
    // Removal comes before the log is read because it brings the final kill entry. Placing
    // accounts for query, install and initialize at the start of the sequence.
    bench.remove(placed);
    std::vector<std::pair<std::string, uint32_t>> seen;
    for (const auto& e : element_ops(bench)) {
      EXPECT_EQ(e.gauge, first);
      seen.emplace_back(e.text, e.id);
    }
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"query", 0},         {"install", install_value}, {"initialize", 0}, {"generate", 0xABCD1234u},
        {"plot", 0},          {"update", 0},              {"kill", 0}};
    EXPECT_EQ(seen, expected);
  }
}

TEST_P(EveryModule, InitAndDeinitChangeNothing) {
  auto& g = bench.place(module.gauges().back()->name);
  g.update();
  // Plain auto makes a copy, so the second update cannot alter the values kept for the comparison.
  const auto before = g.elements();
  // From the end of one turn to the start of the next, deinit runs twice in a row, so repeated and
  // unpaired calls are covered too.
  for (int i = 0; i < 3; ++i) {
    module.linkage().deinit();
    module.linkage().init();
    module.linkage().deinit();
  }
  g.update();
  ASSERT_EQ(g.elements().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(g.elements()[i].value, before[i].value);
    EXPECT_EQ(g.elements()[i].x, before[i].x);
    EXPECT_EQ(g.elements()[i].y, before[i].y);
  }
  // The log is not cleared in this test, so the check also covers the placing and both updates.
  for (const auto& e : bench.log()) EXPECT_EQ(e.kind, LogEntry::Kind::element_list);
}

TEST(Linkage, ZeffoVCListsItsTwoGaugesInOrder) {
  bench::host::Bench b;
  EXPECT_EQ(names(b.load(zeffovc_module)), (std::vector<std::string>{"fuelleft", "fuelright"}));
}

TEST(Linkage, ZeffoSmallListsItsGaugesInTheFixedOrder) {
  bench::host::Bench b;
  EXPECT_EQ(names(b.load(zeffosmall_module)), zeffosmall_order);
}

TEST(MouseHandlers, ReturnZeroExceptTheIgnitionKey) {
  bench::host::Bench b;
  auto& m = b.load(zeffosmall_module);
  for (const GAUGEHDR* header : m.gauges()) {
    auto& g = b.place(header->name);
    g.update();
    for (std::size_t i = 0; i < g.areas().size(); ++i) {
      if (!g.areas()[i].has_handler) continue;
      const auto result = g.click_area(i);
      // Fatal, because the next line reads the optional, which must not be empty.
      ASSERT_TRUE(result.has_value()) << header->name << " area " << i;
      EXPECT_EQ(*result, std::string(header->name) == "ignition" ? 1 : 0) << header->name << " area " << i;
    }
    b.remove(g);
  }
}

}  // namespace
