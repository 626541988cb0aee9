// The engine tests run in a temporary current directory of their own, where
// the engine-state files live.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/bench_fixture.h"

namespace engine_testing {

namespace fs = std::filesystem;

// Relative paths: they lead into the test's own directory only while InScratchDirectory has made
// it the current one.
inline const char* const oil_file = "Quillfen/marlowen/zeffooil.cfg";
inline const char* const hours_file = "Quillfen/marlowen/zeffoengine.cfg";
inline const char* const state_folder = "Quillfen/marlowen";

inline fs::path fresh_directory() {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (;;) {
    const fs::path p = fs::temp_directory_path() / ("zeffo-engine-" + std::to_string(random()));
    // False means that the name is already taken, and another is drawn. Other failures throw, so
    // the loop does not spin on them.
    if (fs::create_directory(p)) return p;
  }
}

inline void write_text(const fs::path& file, const std::string& text) {
  // Binary mode keeps "\r\n" as given on every platform. The folder must exist already, since a
  // stream does not create it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::optional<std::string> read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Tells a file that cannot be opened from an empty one, which gives "".
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Changes into a fresh directory for the test and back afterwards.
class InScratchDirectory {
 public:
  InScratchDirectory() : previous_(fs::current_path()), root_(fresh_directory()) { fs::current_path(root_); }
  ~InScratchDirectory() {
    // Leaves the directory before removing it, and takes error codes so that the destructor does
    // not throw.
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path previous_;
  fs::path root_;
};

class EngineTest : public ::testing::Test {
 protected:
  // Declared before the bench, so it is built first and destroyed last: the module is loaded, used
  // and unloaded with this directory in place.
  InScratchDirectory directory;
  bench::host::Bench bench;
  bench::host::Module& module = bench.load(testing_support::zeffosmall_module);

  void make_folder() { fs::create_directories(state_folder); }

  // Writes both files and lets the heater load them at its 10th update.
  bench::host::Gauge& load_state(const std::string& oil_text, const std::string& hours_text) {
    // Folder and files must be there before the tenth update, which is the one that reads them.
    // The next save is then 290 updates away.
    make_folder();
    write_text(oil_file, oil_text);
    write_text(hours_file, hours_text);
    bench::host::Gauge& heater = bench.place("heater");
    for (int i = 0; i < 10; ++i) heater.update();
    return heater;
  }

  static void update(bench::host::Gauge& gauge, int times) {
    for (int i = 0; i < times; ++i) gauge.update();
  }
};

}  // namespace engine_testing
