// Every kept fuzz input, seeds and the crashes found so far, through its
// target again: a fault fixed stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

}  // namespace
