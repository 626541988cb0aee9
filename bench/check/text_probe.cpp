/*
 * Measures what a module's strings write, in up to two runs. The first gives them a roomy buffer,
 * so that a text too long for a host shows at its full length and is reported. The second, made
 * just for gauges whose longest text seen would still end within the guard bytes, gives them the
 * smallest buffer to see whether they cut the text short. Both go through drive(), which returns
 * copies of the texts and of the inputs that led to them, so the findings can be written once its
 * bench is gone.
 */
#include "bench/check/text_probe.h"

#include <algorithm>
#include <map>
#include <set>

#include "bench/check/scratch_folder.h"
#include "bench/host/bench.h"
#include "bench/host/numbers.h"
#include "bench/host/text.h"

namespace bench::check {

namespace {

// Beyond the bench's buffer its guard bytes follow: a module that writes
// more than this past the small buffer would write into the bench itself.
constexpr uint32_t LARGE_BUFFER = 1024;
constexpr std::size_t GUARD_ROOM = 16;

struct Longest {
  std::size_t length = 0;
  std::string text, how;
};

struct Run {
  std::map<std::string, std::map<std::size_t, Longest>> longest;  // gauge -> chain index -> its longest text
  std::map<std::string, std::string> overrun;                     // gauge -> how its buffer was overrun
};

// Drives every string of the sound gauges with buffers of `capacity` bytes.
Run drive(const std::filesystem::path& file, const std::vector<GaugeRecords>& gauges, uint32_t capacity,
          const std::set<std::string>& only) {
  Run run;
  // Each run has a bench of its own: variables set in the first run do not carry over to the
  // second.
  host::Bench bench;
  host::Module& module = bench.load(file, host::RecordChecks::headers);
  for (const GaugeRecords& records : gauges) {
    if (!records.placeable() || !only.contains(records.name)) continue;
    host::Gauge& g = bench.place(module, records.name);
    g.set_text_capacity(capacity);
    std::vector<std::size_t> strings;
    for (std::size_t i = 0; i < g.elements().size(); ++i)
      if (g.elements()[i].kind == ELEMENT_STRING) strings.push_back(i);
    const auto observe = [&](const std::string& how) {
      for (std::size_t i : strings) {
        const std::string& text = g.elements()[i].text;
        // i counts from 0, the key from 1, as element_location() is given it later. An empty how
        // marks an entry not yet observed, so a first text of length 0 is stored too; on a tie the
        // earlier input stays.
        Longest& l = run.longest[records.name][i + 1];
        if (text.size() > l.length || l.how.empty()) l = {text.size(), text, how};
      }
      // Guard bytes once overwritten can stay so, hence the first input that broke them is the one
      // kept.
      if (!g.text_guards_intact() && !run.overrun.contains(records.name)) run.overrun[records.name] = how;
    };
    g.update();
    observe("at the first update");
    for (const double v : PROBE_VALUES) {
      std::string how;
      // The variables of all the gauge's strings get the same v, so mixtures of values are not
      // tried.
      for (std::size_t i : strings) {
        auto* s = reinterpret_cast<STRING*>(g.elements()[i].record);
        for (const MODULE_VAR& source : s->source)
          if (source.id != 0) {
            bench.set(source.id, v);
            // The space after the number keeps variable 1 from passing as listed once variable 12
            // is.
            if (how.find(host::strprintf("variable %u ", source.id)) == std::string::npos)
              how += host::strprintf("%shost variable %u at ", how.empty() ? "with " : " and ", source.id) + host::number_text(v);
          }
      }
      if (how.empty()) break;  // no string reads a variable
      g.update();
      observe(how);
    }
    // Back to 0 before the clicks, and for the next gauge, which shares this bench.
    for (std::size_t i : strings)
      for (const MODULE_VAR& source : reinterpret_cast<STRING*>(g.elements()[i].record)->source)
        if (source.id != 0) bench.set(source.id, 0);
    for (std::size_t a = 0; a < g.areas().size(); ++a) {
      const std::string name = records.node(g.areas()[a].record) ? records.node(g.areas()[a].record)->name : "?";
      g.click_area(a);
      g.update();
      observe("after a click on area " + name);
      // A repeating area is pressed 1 + 40 = 41 times in all, any other once.
      if ((g.areas()[a].flags & MOUSE_REPEAT) == 0) continue;
      for (int k = 0; k < PROBE_HOLD_REPEATS; ++k) {
        g.click_area(a);
        g.update();
        observe(host::strprintf("after %d repeats of area %s", k + 1, name.c_str()));
      }
    }
    bench.remove(g);
  }
  return run;
}

}  // namespace

void probe_texts(const std::filesystem::path& module_file, const std::vector<GaugeRecords>& gauges, host::Findings& out) {
  std::set<std::string> with_strings;
  for (const GaugeRecords& g : gauges)
    if (g.placeable() && g.strings > 0) with_strings.insert(g.name);
  if (with_strings.empty()) return;

  ScratchFolder scratch;
  const auto location = [&](const std::string& gauge) {
    for (const GaugeRecords& g : gauges)
      if (g.name == gauge) return g;
    return GaugeRecords{};
  };
  const Run large = drive(module_file, gauges, LARGE_BUFFER, with_strings);
  std::set<std::string> too_long;
  for (const auto& [gauge, strings] : large.longest) {
    const GaugeRecords g = location(gauge);
    std::size_t longest = 0;
    for (const auto& [index, l] : strings) {
      longest = std::max(longest, l.length);
      // 7 characters and the zero fill the 8 bytes and pass; 8 characters need 9 and are reported.
      if (l.length + 1 <= HOST_TEXT_BUFFER) continue;
      out.error_in(g.element_location(index), "text-buffer",
                   host::strprintf("string: its text can be %zu characters (\"%s\" %s), more than the %u a host's %u-byte "
                             "text buffer holds with its terminating zero",
                             l.length, l.text.c_str(), l.how.c_str(), HOST_TEXT_BUFFER - 1, HOST_TEXT_BUFFER));
    }
    // True for a longest text of 8 to 23 characters: 23 and the zero are 24 bytes, the buffer's 8
    // and the 16 of GUARD_ROOM. From 24 on the gauge is left out of the small run.
    if (longest + 1 > HOST_TEXT_BUFFER && longest < HOST_TEXT_BUFFER + GUARD_ROOM) too_long.insert(gauge);
  }
  for (const auto& [gauge, how] : large.overrun)
    out.error_in(location(gauge).location, "text-buffer",
                 host::strprintf("a string wrote past the end of a %u-byte text buffer (%s): it must stop at the buffer's "
                           "text_capacity",
                           LARGE_BUFFER, how.c_str()));
  if (too_long.empty()) return;
  // The same with the smallest buffer: a string whose text does not fit
  // must cut it short, not write on past the buffer.
  const Run small = drive(module_file, gauges, HOST_TEXT_BUFFER, too_long);
  for (const auto& [gauge, how] : small.overrun)
    out.error_in(location(gauge).location, "text-buffer",
                 host::strprintf("a string wrote past the end of an %u-byte text buffer (%s): it must stop at the buffer's "
                           "text_capacity",
                           HOST_TEXT_BUFFER, how.c_str()));
}

}  // namespace bench::check
