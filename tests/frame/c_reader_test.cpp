// The host interface read from C: the same records, laid out alike and
// walked alike, as the bench reads them in C++.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/frame/c_reader.h"
#include "tests/support/bench_fixture.h"

namespace {

struct ModuleCase {
  const char* file;
  friend void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.file; }
};

class CReader : public ::testing::TestWithParam<ModuleCase> {
 protected:
  bench::host::Bench bench;
  // The initializer calls load on bench, so bench must be declared above it: members are built in
  // the order they are declared. Each test case gets its own bench and its own load.
  bench::host::Module& module = bench.load(GetParam().file);
};

INSTANTIATE_TEST_SUITE_P(Modules, CReader, ::testing::Values(ModuleCase{ZEFFOSMALL_MODULE}, ModuleCase{ZEFFOVC_MODULE}));

TEST(CReaderLayout, RecordsAreLaidOutAsInCpp) {
  const std::vector<std::size_t> cpp = {GAUGE_ABI_LAYOUT};
  // The C list is built from its start and its exported length, so a length that differs from the
  // C++ expansion fails the comparison just as a wrong size or offset does.
  const std::vector<std::size_t> c(c_reader_layout, c_reader_layout + c_reader_layout_size);
  EXPECT_EQ(c, cpp);
}

TEST_P(CReader, FindsTheGaugesOfLinkage) {
  std::array<const char*, 32> names{};
  const std::size_t n = c_reader_gauge_names(&module.linkage(), names.data(), names.size());
  // Fatal on a mismatch, because the loop below uses n to index module.gauges().
  ASSERT_EQ(n, module.gauges().size());
  for (std::size_t i = 0; i < n; ++i) EXPECT_STREQ(names[i], module.gauges()[i]->name) << i;
}

TEST_P(CReader, WalksEveryChainAndMouseListAsTheBenchDoes) {
  for (GAUGEHDR* g : module.gauges()) {
    SCOPED_TRACE(g->name);
    const bench::host::Gauge& placed = bench.place(module, g->name);

    std::array<uint32_t, 32> kinds{};
    const std::size_t n_kinds = c_reader_element_kinds(g, kinds.data(), kinds.size());
    ASSERT_EQ(n_kinds, placed.elements().size());
    for (std::size_t i = 0; i < n_kinds; ++i) EXPECT_EQ(kinds[i], placed.elements()[i].kind) << "element " << i;

    int32_t boxes[32][4] = {};
    const std::size_t n_areas = c_reader_child_boxes(g, boxes, 32);
    ASSERT_EQ(n_areas, placed.areas().size());
    for (std::size_t i = 0; i < n_areas; ++i) {
      const bench::host::Box& b = placed.areas()[i].box;
      // The four numbers are compared as std::array values because C arrays would compare by
      // address. The outer parentheses keep the macro from splitting its arguments at the commas
      // in the braces.
      EXPECT_EQ((std::array<int32_t, 4>{boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]}),
                (std::array<int32_t, 4>{b.x, b.y, b.w, b.h}))
          << "child area " << i;
    }
  }
}

}  // namespace
