// gauge-bench compare: two whole traces of a flight, update by update;
// gauge-bench print-trace: one of them as text.
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <ostream>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "bench/cli/commands.h"
#include "bench/cli/outputs.h"
#include "bench/host/text.h"
#include "bench/sim/flight_trace.h"

namespace bench::cli {

// The exit code tells three outcomes apart: no update differs, some do, or a trace could not be
// compared at all.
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
  // With no relative difference above 0 there is no place to name, so the part is left out.
  if (c.largest_relative > 0)
    std::printf("; the largest relative difference of a number is %.3g (%s)", c.largest_relative,
                c.largest_where.c_str());
  std::printf("\n");
  return c.differing_updates == 0 ? EXIT_OK : EXIT_EXPECTATION;
}

int print_trace(const Options& o) {
  check_input_file(o, "TRACE", o.positional[0]);
  // What stdio still holds goes out first: the stream below has a buffer of its own and could
  // overtake it.
  std::fflush(stdout);
#if defined(_WIN32)
  // In text mode Windows would write each line feed as two bytes.
  _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as a .txt trace
#endif
  __gnu_cxx::stdio_filebuf<char> buffer(stdout, std::ios::out, 1 << 16);
  std::ostream out(&buffer);
  try {
    sim::print_trace(o.positional[0], out);
  } catch (const std::runtime_error& e) {
    // Puts out the records printed so far before the message about the fault.
    out.flush();
    std::fprintf(stderr, "gauge-bench print-trace: %s\n", host::printable(e.what()).c_str());
    return EXIT_BAD_INPUT;
  }
  // Flushed here, not left to the destructor, which could not report a failed write such as on a
  // full disk.
  if (!out.flush()) {
    std::fprintf(stderr, "gauge-bench print-trace: the standard output could not be written in full\n");
    return EXIT_BAD_INPUT;
  }
  return EXIT_OK;
}

}  // namespace bench::cli
