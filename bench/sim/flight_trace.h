// The whole trace of a flight: per update, everything the modules did
// through the host and every element result and text that changed. Two
// builds of the same modules fly the same flight to the same trace, within
// the rounding their arithmetic allows; `compare_traces` says where not.
//
// The text form, one record a line (numbers in their shortest exact form):
//   gauge-bench trace 2
//   gauge G MODULE!GAUGE ELEMENTS   each placed gauge, G from 0, in window order
//   u N                             update N has run: the host calls above it
//                                   (since the previous "u") came before or
//                                   during it, the element records below it
//                                   are its results
//   k ID VALUE [a]<TAB>from SENDER  key event (a: sent for a mouse area)
//   w ID 0|1<TAB>from SENDER        window toggle, shown afterwards
//   s FLAGS PATH<TAB>from SENDER    sound (tabs in PATH written "\t")
//   l OPERATION GAUGE ARGUMENT      element-list call
//   v G E VALUE                     element E's result (needle angle for needles),
//                                   E from 1 as scripts number elements
//   m G E X Y ROTATION              a moving image's, sprite's or slider's shifts
//   t G E TEXT                      a string's text ("\n" and "\\" escaped)
//   d G E 0|1                       whether the element is drawn
// Element records appear for update 1 in full, then only when they change.
// SENDER names who caused the call, as host::Bench::Sending does. Version 1 files
// (elements from 0, no senders) are still compared, without senders.
// The compact form (compact_trace.h) holds the same records in an eighth of
// the bytes; compare reads either, and print_trace turns it into this text.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/host/bench.h"
#include "bench/host/output_file.h"
#include "bench/sim/cockpit.h"

namespace bench::sim {

enum class TraceForm { compact, text };

// What a trace last wrote of an element (its text beside, by slot).
struct FlightTraceSeen {
  double value = 0, move[3] = {0, 0, 0};
  std::size_t text_size = 0;
  bool drawn = false;
};

class FlightTrace {
 public:
  // Starts writing at once; throws std::runtime_error naming the file.
  FlightTrace(host::Bench& bench, Cockpit& cockpit, const std::filesystem::path& file,
              TraceForm form = TraceForm::compact);
  ~FlightTrace();
  FlightTrace(const FlightTrace&) = delete;
  FlightTrace& operator=(const FlightTrace&) = delete;

  // Puts the file in its place; throws std::runtime_error when it could not
  // be written. A trace never finished is not left behind.
  void finish();

 private:
  using Seen = FlightTraceSeen;
  class Writer;
  class TextWriter;
  class CompactWriter;
  void update();

  host::Bench& bench_;
  Cockpit& cockpit_;
  host::OutputFile file_;
  std::unique_ptr<Writer> writer_;
  std::vector<host::Gauge*> gauges_;
  std::vector<std::size_t> first_slot_;  // per gauge: its first element's place among all; then their count
  std::vector<Seen> seen_;         // by slot
  std::vector<std::string> texts_;  // by slot
  long updates_ = 0;
  std::function<void(const host::LogEntry&)> previous_log_;
  std::function<void()> previous_update_;
  // The elements that may have changed since the trace's last update, by
  // slot, noted by the bench's gauge hook as each gauge updates.
  struct MarkUpdated {
    FlightTrace* trace;
    void operator()(const host::Gauge& g) const;
  };
  std::function<void(const host::Gauge&)> previous_gauge_update_;
  std::vector<std::size_t> changed_;
  std::size_t next_gauge_ = 0;  // where the next gauge to update is looked for first
  bool unordered_ = false;      // a gauge updated out of the trace's order, or twice
};

struct TraceDifference {
  // The update whose block holds it: host calls made before or during
  // update N (calls after the last update count with it), results after it.
  long update = 0;
  std::string what;  // one line
};

struct TraceComparison {
  long updates = 0;  // compared
  std::vector<TraceDifference> differences;  // the first few, in order
  long differing_updates = 0;
  double largest_relative = 0;  // of numbers within the tolerance too
  std::string largest_where;
};

// Writes the trace in `file` (either form) to `out` as text: a compact trace
// as the text form would have held it, byte for byte. Throws
// std::runtime_error for a file that is not a trace.
void print_trace(const std::filesystem::path& file, std::ostream& out);

// Numbers a, b agree when |a - b| <= tolerance * max(|a|, |b|, 1); events,
// toggles, sounds, element-list calls, texts and drawn flags must be equal.
// Throws std::runtime_error for a file that is not a trace.
TraceComparison compare_traces(const std::filesystem::path& a, const std::filesystem::path& b, double tolerance);

}  // namespace bench::sim
