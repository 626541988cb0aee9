// gauge-bench compare: two whole traces of a flight, update by update.
#include <cstdio>

#include "bench/cli/commands.h"
#include "bench/cli/outputs.h"
#include "bench/host/text.h"
#include "bench/sim/flight_trace.h"

namespace bench::cli {

int compare(const Options& o) {
  check_input_file(o, "TRACE_A", o.positional[0]);
  check_input_file(o, "TRACE_B", o.positional[1]);
  sim::TraceComparison c;
  try {
    c = sim::compare_traces(o.positional[0], o.positional[1], o.tolerance);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "gauge-bench compare: %s\n", host::printable(e.what()).c_str());
    return EXIT_BAD_INPUT;
  }
  for (const auto& d : c.differences) std::printf("update %ld: %s\n", d.update, d.what.c_str());
  if (c.differing_updates > static_cast<long>(c.differences.size()))
    std::printf("... (only the first %zu differences are shown)\n", c.differences.size());
  std::printf("%ld updates compared, %ld differ beyond a relative tolerance of %g", c.updates, c.differing_updates,
              o.tolerance);
  if (c.largest_relative > 0)
    std::printf("; the largest relative difference of a number is %.3g (%s)", c.largest_relative,
                c.largest_where.c_str());
  std::printf("\n");
  return c.differing_updates == 0 ? EXIT_OK : EXIT_EXPECTATION;
}

}  // namespace bench::cli
