/*
 * Connects a bench's log to a trace file: while connected, every log entry is recorded with the
 * clock's time, and closing disconnects, finishes the trace and commits the file.
 */
#include "bench/cli/trace_file.h"

#include <cstdio>

#include "bench/cli/names.h"

namespace bench::cli {

TraceFile::TraceFile(host::Bench& bench, const std::filesystem::path& file, std::function<double()> seconds)
    : bench_(bench), out_(file), trace_(out_.stream(), event_name) {
  bench_.on_log = [this, seconds = std::move(seconds)](const host::LogEntry& e) { trace_.record(e, seconds()); };
}

void TraceFile::close() {
  bench_.on_log = nullptr;
  trace_.finish();
  // Set before commit, so the destructor does not close a second time when commit throws.
  closed_ = true;
  out_.commit();
}

TraceFile::~TraceFile() {
  if (closed_) return;
  try {
    close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gauge-bench: %s\n", e.what());
  }
}

}  // namespace bench::cli
