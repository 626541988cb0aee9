// A --trace file: the bench's every entry written to it, with the time a
// clock gives, for as long as this lives.
#pragma once

#include <filesystem>
#include <functional>

#include "bench/host/bench.h"
#include "bench/host/output_file.h"
#include "bench/host/trace.h"

namespace bench::cli {

class TraceFile {
 public:
  // Throws std::runtime_error when the file cannot be written.
  TraceFile(host::Bench& bench, const std::filesystem::path& file, std::function<double()> seconds);
  // Disconnects from the bench first: its gauges may still call the host
  // as they go. A trace not closed (a run that stopped on an error) is still
  // put in place: it shows how far the run came.
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  host::Trace& trace() { return trace_; }
  // Puts the file in its place; throws std::runtime_error.
  void close();

 private:
  host::Bench& bench_;
  host::OutputFile out_;  // before trace_: it outlives the trace's last lines
  host::Trace trace_;
  bool closed_ = false;
};

}  // namespace bench::cli
