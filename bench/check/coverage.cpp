#include "bench/check/coverage.h"

#include <algorithm>
#include <cstring>

#include "bench/check/gauge_records.h"
#include "bench/host/element_kinds.h"
#include "bench/host/text.h"

namespace bench::check {

namespace {

// The keys of an element's failure list, read no further than a checked
// list may run (an unchecked module's list may have lost its end).
std::vector<uint32_t> failure_keys(const host::ElementState& e) {
  std::vector<uint32_t> keys;
  if (e.record->failures == nullptr) return keys;
  for (std::size_t i = 0; i < CHECK_MAX_FAILURES && e.record->failures[i].key != 0; ++i)
    keys.push_back(e.record->failures[i].key);
  return keys;
}

// Kinds whose callbacks give a result a host shows.
bool has_result(uint32_t kind) { return kind != ELEMENT_STATIC_IMAGE; }

}  // namespace

Coverage::Coverage(host::Bench& bench) : bench_(bench) {
  bench_.on_gauge_update = [this](const host::Gauge& g) { updated(g); };
  bench_.on_press = [this](const host::Gauge& g, std::size_t area) { track(g).clicked.insert(area); };
}

Coverage::~Coverage() {
  bench_.on_gauge_update = nullptr;
  bench_.on_press = nullptr;
}

Coverage::Tracked& Coverage::track(const host::Gauge& g) {
  if (placements_ != bench_.placements()) {
    by_address_.clear();
    order_.clear();
    next_ = 0;
    placements_ = bench_.placements();
  }
  if (next_ < order_.size() && order_[next_].first == &g) return *order_[next_++].second;
  if (!order_.empty() && order_.front().first == &g) {  // the next round of updates
    next_ = 1;
    return *order_.front().second;
  }
  Tracked& t = find(g);
  if (next_ < order_.size())
    order_[next_] = {&g, &t};
  else if (order_.size() < bench_.placed().size())
    order_.emplace_back(&g, &t);
  ++next_;
  return t;
}

Coverage::Tracked& Coverage::find(const host::Gauge& g) {
  if (const auto known = by_address_.find(&g); known != by_address_.end()) return *known->second;
  auto [at, fresh] = gauges_.try_emplace(g.id());
  Tracked& t = at->second;
  // A module loaded again may have more or fewer elements there.
  if (fresh || t.elements.size() != g.elements().size()) {
    t.elements.resize(g.elements().size());
    t.watching.clear();
    for (std::size_t i = 0; i < g.elements().size(); ++i)
      if (has_result(g.elements()[i].kind) && !t.elements[i].changed) t.watching.push_back(i);
    for (const host::ElementState& e : g.elements())
      for (uint32_t key : failure_keys(e)) t.keys.insert(key);
  }
  by_address_[&g] = &t;
  return t;
}

// After every update of every placed gauge, for the whole session: only
// what has not changed yet is looked at, in one pass that keeps the rest.
void Coverage::updated(const host::Gauge& g) {
  // The gauge that comes next in the order of the last round, found at the
  // first look; anything else takes the slower way.
  Tracked& t = placements_ == bench_.placements() && next_ < order_.size() && order_[next_].first == &g
                   ? *order_[next_++].second
                   : track(g);
  ++t.updates;
  // Held apart from the vectors, whose own pointers the stores below could
  // otherwise be changing for all the compiler knows.
  const host::ElementState* const states = g.elements().data();
  Element* const elements = t.elements.data();
  std::size_t* const watching = t.watching.data();
  const std::size_t count = t.watching.size();
  std::size_t kept = 0;
  for (std::size_t w = 0; w < count; ++w) {
    const std::size_t i = watching[w];
    const host::ElementState& s = states[i];
    Element& e = elements[i];
    if (!e.seen) [[unlikely]] {
      e = {.seen = true, .value = s.value, .x = s.x, .y = s.y, .rotation = s.rotation, .text = s.text};
      watching[kept++] = i;
      continue;
    }
    // Compared without a branch for each reading (which the processor
    // cannot foresee), the text's bytes only where there are any.
    bool changed = (s.value != e.value) | (s.x != e.x) | (s.y != e.y) | (s.rotation != e.rotation) |
                   (s.text.size() != e.text.size());
    if (!changed && !s.text.empty()) changed = std::memcmp(s.text.data(), e.text.data(), s.text.size()) != 0;
    watching[kept] = i;
    kept += changed ? 0 : 1;
    if (changed) [[unlikely]] {
      e.changed = true;
      e.text = std::string();
    }
  }
  t.watching.resize(kept);
  if (t.set_keys.size() < t.keys.size() && bench_.any_failures())
    for (uint32_t key : t.keys)
      if (bench_.failed(key)) t.set_keys.insert(key);
}

std::vector<GaugeCoverage> Coverage::report() const {
  std::vector<GaugeCoverage> out;
  std::set<std::string> done;
  for (const auto& placed : bench_.placed()) {
    const host::Gauge& g = *placed;
    const std::string id = g.id();
    if (!done.insert(id).second) continue;
    GaugeCoverage c{.gauge = id, .areas = g.areas().size()};
    const auto it = gauges_.find(id);
    const Tracked* t = it == gauges_.end() ? nullptr : &it->second;
    for (std::size_t a = 0; a < g.areas().size(); ++a)
      if (t == nullptr || !t->clicked.contains(a)) c.unclicked.push_back(std::to_string(a + 1));
    for (std::size_t i = 0; i < g.elements().size(); ++i) {
      const host::ElementState& e = g.elements()[i];
      if (!has_result(e.kind)) continue;
      ++c.elements;
      if (t == nullptr || t->elements.size() <= i || !t->elements[i].changed)
        c.unchanged.push_back(e.kind == ELEMENT_STRING
                                  ? host::strprintf("%zu %s", i + 1, host::element_kind_name(e.kind))
                                  : host::strprintf("%zu %s %d", i + 1, host::element_kind_name(e.kind), e.bitmap_id));
    }
    if (t != nullptr) {
      c.updates = t->updates;
      c.failure_keys = t->keys.size();
      for (uint32_t key : t->keys)
        if (!t->set_keys.contains(key)) c.unset.push_back(key);
    } else {
      for (const host::ElementState& e : g.elements())
        for (uint32_t key : failure_keys(e))
          if (std::find(c.unset.begin(), c.unset.end(), key) == c.unset.end()) c.unset.push_back(key);
      std::sort(c.unset.begin(), c.unset.end());
      c.failure_keys = c.unset.size();
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::string Coverage::text() const {
  const auto joined = [](const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
  };
  const auto all = [](std::size_t n, const char* what, const char* done) {
    return n == 1 ? host::strprintf("its %s %s", what, done) : host::strprintf("all %zu %ss %s", n, what, done);
  };
  std::string out = "coverage: what the flight never did, per gauge\n";
  for (const GaugeCoverage& c : report()) {
    std::vector<std::string> parts;
    if (c.areas > 0)
      parts.push_back(c.unclicked.empty() ? all(c.areas, "area", "clicked")
                                          : host::strprintf("areas never clicked: %s (%zu of %zu areas)",
                                                      joined(c.unclicked).c_str(), c.unclicked.size(), c.areas));
    if (c.elements > 0)
      parts.push_back(c.unchanged.empty() ? all(c.elements, "element", "changed")
                                          : host::strprintf("elements never changed: %s (%zu of %zu elements)",
                                                      joined(c.unchanged).c_str(), c.unchanged.size(), c.elements));
    if (c.failure_keys > 0) {
      std::vector<std::string> keys;
      for (uint32_t k : c.unset) keys.push_back(std::to_string(k));
      parts.push_back(keys.empty() ? all(c.failure_keys, "failure key", "set")
                                   : host::strprintf("failure keys never set: %s (%zu of %zu keys)", joined(keys).c_str(),
                                               keys.size(), c.failure_keys));
    }
    std::string line;
    for (const auto& p : parts) line += (line.empty() ? "" : "; ") + p;
    out += "  " + c.gauge + (c.updates == 0 ? " (never updated)" : "") + ": " + line + "\n";
  }
  return out;
}

}  // namespace bench::check
