// The trace writer: one line an entry with its time, a run of the same
// entry folded into a count, a run of like updates folded into one line.
#include <gtest/gtest.h>

#include <sstream>

#include "bench/host/trace.h"

namespace {

using bench::host::LogEntry;

// Feeds hand-made log entries to a Trace writing into a string stream and compares the whole text,
// so folding, time format and optional fields are all held at once. The helpers build key events
// and element-list updates. A Trace may still hold back a folded line, so the text is compared
// only after the Trace is destroyed or finish() has run.
LogEntry event(uint32_t id) { return {.kind = LogEntry::Kind::key_event, .id = id}; }
LogEntry update(const char* gauge) { return {.kind = LogEntry::Kind::element_list, .text = "update", .gauge = gauge}; }

std::string name(uint32_t id) { return id == 65931 ? "starter" : ""; }

TEST(Trace, FoldsTheSameEntryInARowAndLikeUpdates) {
  std::ostringstream out;
  {
    bench::host::Trace t(out, name);
    // Update 0 prints its event and "alt x3"; updates 1 to 3 repeat both and fold into "3 more",
    // stamped with the last time, 3 / 18 = 0.17 s.
    for (int u = 0; u < 4; ++u) {
      const double at = u / 18.0;
      t.record(event(65931), at);
      for (int g = 0; g < 3; ++g) t.record(update("alt"), at);
    }
    t.record(event(65930), 4 / 18.0);
    t.record({.kind = LogEntry::Kind::window_toggle, .id = 500, .shown = true}, 4 / 18.0);
    t.record({.kind = LogEntry::Kind::sound, .value = 0x20001, .text = "a.wav"}, 5 / 18.0);
  }
  EXPECT_EQ(out.str(),
            "0:00:00.00  event 65931 starter\n"
            "0:00:00.00  element_list_update alt x3\n"
            "0:00:00.17  (3 more updates like the one above, the last at this time)\n"
            "0:00:00.22  event 65930\n"
            "0:00:00.22  window 500 shown\n"
            "0:00:00.28  sound a.wav flags 0x20001\n");
}

TEST(Trace, KeepsNothingWhileOffAndTellsValuesAndAreas) {
  std::ostringstream out;
  bench::host::Trace t(out);
  t.on = false;
  t.record(event(1), 0);
  t.on = true;
  // 0x2170 prints in decimal as 8560, and 3725.5 s as 1 h 2 min 5.5 s. No name function was given,
  // so the id stands alone.
  t.record({.kind = LogEntry::Kind::key_event, .id = 65707, .value = 0x2170, .from_area = false}, 3725.5);
  t.record({.kind = LogEntry::Kind::key_event, .id = 65571, .from_area = true, .sender = "oil area 3.2 (click 5)"},
           3725.5);
  t.record({.kind = LogEntry::Kind::element_list, .id = 7, .text = "install", .gauge = "asi"}, 3725.5);
  t.finish();
  EXPECT_EQ(out.str(),
            "1:02:05.50  event 65707 value 8560\n"
            "1:02:05.50  event 65571 from oil area 3.2 (click 5)\n"
            "1:02:05.50  element_list_install asi 7\n");
}

}  // namespace
