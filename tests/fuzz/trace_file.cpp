#include <fstream>
#include <stdexcept>

#include "bench/sim/flight_trace.h"
#include "tests/fuzz/targets.h"

void fuzz::trace_file(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::current_path() / "trace-scratch";
  fs::create_directories(scratch);
  const fs::path input = scratch / "input.trace", sample = scratch / "sample.trace";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A well-formed trace of two gauges to hold it against.
  std::ofstream(sample, std::ios::binary) << "gauge-bench trace 1\ngauge 0 m!g 3\ngauge 1 m!h 1\nu 1\nk 66379 0 a\n"
                                             "v 0 0 1.5\nm 0 1 2 3 90\nt 0 2 ab\\nc\nd 1 0 0\nu 2\nv 0 0 1.75\n";
  for (const auto& [a, b] : {std::pair{input, input}, std::pair{input, sample}, std::pair{sample, input}}) {
    try {
      bench::sim::compare_traces(a, b, 1e-9);
    } catch (const std::runtime_error&) {
      // Refused as no trace, with its line: what a hostile file should get.
    }
  }
}
