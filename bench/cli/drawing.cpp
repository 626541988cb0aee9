/*
 * Turns the renderer's list of missing bitmaps into one warning on stderr; it throws nothing
 * itself and changes no exit code.
 */
#include "bench/cli/drawing.h"

#include <cstdio>
#include <string>

namespace bench::cli {

void report_missing(const draw::Renderer& r) {
  if (r.missing().empty()) return;
  std::string list;
  for (const auto& m : r.missing()) list += " " + m;
  std::fprintf(stderr, "gauge-bench: warning: %zu bitmaps had no file (drawn as nothing):%s\n", r.missing().size(),
               list.c_str());
}

}  // namespace bench::cli
