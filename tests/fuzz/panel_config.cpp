/*
 * Reads arbitrary text as a panel configuration, builds a cockpit from it, updates it and clicks
 * the areas of its gauges. One bench serves successive inputs, so each run that reaches it ends by
 * clearing it. The paths must be set before the bench is first requested, because its modules are
 * loaded then.
 */
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bench/host/bench.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/panel_config.h"
#include "tests/fuzz/paths.h"
#include "tests/fuzz/targets.h"

namespace {

std::filesystem::path modules, panel;

}  // namespace

bench::host::Bench& fuzz::host() {
  // Made on the first call and kept for the life of the process.
  static bench::host::Bench* b = [] {
    auto* made = new bench::host::Bench;
    made->log_element_lists = false;
    // Without the modules every input would end in the same error.
    try {
      for (const char* name : {"zeffosmall.so", "zeffoVC.so"}) made->load(modules / name);
    } catch (const bench::host::LoadError& e) {
      std::fprintf(stderr, "fuzz: %s\n", e.what());
      std::abort();
    }
    return made;
  }();
  return *b;
}

void fuzz::clean(bench::host::Bench& b) {
  while (!b.placed().empty()) b.remove(*b.placed().back());
  // Walks a copy, since hiding a window can change the set of shown ones.
  for (uint32_t w : std::set<uint32_t>(b.shown_windows())) b.show_window(w, false);
  b.clear_log();
}

void fuzz::set_paths(const std::filesystem::path& module_dir, const std::filesystem::path& sample_panel) {
  modules = module_dir;
  panel = sample_panel;
}
const std::filesystem::path& fuzz::module_dir() { return modules; }
const std::filesystem::path& fuzz::sample_panel() { return panel; }

void fuzz::panel_config(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  bench::sim::PanelConfig config;
  try {
    config = bench::sim::read_panel_config(in, "fuzz.cfg");
  } catch (const bench::sim::ConfigError&) {
    return;
  }
  bench::host::Bench& b = host();
  try {
    bench::sim::Cockpit cockpit(b, std::move(config), {modules});
    for (int i = 0; i < 3; ++i) cockpit.update();
    for (auto& w : cockpit.windows())
      for (auto& g : w.gauges)
        for (std::size_t a = 0; a < g.gauge->areas().size(); ++a) g.gauge->click_area(a);
    cockpit.update();
  } catch (const bench::sim::ConfigError&) {
  }
  // The cockpit went out of scope with the try block, so it is gone before its bench is cleared.
  fuzz::clean(b);
}
