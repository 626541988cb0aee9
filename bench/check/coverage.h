// What a flight left untested, per gauge: mouse areas never clicked,
// elements whose result never changed, failure keys never set. It watches
// the bench: every placed gauge's results after each update, and each press
// of an area; a gauge placed in several windows counts once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/host/bench.h"

namespace bench::check {

struct GaugeCoverage {
  std::string gauge;  // "module!gauge"
  std::size_t areas = 0, elements = 0, failure_keys = 0, updates = 0;
  std::vector<std::string> unclicked;  // as `click` numbers them, "3"
  std::vector<std::string> unchanged;  // "2 moving image 230"
  std::vector<uint32_t> unset;         // failure keys
};

class Coverage {
 public:
  // Watches `bench` until destroyed.
  explicit Coverage(host::Bench& bench);
  ~Coverage();
  Coverage(const Coverage&) = delete;
  Coverage& operator=(const Coverage&) = delete;

  // Every gauge placed now, in placement order.
  std::vector<GaugeCoverage> report() const;
  // One line a gauge.
  std::string text() const;

 private:
  // What became of each element: its first result, kept until it changes.
  struct Element {
    bool seen = false, changed = false;
    double value = 0, x = 0, y = 0, rotation = 0;
    std::string text;
  };
  // An element with a result not yet seen to change, with that first result
  // beside it: an update compares it without another look at `elements`.
  struct alignas(16) Watched {  // two readings to a load
    double value = 0, x = 0, y = 0, rotation = 0;
    uint32_t index = 0;
  };
  static_assert(offsetof(Watched, x) == offsetof(Watched, value) + sizeof(double) &&
                offsetof(Watched, y) == 16 && offsetof(Watched, rotation) == offsetof(Watched, y) + sizeof(double));
  // A watched string's first text, by its size here and its bytes in
  // `elements` (only strings have a text).
  struct WatchedText {
    uint32_t index = 0;
    uint32_t size = 0;
  };
  // What an update reads comes first.
  struct Tracked {
    std::vector<Watched> watching;
    std::vector<WatchedText> texts;
    std::size_t updates = 0;
    std::size_t count = 0;  // of elements
    bool unseen = false;    // some watched element has no first result yet
    std::vector<Element> elements;
    std::set<std::size_t> clicked;
    std::set<uint32_t> keys, set_keys;
  };
  Tracked* in_order(const host::Gauge& gauge);
  Tracked& track(const host::Gauge& gauge);
  Tracked& find(const host::Gauge& gauge);
  void updated(const host::Gauge& gauge);
  void look(Tracked& t, const host::Gauge& gauge) const;
  [[gnu::noinline]] void updated_slowly(const host::Gauge& gauge);
  // The slower ways of an update, each ending it.
  void first_results(Tracked& t, const host::Gauge& gauge) const;
  void texts_compared(Tracked& t, const host::Gauge& gauge) const;
  void drop_changed(Tracked& t, const host::Gauge& gauge) const;
  void note_failures(Tracked& t) const;
  static void watch(Tracked& t, const host::Gauge& gauge);
  static bool readings_changed(const Tracked& t, const host::ElementState* states);

  host::Bench& bench_;
  std::map<std::string, Tracked> gauges_;
  // A gauge in the order of updates, with its entry (whose element count
  // is the gauge's, else the gauge is set to null).
  struct Slot {
    const host::Gauge* gauge;
    Tracked* tracked;
  };
  // Each placed gauge's entry by its address, so that an update finds it
  // without building its name, and the order the last updates came in, so
  // that it is found at the first look; valid while the bench's placements
  // stand. `next_` points into `order_`, set again wherever that grows.
  std::unordered_map<const host::Gauge*, Tracked*> by_address_;
  std::vector<Slot> order_;
  Slot* next_ = nullptr;
  uint64_t placements_ = 0;
};

}  // namespace bench::check
