// A second build of a panel's modules beside the running one (another
// folder, an older build): its own bench, the same gauges at the same
// sizes, driven by the same host variables, failures, windows and presses,
// updated in a scratch copy of the simulator folder so that it neither
// reads nor writes the first build's files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/host/bench.h"
#include "bench/sim/cockpit.h"
#include "bench/view/module_files.h"

namespace bench::view {

struct TwinDifference {
  std::size_t window = 0, gauge = 0, element = 0;  // in the cockpit
  std::string text;
};

class Twin {
 public:
  // Throws std::runtime_error naming a module the folder lacks or cannot load.
  Twin(sim::Cockpit& cockpit, const std::filesystem::path& module_dir, const std::filesystem::path& sim);
  ~Twin();
  Twin(const Twin&) = delete;
  Twin& operator=(const Twin&) = delete;

  const std::filesystem::path& folder() const { return module_dir_; }
  // The cockpit's update, from the host's state as it is before it.
  void update(const host::Bench& host);
  // The press the cockpit's gauge got, on the same gauge here.
  void press(const host::Gauge& original, std::size_t area, int x, int y);
  // Every element whose result, shifts, text or drawing differs now.
  std::vector<TwinDifference> differences() const;

 private:
  template <class F>
  void hosted(F&& f);
  void place();

  sim::Cockpit& cockpit_;
  std::filesystem::path module_dir_;
  std::filesystem::path scratch_;
  ModuleCopies copies_;
  std::unique_ptr<host::Bench> bench_ = std::make_unique<host::Bench>(host::Bench::Aside{});
  // Per cockpit window and gauge, the same gauge here (null: not placed).
  std::vector<std::vector<host::Gauge*>> gauges_;
};

}  // namespace bench::view
