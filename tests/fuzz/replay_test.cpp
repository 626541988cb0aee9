// Every kept fuzz input, seeds and the crashes found so far, through its
// target again: a fault fixed stays fixed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  void (*run)(const uint8_t*, std::size_t);
  friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
};

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, PassTheirTargetAgain) {
  fuzz::set_paths(MODULE_DIR, SAMPLE_PANEL);
  std::vector<fs::path> inputs;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(FUZZ_DIR) / GetParam().name / folder;
    if (fs::is_directory(dir))
      for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const auto& file : inputs) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // As libFuzzer passes them: never a null pointer, even for no bytes.
    static const uint8_t none = 0;
    GetParam().run(bytes.empty() ? &none : bytes.data(), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(Target{"engine_number", fuzz::engine_number},
                                           Target{"panel_config", fuzz::panel_config}, Target{"bmp", fuzz::bmp},
                                           Target{"module_file", fuzz::module_file},
                                           Target{"flight_script", fuzz::flight_script},
                                           Target{"trace_file", fuzz::trace_file},
                                           Target{"recording", fuzz::recording}),
                         [](const ::testing::TestParamInfo<Target>& p) { return std::string(p.param.name); });

// The flight target writes each input's script, the files its `file` lines
// name and the flight's outputs into a folder of its own, and removes it:
// nothing is left in the current folder or the temporary one.
TEST(FlightScriptTarget, LeavesNoFilesBehind) {
  fuzz::set_paths(MODULE_DIR, SAMPLE_PANEL);
  const fs::path root = fs::temp_directory_path() / ("gauge-bench-fuzz-test-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "cwd");
  fs::create_directories(root / "tmp");
  const fs::path before = fs::current_path();
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string old_tmpdir = tmpdir != nullptr ? tmpdir : "";
  fs::current_path(root / "cwd");
  setenv("TMPDIR", (root / "tmp").c_str(), 1);
  const std::string script =
      "file Quillfen/marlowen/zeffooil.cfg 300.4\r\n"
      "click right 2\n"
      "run 2s\n"
      "snapshot panel \"Panel\" window 900\n";
  fuzz::flight_script(reinterpret_cast<const uint8_t*>(script.data()), script.size());
  fuzz::flight_script(reinterpret_cast<const uint8_t*>("run 1s\n"), 7);
  if (tmpdir != nullptr)
    setenv("TMPDIR", old_tmpdir.c_str(), 1);
  else
    unsetenv("TMPDIR");
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(root / "cwd"));
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
  fs::remove_all(root);
}

}  // namespace
