#include "bench/cli/config_file.h"

#include <cstdio>

#include "bench/host/text.h"

namespace cli {

bench::PanelConfig read_config(const std::filesystem::path& file) {
  auto config = bench::read_panel_config(file);
  for (const auto& w : config.warnings) std::fprintf(stderr, "gauge-bench: warning: %s\n", bench::printable(w).c_str());
  return config;
}

}  // namespace cli
