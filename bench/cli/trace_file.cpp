#include "bench/cli/trace_file.h"

#include "bench/cli/names.h"
#include "bench/cli/outputs.h"

namespace cli {

TraceFile::TraceFile(bench::Bench& bench, const std::filesystem::path& file, std::function<double()> seconds)
    : bench_(bench), out_(open_output(file)), trace_(out_, event_name) {
  bench_.on_log = [this, seconds = std::move(seconds)](const bench::LogEntry& e) { trace_.record(e, seconds()); };
}

TraceFile::~TraceFile() {
  bench_.on_log = nullptr;
  trace_.finish();
}

}  // namespace cli
