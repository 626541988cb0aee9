#include "bench/sim/flight_trace.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "bench/host/area_names.h"
#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/compact_trace.h"

namespace bench::sim {

namespace {

// Version 2 numbers elements from 1 and names each call's sender; version 1
// (elements from 0, no senders) is still read.
constexpr const char* HEADER = "gauge-bench trace 2";
constexpr const char* HEADER_1 = "gauge-bench trace 1";
constexpr std::size_t MAX_DIFFERENCES = 20;

std::string number(double v) { return host::number_text(v); }

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// The sender after a tab: the line before it is as version 1 wrote it.
std::string from(const host::LogEntry& e) { return e.sender.empty() ? std::string() : "\tfrom " + e.sender; }

bool same_bits(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }


// A call's line in the text form; the line before the tab is as version 1
// wrote it.
std::string call_line(const host::LogEntry& e) {
  std::string line;
  switch (e.kind) {
    case host::LogEntry::Kind::key_event:
      line = host::strprintf("k %u %u%s", e.id, e.value, e.from_area ? " a" : "");
      break;
    case host::LogEntry::Kind::window_toggle:
      line = host::strprintf("w %u %d", e.id, e.shown ? 1 : 0);
      break;
    case host::LogEntry::Kind::sound:
      line = host::strprintf("s %u ", e.value) + escape(e.text);
      break;
    case host::LogEntry::Kind::element_list:
      return "l " + e.text + " " + (e.gauge.empty() ? "-" : e.gauge) + " " + std::to_string(e.id);
  }
  return line + from(e);
}

// The text form's lines, from a flight or from a compact trace.
class TextLines {
 public:
  explicit TextLines(std::ostream& out) : out_(out) {}
  void header() { out_ << HEADER << "\n"; }
  void gauge(std::size_t g, const std::string& name, std::size_t elements) {
    out_ << "gauge " << g << " " << name << " " << elements << "\n";
  }
  void line(const std::string& l) { out_ << l << "\n"; }
  void update(long n) { out_ << "u " << n << "\n"; }
  void value(std::size_t g, std::size_t n, double v) { out_ << "v " << g << " " << n << " " << number(v) << "\n"; }
  void move(std::size_t g, std::size_t n, const double m[3]) {
    out_ << "m " << g << " " << n << " " << number(m[0]) << " " << number(m[1]) << " " << number(m[2]) << "\n";
  }
  void text(std::size_t g, std::size_t n, const std::string& t) {
    out_ << "t " << g << " " << n << " " << escape(t) << "\n";
  }
  void drawn(std::size_t g, std::size_t n, bool d) { out_ << "d " << g << " " << n << " " << (d ? 1 : 0) << "\n"; }
  bool flush() { return static_cast<bool>(out_.flush()); }

 private:
  std::ostream& out_;
};

}  // namespace

// Where a flight's records go: G and N number a gauge and its element as
// the text form does, the slot counts elements across gauges.
class FlightTrace::Writer {
 public:
  virtual ~Writer() = default;
  virtual void call(const host::LogEntry& e) = 0;
  virtual void update(long n) = 0;
  virtual void value(std::size_t g, std::size_t n, std::size_t slot, double before, double now) = 0;
  virtual void move(std::size_t g, std::size_t n, std::size_t slot, const double before[3], const double now[3]) = 0;
  virtual void text(std::size_t g, std::size_t n, std::size_t slot, const std::string& text) = 0;
  virtual void drawn(std::size_t g, std::size_t n, std::size_t slot, bool drawn) = 0;
  virtual bool finish() = 0;  // last; false when the file failed
};

class FlightTrace::TextWriter final : public Writer {
 public:
  TextWriter(std::ostream& out, const std::vector<host::Gauge*>& gauges) : lines_(out) {
    lines_.header();
    for (std::size_t g = 0; g < gauges.size(); ++g)
      lines_.gauge(g, gauges[g]->id(), gauges[g]->elements().size());
  }
  void call(const host::LogEntry& e) override { lines_.line(call_line(e)); }
  void update(long n) override { lines_.update(n); }
  void value(std::size_t g, std::size_t n, std::size_t, double, double now) override { lines_.value(g, n, now); }
  void move(std::size_t g, std::size_t n, std::size_t, const double*, const double now[3]) override {
    lines_.move(g, n, now);
  }
  void text(std::size_t g, std::size_t n, std::size_t, const std::string& text) override { lines_.text(g, n, text); }
  void drawn(std::size_t g, std::size_t n, std::size_t, bool drawn) override { lines_.drawn(g, n, drawn); }
  bool finish() override { return lines_.flush(); }

 private:
  TextLines lines_;
};

class FlightTrace::CompactWriter final : public Writer {
 public:
  CompactWriter(std::ostream& out, const std::vector<host::Gauge*>& gauges) : encoder_(out) {
    std::vector<std::pair<std::string, std::size_t>> named;
    for (const host::Gauge* g : gauges) named.emplace_back(g->id(), g->elements().size());
    encoder_.gauges(named);
  }
  void call(const host::LogEntry& e) override { encoder_.call(e, call_line); }
  void update(long) override { encoder_.update(); }
  void value(std::size_t, std::size_t, std::size_t slot, double before, double now) override {
    encoder_.value(slot, before, now);
  }
  void move(std::size_t, std::size_t, std::size_t slot, const double before[3], const double now[3]) override {
    encoder_.move(slot, before, now);
  }
  void text(std::size_t, std::size_t, std::size_t slot, const std::string& text) override {
    encoder_.text(slot, text);
  }
  void drawn(std::size_t, std::size_t, std::size_t slot, bool drawn) override { encoder_.drawn(slot, drawn); }
  bool finish() override { return encoder_.finish(); }

 private:
  compact::Encoder encoder_;
};

FlightTrace::FlightTrace(host::Bench& bench, Cockpit& cockpit, const std::filesystem::path& file, TraceForm form)
    : bench_(bench), cockpit_(cockpit), file_(file) {
  std::size_t slots = 0;
  for (auto& w : cockpit_.windows())
    for (auto& g : w.gauges) {
      gauges_.push_back(g.gauge);
      first_slot_.push_back(slots);
      slots += g.gauge->elements().size();
    }
  first_slot_.push_back(slots);
  if (form == TraceForm::text)
    writer_ = std::make_unique<TextWriter>(file_.stream(), gauges_);
  else
    writer_ = std::unique_ptr<Writer>(compact_ = new CompactWriter(file_.stream(), gauges_));
  seen_.resize(slots);
  texts_.resize(slots);
  // Another observer (a --trace file) keeps its calls, ahead of ours.
  previous_log_ = std::move(bench_.on_log);
  previous_update_ = std::move(cockpit_.on_update);
  if (CompactWriter* const compact = compact_)  // a call an element list makes on every update: called directly
    bench_.on_log = [this, compact](const host::LogEntry& e) {
      if (previous_log_) previous_log_(e);
      compact->call(e);
    };
  else
    bench_.on_log = [this](const host::LogEntry& e) {
      if (previous_log_) previous_log_(e);
      writer_->call(e);
    };
  cockpit_.on_update = [this] {
    if (previous_update_) previous_update_();
    update();
  };
  previous_gauge_update_ = std::move(bench_.on_gauge_update);
  bench_.on_gauge_update = MarkUpdated{this};
}

FlightTrace::~FlightTrace() {
  bench_.on_log = std::move(previous_log_);
  cockpit_.on_update = std::move(previous_update_);
  bench_.on_gauge_update = std::move(previous_gauge_update_);
}

void FlightTrace::finish() {
  if (!writer_->finish()) throw std::runtime_error(file_.target().string() + ": could not be written in full");
  file_.commit();
}

namespace {

// Whether the trace's record of an element is as the element now is: the
// bits that differ, gathered in one word, tell most.
bool alike(const FlightTraceSeen& s, const std::string& text, const host::ElementState& e) {
  const uint64_t differ = (bits(s.value) ^ bits(e.value)) | (bits(s.move[0]) ^ bits(e.x)) |
                          (bits(s.move[1]) ^ bits(e.y)) | (bits(s.move[2]) ^ bits(e.rotation)) |
                          static_cast<uint64_t>(s.drawn != e.drawn) | (s.text_size ^ e.text.size());
  return differ == 0 && (s.text_size == 0 || text == e.text);
}

}  // namespace

// An element changes only as its gauge updates it: as each gauge updates,
// while its elements are at hand, those unlike the trace's record are
// noted; the trace's update writes what they have become. The cockpit
// updates its gauges in the trace's order, so the next one is found where
// the last one was.
void FlightTrace::MarkUpdated::operator()(const host::Gauge& g) const {
  FlightTrace& t = *trace;
  if (t.previous_gauge_update_) t.previous_gauge_update_(g);
  const std::size_t count = t.gauges_.size();
  std::size_t i = t.next_gauge_;
  while (i < count && t.gauges_[i] != &g) ++i;
  if (i == count) {  // back or again: sorted at the update
    i = static_cast<std::size_t>(std::find(t.gauges_.begin(), t.gauges_.end(), &g) - t.gauges_.begin());
    if (i == count) return;  // not the cockpit's
    t.unordered_ = true;
  }
  t.next_gauge_ = i + 1;
  const host::ElementState* const elements = g.elements().data();
  const std::size_t n = g.elements().size(), from = t.first_slot_[i];
  const Seen* const seen = t.seen_.data() + from;
  const std::string* const texts = t.texts_.data() + from;
  for (std::size_t e = 0; e < n; ++e)
    if (!alike(seen[e], texts[e], elements[e])) [[unlikely]] t.changed_.push_back(from + e);
}

void FlightTrace::update() {
  ++updates_;
  writer_->update(updates_);
  const bool first = updates_ == 1;
  // Should another observer have taken the gauge hook, every element is
  // looked at.
  if (const auto* mark = bench_.on_gauge_update.target<MarkUpdated>(); first || mark == nullptr || mark->trace != this) {
    changed_.resize(seen_.size());
    for (std::size_t slot = 0; slot < seen_.size(); ++slot) changed_[slot] = slot;
  } else if (unordered_) {
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  }
  if (compact_ != nullptr)
    write_changes(*compact_);
  else
    write_changes(*writer_);
  changed_.clear();
  unordered_ = false;
  next_gauge_ = 0;
}

// What changed_ holds, as it now is; `writer` of its final type where it is
// known.
template <typename W>
void FlightTrace::write_changes(W& writer) {
  const bool first = updates_ == 1;
  std::size_t g = 0;
  for (const std::size_t slot : changed_) {
    while (slot >= first_slot_[g + 1]) ++g;
    const std::size_t i = slot - first_slot_[g], n = i + 1;
    const host::ElementState& e = gauges_[g]->elements()[i];
    Seen& s = seen_[slot];
    // Only what is written is kept: an unwritten change is one that
    // same_bits does not see (-0 for 0, another NaN), and the compact form
    // codes each value against the one written before it.
    if (first || !same_bits(s.value, e.value)) {
      writer.value(g, n, slot, s.value, e.value);
      s.value = e.value;
    }
    if (first || !same_bits(s.move[0], e.x) || !same_bits(s.move[1], e.y) || !same_bits(s.move[2], e.rotation)) {
      const double now[3] = {e.x, e.y, e.rotation};
      writer.move(g, n, slot, s.move, now);
      std::copy(now, now + 3, s.move);
    }
    if (first || texts_[slot] != e.text) {
      writer.text(g, n, slot, e.text);
      texts_[slot] = e.text;
      s.text_size = e.text.size();
    }
    if (first || s.drawn != e.drawn) {
      writer.drawn(g, n, slot, e.drawn);
      s.drawn = e.drawn;
    }
  }
}

// Comparing ------------------------------------------------------------------

namespace {

struct Element {
  double value = 0, x = 0, y = 0, rotation = 0;
  std::string text;
  bool drawn = true;
};

// A trace's gauge, as its gauge line gives it, with the elements its
// records have set: a count the line claims costs nothing until records
// fill it, so a short file claiming millions costs what it holds.
struct TraceGauge {
  std::string name;
  std::size_t elements = 0;
  std::map<std::size_t, Element> state;
};

// Longer than any record a flight writes (texts are a gauge's strings, paths
// a sound's): a longer line is no trace's.
constexpr std::size_t MAX_LINE = 64 * 1024;

// One trace read a block at a time: the events of a block and the state
// after it.
class TraceReader {
 public:
  explicit TraceReader(const std::filesystem::path& file) : file_(file), compact_(std::in_place, file) {
    if (compact_->is_compact()) {
      for (auto& g : compact_->gauges) gauges.push_back({std::move(g.name), g.elements, {}});
      return;
    }
    compact_.reset();
    in_.open(file, std::ios::binary);
    if (!in_) throw std::runtime_error(file.string() + ": cannot be read");
    std::string line;
    if (!read_line(line) || (line != HEADER && line != HEADER_1))
      throw std::runtime_error(file.string() + ": not a gauge-bench trace");
    first_element_ = line == HEADER ? 1 : 0;
    while (read_line(line)) {
      if (line.rfind("gauge ", 0) != 0) {
        pending_ = line;
        break;
      }
      std::istringstream ls(line.substr(6));
      std::size_t index = 0, count = 0;
      std::string name, rest;
      if (!(ls >> index >> name >> count) || (ls >> rest) || index != gauges.size()) fail("malformed gauge line");
      gauges.push_back({name, count, {}});
    }
  }

  std::vector<TraceGauge> gauges;
  // Of the block just read: a compact trace's in its table of lines, a text
  // trace's in held_, so that a block costs what the file holds for it.
  std::vector<std::string_view> events;
  long update = 0;                  // the block's update number; 0 before the first

  // Reads the events before the next "u" and the state records after it.
  bool next() {
    events.clear();
    held_.clear();
    if (done_) return false;
    if (compact_) return next_compact();
    std::string line;
    bool have = !pending_.empty();
    if (have) line = std::move(pending_);
    pending_.clear();
    bool in_update = false;
    for (;; have = false) {
      if (!have && !read_line(line)) {
        done_ = true;
        return in_update || !events.empty();
      }
      if (line.empty()) continue;
      const char kind = line[0];
      if (kind == 'u') {
        if (in_update) {
          pending_ = line;
          return true;
        }
        update = update_number(line);
        in_update = true;
        continue;
      }
      if (kind == 'k' || kind == 'w' || kind == 's' || kind == 'l') {
        if (line.size() < 3 || line[1] != ' ') fail("malformed host call");
        if (in_update) {  // events after an update's records begin the next block
          pending_ = line;
          return true;
        }
        // Senders are compared when both traces name them.
        if (!keep_senders) line = line.substr(0, line.find('\t'));
        events.push_back(held_.emplace_back(std::move(line)));
        continue;
      }
      element(line);
    }
  }

 private:
  bool next_compact() {
    bool in_update = false;
    for (;;) {
      if (in_update && compact_->block_next()) return true;
      const auto r = compact_->next();
      switch (r.kind) {
        case compact::Decoder::Kind::end:
          done_ = true;
          return in_update || !events.empty();
        case compact::Decoder::Kind::update:
          ++update;
          in_update = true;
          break;
        case compact::Decoder::Kind::call:
          events.push_back(keep_senders ? std::string_view(*r.text)
                                        : std::string_view(*r.text).substr(0, r.text->find('\t')));
          break;
        case compact::Decoder::Kind::element: {
          Element& el = gauges[r.gauge].state[r.index];
          switch (r.element) {
            case compact::VALUE:
              el.value = r.values[0];
              break;
            case compact::MOVE:
              el.x = r.values[0], el.y = r.values[1], el.rotation = r.values[2];
              break;
            case compact::TEXT:
              el.text = escape(*r.text);  // as the text form holds it
              break;
            case compact::DRAWN:
              el.drawn = r.drawn;
              break;
          }
          break;
        }
      }
    }
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(host::strprintf("%s:%ld: %s", file_.string().c_str(), line_no_, what.c_str()));
  }
  // The next line without its end; false at the end of the file. A line
  // longer than MAX_LINE is a fault, found without reading it whole.
  bool read_line(std::string& line) {
    buffer_.resize(MAX_LINE + 1);
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (got == 0 && in_.eof()) return false;
    ++line_no_;
    if (in_.bad()) fail("cannot be read");
    if (in_.fail() && !in_.eof()) fail(host::strprintf("a line longer than %zu bytes", MAX_LINE));
    // The line's end was read too, unless the file ended first.
    line.assign(buffer_.data(), in_.eof() ? got : got - 1);
    return true;
  }
  long update_number(const std::string& line) const {
    long n = 0;
    const char* end = line.data() + line.size();
    const auto [at, ec] = line.size() > 2 ? std::from_chars(line.data() + 2, end, n) : std::from_chars(end, end, n);
    if (ec != std::errc() || at != end || line[1] != ' ' || n < 0) fail("malformed update line");
    return n;
  }
  double parse(const std::string& s) const {
    if (s == "nan" || s == "-nan") return std::nan("");
    if (s == "inf") return INFINITY;
    if (s == "-inf") return -INFINITY;
    double v = 0;
    const auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || at != s.data() + s.size()) fail("malformed number \"" + s + "\"");
    return v;
  }
  void element(const std::string& line) {
    if (line.size() < 2 || line[1] != ' ') fail("unknown record");
    std::istringstream ls(line.substr(2));
    std::size_t g = 0, e = 0;
    if (!(ls >> g >> e) || g >= gauges.size() || e < first_element_ || e - first_element_ >= gauges[g].elements)
      fail("malformed element record");
    Element& el = gauges[g].state[e - first_element_];
    std::string a, b, c;
    const auto fields = [&](std::initializer_list<std::string*> into) {
      for (std::string* f : into)
        if (!(ls >> *f)) fail("malformed element record");
    };
    switch (line[0]) {
      case 'v':
        fields({&a});
        el.value = parse(a);
        break;
      case 'm':
        fields({&a, &b, &c});
        el.x = parse(a), el.y = parse(b), el.rotation = parse(c);
        break;
      case 't': {
        // The text is the rest of the line after "t G E ".
        std::size_t at = 2;
        for (int field = 0; field < 2 && at != 0; ++field) at = line.find(' ', at) + 1;
        el.text = at == 0 ? std::string() : line.substr(at);
        break;
      }
      case 'd':
        fields({&a});
        el.drawn = a == "1";
        break;
      default:
        fail("unknown record");
    }
  }

  std::filesystem::path file_;
  std::optional<compact::Decoder> compact_;
  std::deque<std::string> held_;
  std::ifstream in_;
  std::vector<char> buffer_;
  std::string pending_;
  long line_no_ = 0;
  bool done_ = false;
  std::size_t first_element_ = 1;

 public:
  bool has_senders() const { return first_element_ == 1; }
  bool keep_senders = true;
};

}  // namespace

void print_trace(const std::filesystem::path& file, std::ostream& out) {
  compact::Decoder in(file);
  if (!in.is_compact()) {
    // Already text: checked by its first line, then as it is.
    std::ifstream text(file, std::ios::binary);
    std::string first;
    if (!std::getline(text, first) || (first != HEADER && first != HEADER_1))
      throw std::runtime_error(file.string() + ": not a gauge-bench trace");
    out << first << "\n";
    if (text.peek() != std::char_traits<char>::eof()) out << text.rdbuf();
    return;
  }
  TextLines lines(out);
  lines.header();
  for (std::size_t g = 0; g < in.gauges.size(); ++g) lines.gauge(g, in.gauges[g].name, in.gauges[g].elements);
  long update = 0;
  for (;;) {
    const auto r = in.next();
    switch (r.kind) {
      case compact::Decoder::Kind::end:
        return;
      case compact::Decoder::Kind::update:
        lines.update(++update);
        break;
      case compact::Decoder::Kind::call:
        lines.line(*r.text);
        break;
      case compact::Decoder::Kind::element:
        switch (r.element) {
          case compact::VALUE:
            lines.value(r.gauge, r.index + 1, r.values[0]);
            break;
          case compact::MOVE:
            lines.move(r.gauge, r.index + 1, r.values);
            break;
          case compact::TEXT:
            lines.text(r.gauge, r.index + 1, *r.text);
            break;
          case compact::DRAWN:
            lines.drawn(r.gauge, r.index + 1, r.drawn);
            break;
        }
        break;
    }
  }
}

TraceComparison compare_traces(const std::filesystem::path& a_file, const std::filesystem::path& b_file,
                               double tolerance) {
  TraceReader a(a_file), b(b_file);
  a.keep_senders = b.keep_senders = a.has_senders() && b.has_senders();
  TraceComparison result;
  const auto differ = [&](long update, std::string what) {
    if (result.differences.size() < MAX_DIFFERENCES) result.differences.push_back({update, std::move(what)});
  };
  for (std::size_t g = 0; g < std::max(a.gauges.size(), b.gauges.size()); ++g) {
    const bool both = g < a.gauges.size() && g < b.gauges.size();
    if (both && a.gauges[g].name == b.gauges[g].name && a.gauges[g].elements == b.gauges[g].elements) continue;
    differ(0, !both ? "the traces place different gauges"
                    : a.gauges[g].name != b.gauges[g].name
                        ? host::strprintf("the traces place different gauges: gauge %zu is %s in one, %s in the other", g,
                                    a.gauges[g].name.c_str(), b.gauges[g].name.c_str())
                        : host::strprintf("the traces place different gauges: gauge %zu %s has %zu elements in one, %zu in "
                                    "the other",
                                    g, a.gauges[g].name.c_str(), a.gauges[g].elements, b.gauges[g].elements));
    result.differing_updates = 1;
    return result;
  }
  for (;;) {
    const bool more_a = a.next(), more_b = b.next();
    if (!more_a && !more_b) break;
    if (more_a != more_b || a.update != b.update) {
      const long last = more_a && more_b ? std::min(a.update, b.update) : more_a ? b.update : a.update;
      differ(last + 1, host::strprintf("one trace ends after update %ld, the other goes on", last));
      ++result.differing_updates;
      break;
    }
    const long u = a.update;
    result.updates = u;
    bool differs = false;
    // Calls a compact trace repeats are the same lines of its table: told
    // alike without reading them again.
    const auto same_line = [](std::string_view x, std::string_view y) {
      return x.size() == y.size() && (x.data() == y.data() || x == y);
    };
    if (!std::equal(a.events.begin(), a.events.end(), b.events.begin(), b.events.end(), same_line)) {
      differs = true;
      const std::size_t n = std::max(a.events.size(), b.events.size());
      for (std::size_t i = 0; i < n; ++i) {
        const std::string ea(i < a.events.size() ? a.events[i] : "(nothing)");
        const std::string eb(i < b.events.size() ? b.events[i] : "(nothing)");
        if (ea != eb) {
          differ(u, "host call \"" + ea + "\" against \"" + eb + "\"");
          break;
        }
      }
    }
    // Only the elements records have set: the rest are alike in both.
    const Element unset;
    for (std::size_t g = 0; g < a.gauges.size(); ++g) {
      auto& sa = a.gauges[g].state;
      auto& sb = b.gauges[g].state;
      for (auto ia = sa.begin(), ib = sb.begin(); ia != sa.end() || ib != sb.end();) {
        const std::size_t e = ib == sb.end() || (ia != sa.end() && ia->first < ib->first) ? ia->first : ib->first;
        const bool in_a = ia != sa.end() && ia->first == e, in_b = ib != sb.end() && ib->first == e;
        const Element &x = in_a ? ia->second : unset, &y = in_b ? ib->second : unset;
        if (in_a) ++ia;
        if (in_b) ++ib;
        const std::string where = host::element_label(a.gauges[g].name, e + 1);
        const auto near = [&](double p, double q, const char* what) {
          if (same_bits(p, q)) return;
          const double rel = std::abs(p - q) / std::max({std::abs(p), std::abs(q), 1.0});
          if (!(rel <= result.largest_relative)) {
            result.largest_relative = std::isnan(rel) ? INFINITY : rel;
            result.largest_where = host::strprintf("%s %s at update %ld", where.c_str(), what, u);
          }
          if (!(rel <= tolerance)) {
            differs = true;
            differ(u, host::strprintf("%s %s: %s against %s", where.c_str(), what, number(p).c_str(), number(q).c_str()));
          }
        };
        near(x.value, y.value, "result");
        near(x.x, y.x, "x");
        near(x.y, y.y, "y");
        near(x.rotation, y.rotation, "rotation");
        if (x.text != y.text) {
          differs = true;
          differ(u, where + " text: \"" + x.text + "\" against \"" + y.text + "\"");
        }
        if (x.drawn != y.drawn) {
          differs = true;
          differ(u, where + (x.drawn ? " drawn in the first only" : " drawn in the second only"));
        }
      }
    }
    if (differs) ++result.differing_updates;
  }
  return result;
}

}  // namespace bench::sim
