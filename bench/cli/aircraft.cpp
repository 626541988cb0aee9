/*
 * Prints the names a flight script and the command line can use, table by table, from the lists
 * sim::Aircraft and selections() hold. The variables' values come from a bench made for the
 * purpose, with an aircraft that is never updated.
 */
#include <cstdio>

#include "bench/cli/commands.h"
#include "bench/cli/names.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/variable_values.h"

namespace bench::cli {

namespace {

// Padded to `width` characters as a terminal shows them (° is two bytes).
std::string padded(std::string text, std::size_t width) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "45°" is 4 bytes
  // but 3 characters, so a width of 22 adds 19 spaces, where printf's own padding would add 18.
  std::size_t shown = 0;
  for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

}  // namespace

int aircraft(const Options&) {
  std::printf("Key events the simulated aircraft answers (by name or number, as 'expect event starter'):\n");
  for (const auto& e : sim::Aircraft::events())
    std::printf("  %5u 0x%05X  %-22s %s\n", e.id, e.id, identifier(e.name).c_str(), e.effect);
  std::printf("\nHost variables the gauges read (--set, set, pin, expect; a value is decimal, 0x hex, or a\n"
              "BCD frequency as the frequency, 110.80), with their values cold and dark:\n");
  host::Bench b;
  // Must be made before the loop: the values are read from b, not from cold.
  const sim::Aircraft cold(b);
  for (const auto& v : sim::Aircraft::variables())
    std::printf("  %4u  %-22s %s %s%s\n", v.token, v.name, padded(sim::value_text(v.token, b.get(v.token)), 22).c_str(),
                v.meaning, v.unused ? " (the aircraft leaves it as set)" : "");
  std::printf("\nControls a flight script sets:\n");
  for (const auto& c : sim::Aircraft::controls()) std::printf("  %-16s %s\n", c.name, c.meaning);
  std::printf("\nFailure keys (--fail, fail):\n");
  for (const auto& f : sim::Aircraft::failures()) std::printf("  %4u  %-24s %s\n", f.key, f.name, f.meaning);
  std::printf("\nTuning selections (--select, select; 0 is none):\n");
  for (const auto& s : selections()) std::printf("  %4u  %-24s %s\n", s.number, s.name, s.meaning);
  return EXIT_OK;
}

}  // namespace bench::cli
