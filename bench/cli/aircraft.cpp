#include <cstdio>

#include "bench/cli/commands.h"
#include "bench/cli/names.h"
#include "bench/sim/aircraft.h"

namespace cli {

int aircraft(const Options&) {
  std::printf("Key events the simulated aircraft answers (by name or number, as 'expect event starter'):\n");
  for (const auto& e : bench::Aircraft::events())
    std::printf("  %5u 0x%05X  %-22s %s\n", e.id, e.id, identifier(e.name).c_str(), e.effect);
  std::printf("\nHost variables it drives (--set, set, expect):\n");
  for (const auto& v : bench::Aircraft::variables()) std::printf("  %4u  %-20s %s\n", v.token, v.name, v.meaning);
  std::printf("\nControls a flight script sets:\n");
  for (const auto& c : bench::Aircraft::controls()) std::printf("  %-16s %s\n", c.name, c.meaning);
  std::printf("\nFailure keys (--fail, fail):\n");
  for (const auto& f : bench::Aircraft::failures()) std::printf("  %4u  %-24s %s\n", f.key, f.name, f.meaning);
  std::printf("\nTuning selections (--select, select; 0 is none):\n");
  for (const auto& s : selections()) std::printf("  %4u  %-24s %s\n", s.number, s.name, s.meaning);
  return EXIT_OK;
}

}  // namespace cli
