// A trace of what the modules did through the host: one line per key event
// (id and name), window toggle, sound and element-list call, each with the
// simulated time, and for all but element-list calls who sent it
// ("from oil area 3.2 (click 5) handler", "from script"). The same line again in a row is folded into one with a
// count, and an update whose lines are those of the update before is
// folded into a count of such updates.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bench/host/log.h"

namespace bench::host {

class Trace {
 public:
  using Namer = std::function<std::string(uint32_t)>;
  explicit Trace(std::ostream& out, Namer event_name = {});
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // One entry at the simulated time `seconds`; a later time starts a new
  // update. Nothing is recorded while `on` is false.
  void record(const LogEntry& entry, double seconds);
  // Writes what is still held; also done on destruction.
  void finish();
  bool on = true;

  // "1:02:03.45": simulated time to the hundredth of a second.
  static std::string time_text(double seconds);
  // The line an entry makes, without its time.
  std::string line(const LogEntry& entry) const;

 private:
  struct Line {
    std::string text;
    long count = 1;
    double first = 0, last = 0;
    bool operator==(const Line& other) const { return text == other.text && count == other.count; }
  };
  void end_update();
  void write(const Line& line);
  void write_repeats();

  std::ostream& out_;
  Namer event_name_;
  bool started_ = false;
  double now_ = 0;
  std::vector<Line> update_, previous_;
  long repeats_ = 0;  // updates like `previous_` since it was written
  double repeats_last_ = 0;
};

}  // namespace bench::host
