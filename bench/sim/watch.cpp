/*
 * Resolves a watched name to a target, samples that target after updates, and keeps the samples
 * for a plot or writes them as CSV rows. A name is checked against the panel once, when it is
 * resolved; the target then holds the gauge's name and not a pointer, and each sample looks the
 * gauge up again, so one that has gone gives an absent sample. The history's searches rely on
 * samples being added in rising order of update.
 */
#include "bench/sim/watch.h"

#include <algorithm>
#include <cmath>

#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::sim {

WatchTarget watch_target(Cockpit& cockpit, const std::string& name) {
  WatchTarget t{.name = name};
  const auto dot = name.find('.');
  if (dot == std::string::npos) {
    const auto token = Aircraft::token(name);
    if (!token) throw std::invalid_argument("\"" + name + "\" is no variable (gauge-bench aircraft lists them) and no GAUGE.N");
    t.token = *token;
    return t;
  }
  t.gauge = name.substr(0, dot);
  const CockpitGauge* g = cockpit.find(t.gauge);
  if (g == nullptr || g->gauge == nullptr) throw std::invalid_argument("no gauge named \"" + t.gauge + "\" on the panel");
  std::string rest = name.substr(dot + 1);
  std::string part;
  // "attitude.2.x" splits into the gauge "attitude", the element "2" and the part "x"; without a
  // second dot the part stays empty and means the result.
  if (const auto second = rest.find('.'); second != std::string::npos) {
    part = rest.substr(second + 1);
    rest = rest.substr(0, second);
  }
  const std::size_t count = g->gauge->elements().size();
  try {
    // Names count elements from 1 and the chain from 0, so "attitude.2" is index 1. The number's
    // own error is replaced below by one that gives the gauge's range.
    t.element = static_cast<std::size_t>(host::parse_integer(rest, "", 1, static_cast<int64_t>(count))) - 1;
  } catch (const host::NumberError&) {
    throw std::invalid_argument(host::strprintf("no element %s: gauge %s has elements 1 to %zu", name.c_str(),
                                          t.gauge.c_str(), count));
  }
  if (part.empty())
    t.kind = WatchTarget::Kind::result;
  else if (part == "x")
    t.kind = WatchTarget::Kind::x;
  else if (part == "y")
    t.kind = WatchTarget::Kind::y;
  else if (part == "rotation")
    t.kind = WatchTarget::Kind::rotation;
  else if (part == "text")
    t.kind = WatchTarget::Kind::text;
  else
    throw std::invalid_argument("\"" + part + "\" in " + name + ": expected x, y, rotation or text after GAUGE.N");
  return t;
}

// The binary search finds the first sample after the update, and the one before it is the answer:
// with samples at 10 and 20, 15 gives 10 and 5 gives null. The pointer lasts only until add or
// cut_after drops that sample.
const WatchSample* WatchHistory::at(long update) const {
  const auto it = std::upper_bound(samples_.begin(), samples_.end(), update,
                                   [](long u, const WatchSample& s) { return u < s.update; });
  return it == samples_.begin() ? nullptr : &*std::prev(it);
}

std::pair<double, double> WatchHistory::range() const {
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& s : samples_) {
    // An absent sample still holds the value 0, which would stretch the range.
    if (!s.present) continue;
    const double v = target_.kind == WatchTarget::Kind::text ? static_cast<double>(s.text.size()) : s.value;
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The bounds start crossed and stay so when no sample counted. A single value is widened, 5 to 4
  // and 6, so a plot never divides by a zero height.
  if (lo > hi) return {0, 1};
  if (lo == hi) return {lo - 1, hi + 1};
  return {lo, hi};
}

WatchSample watch_sample(Cockpit& cockpit, const WatchTarget& t, long update) {
  WatchSample s{.update = update};
  if (t.kind == WatchTarget::Kind::variable) {
    s.value = cockpit.bench().get(t.token);
    return s;
  }
  const CockpitGauge* g = cockpit.find(t.gauge);
  // The element is checked again because the gauge found now may have fewer elements than when the
  // name was resolved.
  if (g == nullptr || g->gauge == nullptr || t.element >= g->gauge->elements().size()) {
    s.present = false;
    return s;
  }
  const host::ElementState& e = g->gauge->elements()[t.element];
  switch (t.kind) {
    case WatchTarget::Kind::result:
      s.value = e.value;
      break;
    case WatchTarget::Kind::x:
      s.value = e.x;
      break;
    case WatchTarget::Kind::y:
      s.value = e.y;
      break;
    case WatchTarget::Kind::rotation:
      s.value = e.rotation;
      break;
    case WatchTarget::Kind::text:
      s.text = e.text;
      s.value = static_cast<double>(e.text.size());
      break;
    case WatchTarget::Kind::variable:
      break;
  }
  return s;
}

std::string csv_cell(const WatchSample& s, const WatchTarget& t) {
  // An empty cell marks an absent gauge, apart from a 0 or an empty text, which is written as two
  // quotes.
  if (!s.present) return "";
  if (t.kind != WatchTarget::Kind::text) return host::number_text(s.value);
  std::string out = "\"";
  for (char c : s.text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The interval is raised to at least 1, since updated takes a remainder by it. The header goes out
// at once, and the cockpit and the stream, held by reference, must outlive this object.
WatchCsv::WatchCsv(Cockpit& cockpit, std::vector<WatchTarget> targets, std::ostream& out, long every)
    : cockpit_(cockpit), targets_(std::move(targets)), out_(out), every_(std::max(every, 1L)) {
  out_ << "time,update";
  for (const auto& t : targets_) {
    std::string name = t.name;
    if (name.find_first_of(",\"") != std::string::npos) name = "\"" + name + "\"";
    out_ << ',' << name;
  }
  out_ << '\n';
}

void WatchCsv::updated(long update) {
  // Rows fall on multiples of the interval, not on a count of calls: with 18, updates 0, 18 and
  // 36.
  if (update % every_ != 0) return;
  // Time is worked out from the update number and not summed up, so rounding errors do not build
  // up over a long flight.
  out_ << host::strprintf("%.6f", static_cast<double>(update) * Aircraft::UPDATE_SECONDS) << ',' << update;
  for (const auto& t : targets_) out_ << ',' << csv_cell(watch_sample(cockpit_, t, update), t);
  out_ << '\n';
}

}  // namespace bench::sim
