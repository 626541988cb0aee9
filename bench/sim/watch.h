// Watched values: host variables and what elements show (results, shifts,
// texts), each with the history of its recent updates; the viewer plots
// them, `fly --watch` writes them as CSV. Names are as scripts write them:
// a variable by name or number, GAUGE.N for element N's result, GAUGE.N.x,
// .y, .rotation for its shifts and GAUGE.N.text for its text.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/sim/cockpit.h"

namespace bench::sim {

struct WatchTarget {
  enum class Kind { variable, result, x, y, rotation, text } kind = Kind::variable;
  std::string name;  // as given, for headers and labels
  uint32_t token = 0;
  std::string gauge;
  std::size_t element = 0;  // chain index
};

// Throws std::invalid_argument naming what is wrong with `name`.
WatchTarget watch_target(Cockpit& cockpit, const std::string& name);

struct WatchSample {
  long update = 0;
  double value = 0;
  std::string text;  // text targets
  bool present = true;  // false while its gauge is in no window
};

class WatchHistory {
 public:
  WatchHistory(WatchTarget target, std::size_t capacity) : target_(std::move(target)), capacity_(capacity) {}
  const WatchTarget& target() const { return target_; }
  void add(WatchSample s) {
    samples_.push_back(std::move(s));
    if (samples_.size() > capacity_) samples_.pop_front();
  }
  const std::deque<WatchSample>& samples() const { return samples_; }
  // The samples at or before `update` (a rewind).
  void cut_after(long update) {
    while (!samples_.empty() && samples_.back().update > update) samples_.pop_back();
  }
  // The latest sample at or before `update`.
  const WatchSample* at(long update) const;
  // The range of the kept values (texts: their lengths), for scaling a plot.
  std::pair<double, double> range() const;

 private:
  WatchTarget target_;
  std::size_t capacity_;
  std::deque<WatchSample> samples_;
};

// What a target shows now.
WatchSample watch_sample(Cockpit& cockpit, const WatchTarget& target, long update);

// A value as a CSV cell: numbers in full, texts quoted.
std::string csv_cell(const WatchSample& s, const WatchTarget& target);

// Rows of watched values for a scripted flight: simulated time, update,
// then one column a target.
class WatchCsv {
 public:
  WatchCsv(Cockpit& cockpit, std::vector<WatchTarget> targets, std::ostream& out, long every);
  // After each update.
  void updated(long update);

 private:
  Cockpit& cockpit_;
  std::vector<WatchTarget> targets_;
  std::ostream& out_;
  long every_;
};

}  // namespace bench::sim
