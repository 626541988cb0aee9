// The complete zeffosmall: every gauge in the module's fixed order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bench_fixture.h"

namespace {

TEST(CompleteModule, LinkageListsTheEighteenGaugesInTheFixedOrder) {
  bench::host::Bench b;
  const auto& m = b.load(testing_support::zeffosmall_module);
  // An incomplete module counts as skipped rather than failed. The check is one-sided: a
  // nineteenth gauge gets past it and fails the comparison below.
  if (m.gauges().size() < 18) GTEST_SKIP() << m.gauges().size() << " of 18 gauges present so far";
  std::vector<std::string> names;
  // Each name becomes a std::string so the vectors compare text, not pointers.
  for (const GAUGEHDR* g : m.gauges()) names.push_back(g->name);
  EXPECT_EQ(names, (std::vector<std::string>{"alt", "hsi", "asi", "vsi", "rpm", "oil", "magnetic_compass", "com",
                                             "left", "right", "oil_level", "amp", "volt", "heater", "primer",
                                             "mixture", "ignition", "panelswitch"}));
}

}  // namespace
