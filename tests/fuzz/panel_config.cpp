#include <sstream>
#include <string>

#include "bench/host/bench.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/panel_config.h"
#include "tests/fuzz/targets.h"

namespace {

std::filesystem::path module_dir;

// One host for every input, with both modules loaded once: loading them
// anew each time would leave little time for the configurations.
bench::Bench& host() {
  static bench::Bench* b = [] {
    auto* made = new bench::Bench;
    made->log_element_lists = false;
    return made;
  }();
  return *b;
}

}  // namespace

void fuzz::set_module_dir(const std::filesystem::path& dir) { module_dir = dir; }

void fuzz::panel_config(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  bench::PanelConfig config;
  try {
    config = bench::read_panel_config(in, "fuzz.cfg");
  } catch (const bench::ConfigError&) {
    return;
  }
  bench::Bench& b = host();
  try {
    bench::Cockpit cockpit(b, std::move(config), {module_dir});
    for (int i = 0; i < 3; ++i) cockpit.update();
    for (auto& w : cockpit.windows())
      for (auto& g : w.gauges)
        for (std::size_t a = 0; a < g.gauge->areas().size(); ++a) g.gauge->click_area(a);
    cockpit.update();
  } catch (const bench::ConfigError&) {
  }
  // The cockpit's gauges and windows go with it; the modules stay.
  while (!b.placed().empty()) b.remove(*b.placed().back());
  for (uint32_t w : std::set<uint32_t>(b.shown_windows())) b.show_window(w, false);
  b.clear_log();
}
