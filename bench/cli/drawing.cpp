#include "bench/cli/drawing.h"

#include <cstdio>
#include <string>

namespace cli {

void report_missing(const bench::render::Renderer& r) {
  if (r.missing().empty()) return;
  std::string list;
  for (const auto& m : r.missing()) list += " " + m;
  std::fprintf(stderr, "gauge-bench: warning: %zu bitmaps had no file (drawn as nothing):%s\n", r.missing().size(),
               list.c_str());
}

bench::PanelConfig read_config(const std::filesystem::path& file) {
  auto config = bench::read_panel_config(file);
  for (const auto& w : config.warnings) std::fprintf(stderr, "gauge-bench: warning: %s\n", w.c_str());
  return config;
}

}  // namespace cli
