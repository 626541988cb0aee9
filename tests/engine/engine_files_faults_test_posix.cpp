// A full disk, a file system out of inodes and a read-only folder: each
// engine-state file keeps its old number or gets its new one, whole.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/engine/engine_fixture.h"
#include "tests/engine/save_host_run.h"

namespace {

using namespace engine_testing;

// Its exit code (-1 when it did not exit).
int run_host(const std::string& fault) {
  const int status = run_save_host(fault);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Texts {
  std::optional<std::string> oil, hours;
};

// Both files as a save leaves them, from the same start.
Texts save_under(const std::string& fault) {
  InScratchDirectory directory;
  fs::create_directories(state_folder);
  write_text(oil_file, "900");
  write_text(hours_file, "10");
  EXPECT_EQ(run_host(fault), 0) << fault;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(state_folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"zeffoengine.cfg", "zeffooil.cfg"})) << fault << ": nothing is left behind";
  return {read_text(oil_file), read_text(hours_file)};
}

struct FaultCase {
  const char* fault;
  bool new_numbers;  // else the old ones
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault; }
};

class EngineFilesUnderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EngineFilesUnderFaults, KeepTheOldNumberOrGetTheNewOneWhole) {
  const Texts fresh = save_under("");
  ASSERT_NE(fresh.oil, "900") << "the save without a fault writes new numbers";
  ASSERT_NE(fresh.hours, "10");
  const Texts saved = save_under(GetParam().fault);
  EXPECT_EQ(saved.oil, GetParam().new_numbers ? fresh.oil : "900");
  EXPECT_EQ(saved.hours, GetParam().new_numbers ? fresh.hours : "10");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EngineFilesUnderFaults,
    ::testing::Values(FaultCase{"no-space", false},
                      // No scratch file can be made: each file is rewritten in place, which needs no inode.
                      FaultCase{"no-inodes", true}, FaultCase{"read-only", false}),
    [](const ::testing::TestParamInfo<FaultCase>& p) {
      std::string name = p.param.fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
