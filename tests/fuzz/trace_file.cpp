#include <fstream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "bench/sim/flight_trace.h"
#include "tests/fuzz/targets.h"

namespace {

// Takes what print_trace writes up to a point, then refuses more: a few
// bytes that repeat long lines print what they stand for, which the
// target need not see whole.
class Capped : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (++taken_ > (1 << 20)) return traits_type::eof();
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (taken_ > (1 << 20)) return 0;
    taken_ += n;
    return n;
  }

 private:
  std::streamsize taken_ = 0;
};

}  // namespace

void fuzz::trace_file(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::current_path() / "trace-scratch";
  fs::create_directories(scratch);
  const fs::path input = scratch / "input.trace", sample = scratch / "sample.trace",
                 compact = scratch / "compact.trace";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Well-formed traces of two gauges to hold it against, as text and compact.
  std::ofstream(sample, std::ios::binary) << "gauge-bench trace 1\ngauge 0 m!g 3\ngauge 1 m!h 1\nu 1\nk 66379 0 a\n"
                                             "v 0 0 1.5\nm 0 1 2 3 90\nt 0 2 ab\\nc\nd 1 0 0\nu 2\nv 0 0 1.75\n";
  // The same records compact: the call, 1.5, the shifts 2 3 90, the text, the
  // flag, then 1.75 coded against 1.5.
  using namespace std::string_literals;
  std::ofstream(compact, std::ios::binary)
      << "gauge-bench compact trace 1\n"s << "\x02\x03m!g\x03\x03m!h\x01"s << "\x01\x03\x00\x0bk 66379 0 a"s
      << "\x80\x06\x3f\xf8"s << "\xa1\x07\x40\x06\x40\x08\x05\x40\x56\x80"s << "\xc1\x00\x04" "ab\nc"s
      << "\xe1\x00\x01\x80\x16\x04\x04"s;
  for (const auto& [a, b] : {std::pair{input, input}, std::pair{input, sample}, std::pair{sample, input},
                             std::pair{input, compact}}) {
    try {
      bench::sim::compare_traces(a, b, 1e-9);
    } catch (const std::runtime_error&) {
      // Refused as no trace, with its line or byte: what a hostile file should get.
    }
  }
  try {
    Capped capped;
    std::ostream out(&capped);
    bench::sim::print_trace(input, out);
  } catch (const std::runtime_error&) {
  }
}
