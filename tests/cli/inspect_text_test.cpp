// `gauge-bench inspect` as text, with one gauge named among several modules.
#include <gtest/gtest.h>

#include "tests/cli/program.h"

namespace {

TEST(InspectText, OneGaugeIsListedUnderItsOwnModuleWithTheModulesWholeCount) {
  cli_testing::Scratch cwd;
  const auto r = cli_testing::run_bench({"inspect", "zeffosmall", "zeffoVC", "fuelleft"}, cwd.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("module zeffosmall"), std::string::npos) << "a module without the gauge is listed:\n" << r.out;
  EXPECT_NE(r.out.find("linkage version 0x900, 2 gauges\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\ngauge fuelleft ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\ngauge fuelright ("), std::string::npos) << r.out;
}

}  // namespace
