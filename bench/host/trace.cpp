/*
 * Turns log entries into text lines and holds an update's lines back until an entry with another
 * time shows that the update is complete. record gathers the lines in update_; end_update compares
 * them with previous_, the last update written out, and either counts a repeat or writes them
 * after any pending repeat count. The output therefore lags behind the calls until finish writes
 * what is held.
 */
#include "bench/host/trace.h"

#include <cmath>

#include "bench/host/text.h"

namespace bench::host {

Trace::Trace(std::ostream& out, Namer event_name) : out_(out), event_name_(std::move(event_name)) {}

Trace::~Trace() { finish(); }

std::string Trace::time_text(double seconds) {
  // Rounding once, before splitting, lets a carry reach the minutes: 59.999 gives 6000 hundredths,
  // so 0:01:00.00.
  const long long hundredths = std::llround(seconds * 100);
  return strprintf("%lld:%02lld:%02lld.%02lld", hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60,
                   hundredths % 100);
}

namespace {

std::string from(const LogEntry& e) { return e.sender.empty() ? std::string() : " from " + e.sender; }

}  // namespace

std::string Trace::line(const LogEntry& e) const {
  switch (e.kind) {
    case LogEntry::Kind::key_event: {
      const std::string name = event_name_ ? event_name_(e.id) : "";
      std::string text = strprintf("event %u", e.id);
      if (!name.empty()) text += " " + name;
      if (e.value != 0) text += strprintf(" value %u", e.value);
      return text + from(e);
    }
    case LogEntry::Kind::window_toggle:
      return strprintf("window %u %s", e.id, e.shown ? "shown" : "hidden") + from(e);
    case LogEntry::Kind::sound:
      return strprintf("sound %s flags 0x%X", e.text.c_str(), e.value) + from(e);
    case LogEntry::Kind::element_list: {
      std::string text = "element_list_" + e.text + " " + (e.gauge.empty() ? "(no gauge)" : e.gauge);
      if (e.text == "install" || e.text == "generate") text += strprintf(" %u", e.id);
      return text;
    }
  }
  return "";
}

void Trace::record(const LogEntry& entry, double seconds) {
  if (!on) return;
  // Must run before now_ changes, since end_update takes now_ as the time of the update it closes.
  if (started_ && seconds != now_) end_update();
  started_ = true;
  now_ = seconds;
  std::string text = line(entry);
  if (!update_.empty() && update_.back().text == text) {
    ++update_.back().count;
    update_.back().last = seconds;
    return;
  }
  update_.push_back({std::move(text), 1, seconds, seconds});
}

void Trace::write(const Line& l) {
  out_ << time_text(l.first) << "  " << l.text;
  if (l.count > 1) out_ << " x" << l.count;
  out_ << "\n";
}

void Trace::write_repeats() {
  if (repeats_ == 0) return;
  out_ << time_text(repeats_last_) << "  (" << repeats_ << (repeats_ == 1 ? " more update" : " more updates")
       << " like the one above, the last at this time)\n";
  repeats_ = 0;
}

void Trace::end_update() {
  if (update_.empty()) return;
  // Lines compare by text and count, not by time, or no two updates would match.
  if (update_ == previous_) {
    ++repeats_;
    repeats_last_ = now_;
  } else {
    write_repeats();
    for (const auto& l : update_) write(l);
    previous_ = std::move(update_);
  }
  update_.clear();
}

// The held update is closed first because it may itself add to the repeat count written next.
void Trace::finish() {
  end_update();
  write_repeats();
  previous_.clear();
  started_ = false;
  out_.flush();
}

}  // namespace bench::host
