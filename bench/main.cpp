// gauge-bench: loads gauge modules into the bench and shows what they do.
#include <cstdio>
#include <exception>
#include "bench/text.h"
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"

namespace {

constexpr const char* KIND_NAMES[] = {"static image", "needle", "string", "slider", "icon", "moving image", "sprite"};

// The bound must match the number of entries in KIND_NAMES; a kind beyond them is shown by its
// number.
std::string kind_name(uint32_t kind) { return kind < 7 ? KIND_NAMES[kind] : bench::strprintf("kind %u", kind); }

std::string result_text(const bench::ElementState& e) {
  switch (e.kind) {
    case ELEMENT_NEEDLE:
    case ELEMENT_ICON:
      return bench::strprintf("%g", e.value);
    case ELEMENT_STRING:
      return bench::strprintf("%g \"%s\"", e.value, e.text.c_str());
    case ELEMENT_SLIDER:
    case ELEMENT_MOVING_IMAGE:
      return bench::strprintf("x %g, y %g", e.x, e.y);
    case ELEMENT_SPRITE:
      return bench::strprintf("x %g, y %g, rotation %g", e.x, e.y, e.rotation);
    default:
      return "-";
  }
}

// Places one gauge at a time, updates it once so that its elements have results to print, and
// removes it before the next is placed. The reference g must not be used after the removal.
void inspect(bench::Bench& b, const bench::Module& m) {
  std::printf("module %s: %zu gauges\n", m.file().string().c_str(), m.gauges().size());
  for (GAUGEHDR* header : m.gauges()) {
    bench::Gauge& g = b.place(header->name);
    g.update();
    // A gauge without a pixel size is listed with the default Size instead of ending the listing.
    const auto px = g.pixel_size().value_or(bench::Size{});
    std::printf("  gauge %s (%dx%d, %zu mouse areas)\n", g.name().c_str(), px.w, px.h, g.areas().size());
    for (std::size_t i = 0; i < g.elements().size(); ++i) {
      const auto& e = g.elements()[i];
      std::printf("    %zu %-12s bitmap %-5d flags 0x%-3X -> %s\n", i + 1, kind_name(e.kind).c_str(), e.bitmap_id,
                  e.record->draw_flags, result_text(e).c_str());
    }
    b.remove(g);
  }
}

int usage() {
  std::fprintf(stderr, "usage: gauge-bench inspect MODULE...\n");
  return 2;
}

}  // namespace

// Exits with 2 for wrong usage, 1 for an exception and 0 otherwise. The modules are loaded before
// the first is inspected, so an exception while loading one ends the run with nothing listed.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() < 2 || args[0] != "inspect") return usage();
  try {
    bench::Bench b;
    for (std::size_t i = 1; i < args.size(); ++i) b.load(std::string(args[i]));
    for (const auto& m : b.modules()) inspect(b, *m);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gauge-bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
