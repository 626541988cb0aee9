// `gauge-bench inspect` as text, with one gauge named among several modules.
#include <gtest/gtest.h>

#include "tests/cli/program.h"

namespace {

// The count of 2 belongs to the whole module, so it stays 2 although just fuelleft is printed. The
// newline before "gauge" ties each pattern to the start of a line.
TEST(InspectText, OneGaugeIsListedUnderItsOwnModuleWithTheModulesWholeCount) {
  cli_testing::Scratch cwd;
  const auto r = cli_testing::run_bench({"inspect", "zeffosmall", "zeffoVC", "fuelleft"}, cwd.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("module zeffosmall"), std::string::npos) << "a module without the gauge is listed:\n" << r.out;
  EXPECT_NE(r.out.find("linkage version 0x900, 2 gauges\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\ngauge fuelleft ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\ngauge fuelright ("), std::string::npos) << r.out;
}

// GAUGE alone: the module of the --modules folders that holds it.
TEST(InspectText, AGaugeAloneIsFoundInTheModuleThatHoldsIt) {
  cli_testing::Scratch cwd;
  const auto r = cli_testing::run_bench({"inspect", "fuelleft"}, cwd.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // rfind from position 0 can match at the very start only, so nothing may be printed ahead of the
  // zeffoVC heading.
  EXPECT_EQ(r.out.rfind("module zeffoVC ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\ngauge fuelleft ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\ngauge fuelright ("), std::string::npos) << r.out;
  // Areas named as every command names them.
  const auto com = cli_testing::run_bench({"inspect", "com"}, cwd.path());
  // The columns are matched with their spaces, so a change of layout fails here as well as a moved
  // area.
  EXPECT_NE(com.out.find("\n        1.8 (click 8)   307,227 58x35 "), std::string::npos) << com.out;
  const auto typo = cli_testing::run_bench({"inspect", "fuellef"}, cwd.path());
  // "fuellef" is one letter short of fuelleft, near enough to be suggested but still bad input.
  EXPECT_EQ(typo.exit_code, 2);
  EXPECT_NE(typo.err.find(", and no module there has a gauge of that name (did you mean \"fuelleft\"?)\n"),
            std::string::npos)
      << typo.err;
}

}  // namespace
