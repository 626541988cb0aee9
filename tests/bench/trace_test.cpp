// Whole-flight traces: what a flight writes, and how two traces compare.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "bench/sim/flight.h"
#include "bench/sim/compact_trace.h"
#include "bench/sim/flight_trace.h"
#include "bench/sim/text_camera.h"
#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;

const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A short flight of the sample panel with a click, a sound and a toggle,
// traced into `file` (and into `also` in the other form, when given); its
// snapshots as texts.
void fly_traced(const TempDir& dir, const std::filesystem::path& file, const std::string& extra = "",
                bench::sim::TraceForm form = bench::sim::TraceForm::text, const std::filesystem::path& also = {},
                bool hook_taken = false) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    bench::host::Bench b;
    bench::sim::Aircraft aircraft{b};
    bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR}};
    bench::sim::TextCamera camera{cockpit};
    bench::sim::FlightTrace trace{b, cockpit, file, form};
    std::optional<bench::sim::FlightTrace> other;
    if (!also.empty())
      other.emplace(b, cockpit, also, form == bench::sim::TraceForm::text ? bench::sim::TraceForm::compact : bench::sim::TraceForm::text);
    // Another observer that takes the gauge hook for itself.
    if (hook_taken) b.on_gauge_update = [](const bench::host::Gauge&) {};
    bench::sim::Flight flight{cockpit, aircraft, camera, dir.path(), dir / "out"};
    std::ofstream(dir / "t.flight") << "run 5\nclick right 2\nrun 3\nclick panelswitch 2\nrun 2\n" << extra
                                    << "snapshot end\n";
    flight.run(dir / "t.flight");
    trace.finish();
    if (other) other->finish();
  }
  std::filesystem::current_path(here);
}

TEST(FlightTraces, RecordWhatTheModulesDidAndEveryChangedResult) {
  TempDir dir;
  fly_traced(dir, dir / "a.trace");
  const std::string t = read(dir / "a.trace");
  EXPECT_EQ(t.rfind("gauge-bench trace 2\ngauge 0 zeffosmall!", 0), 0u) << t.substr(0, 200);
  EXPECT_NE(t.find("\nu 10\n"), std::string::npos);
  EXPECT_EQ(t.find("\nu 11\n"), std::string::npos) << "ten updates flown";
  EXPECT_NE(t.find("\ns 131073 Quillfen\\\\sounds\\\\lightswitch.wav\tfrom right area 1.2 (click 2) handler\n"),
            std::string::npos)
      << "the switch's click, its backslashes escaped, with its sender";
  EXPECT_NE(t.find("\nw 1600 1\tfrom panelswitch area 1.2 (click 2) handler\n"), std::string::npos)
      << "the radio stack opened";
  // Elements from 1, as scripts number them: the radio's six are 1 to 6.
  EXPECT_NE(t.find("\nv 4 6 "), std::string::npos);
  EXPECT_EQ(t.find("\nv 4 0 "), std::string::npos);
  // After the first update an unchanged element is not written again.
  const auto u2 = t.find("\nu 2\n"), u3 = t.find("\nu 3\n");
  ASSERT_NE(u3, std::string::npos);
  EXPECT_LT(u3 - u2, t.find("\nu 1\n") == std::string::npos ? 0 : u2 - t.find("\nu 1\n"));
  // The text snapshot stands in for the picture.
  const std::string snap = read(dir / "out/01-end.txt");
  EXPECT_NE(snap.find("zeffosmall!com"), std::string::npos);
  EXPECT_NE(snap.find("string"), std::string::npos);
}

TEST(FlightTraces, TheSameFlightTwiceIsTheSameTrace) {
  TempDir one, two;
  fly_traced(one, one / "a.trace");
  fly_traced(two, two / "b.trace");
  const auto c = bench::sim::compare_traces(one / "a.trace", two / "b.trace", 0);
  EXPECT_TRUE(c.differences.empty()) << c.differences.front().what;
  EXPECT_EQ(c.updates, 10);
  EXPECT_EQ(c.largest_relative, 0);
}

TEST(FlightTraces, AnotherClickIsFoundAtItsUpdate) {
  TempDir one, two;
  fly_traced(one, one / "a.trace");
  fly_traced(two, two / "b.trace", "click right 2\nrun 1\n");
  const auto c = bench::sim::compare_traces(one / "a.trace", two / "b.trace", 1e-6);
  ASSERT_FALSE(c.differences.empty());
  EXPECT_EQ(c.differences.front().update, 11) << c.differences.front().what;
}

struct CompareCase {
  const char* name;
  const char* a;
  const char* b;
  double tolerance;
  long first_update;  // -1: no difference
  const char* says;
  friend void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }
};

constexpr const char* HEAD = "gauge-bench trace 1\ngauge 0 m!g 2\n";

class CompareTraces : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTraces, FindTheFirstUpdateThatDiffers) {
  const auto& c = GetParam();
  TempDir dir;
  std::ofstream(dir / "a") << HEAD << c.a;
  std::ofstream(dir / "b") << HEAD << c.b;
  const auto r = bench::sim::compare_traces(dir / "a", dir / "b", c.tolerance);
  if (c.first_update < 0) {
    EXPECT_TRUE(r.differences.empty()) << r.differences.front().what;
    return;
  }
  ASSERT_FALSE(r.differences.empty());
  EXPECT_EQ(r.differences.front().update, c.first_update);
  EXPECT_NE(r.differences.front().what.find(c.says), std::string::npos) << r.differences.front().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTraces,
    ::testing::Values(
        CompareCase{"equal", "u 1\nv 0 0 1.5\nt 0 1 abc\n", "u 1\nv 0 0 1.5\nt 0 1 abc\n", 0, -1, ""},
        CompareCase{"within_tolerance", "u 1\nv 0 0 1000\nu 2\nv 0 0 1000.0001\n", "u 1\nv 0 0 1000\nu 2\n", 1e-6, -1, ""},
        CompareCase{"beyond_tolerance", "u 1\nv 0 0 1000\nu 2\nv 0 0 1000.01\n", "u 1\nv 0 0 1000\nu 2\n", 1e-6, 2,
                    "m!g element 1 result: 1000.01 against 1000"},
        CompareCase{"near_zero_is_absolute", "u 1\nv 0 0 1e-12\n", "u 1\nv 0 0 0\n", 1e-9, -1, ""},
        CompareCase{"text", "u 1\nt 0 1 12.5\nu 2\nt 0 1 12.6\n", "u 1\nt 0 1 12.5\nu 2\n", 1, 2, "text: \"12.6\" against \"12.5\""},
        CompareCase{"key_event", "u 1\nk 66379 0\nu 2\n", "u 1\nu 2\n", 1, 2, "host call \"k 66379 0\" against \"(nothing)\""},
        CompareCase{"event_value", "u 1\nu 2\nk 65707 4608\nu 3\n", "u 1\nu 2\nk 65707 4609\nu 3\n", 1, 3, "k 65707 4609"},
        CompareCase{"sound", "u 1\ns 131073 a.wav\n", "u 1\ns 131073 b.wav\n", 1, 1, "s 131073 a.wav"},
        CompareCase{"drawn", "u 1\nd 0 0 0\n", "u 1\n", 1, 1, "drawn in the second only"},
        CompareCase{"one_ends_early", "u 1\nu 2\nu 3\n", "u 1\nu 2\n", 0, 3, "ends after update 2"}));

// Version 2 numbers elements from 1 and adds senders; against a version 1
// file the senders are left out and the same element is the same.
TEST(CompareTraces, ReadsBothVersionsAndComparesSendersWhereBothHaveThem) {
  TempDir dir;
  std::ofstream(dir / "v1") << HEAD << "u 1\nk 65707 0\nv 0 1 5\n";
  std::ofstream(dir / "v2") << "gauge-bench trace 2\ngauge 0 m!g 2\nu 1\nk 65707 0\tfrom g area 1.1 (click 1)\nv 0 2 5\n";
  std::ofstream(dir / "v2b") << "gauge-bench trace 2\ngauge 0 m!g 2\nu 1\nk 65707 0\tfrom script\nv 0 2 6\n";
  EXPECT_TRUE(bench::sim::compare_traces(dir / "v1", dir / "v2", 0).differences.empty());
  const auto r = bench::sim::compare_traces(dir / "v2", dir / "v2b", 0);
  ASSERT_EQ(r.differences.size(), 2u);
  EXPECT_NE(r.differences[0].what.find("from g area 1.1 (click 1)\" against \"k 65707 0\tfrom script"), std::string::npos)
      << r.differences[0].what;
  EXPECT_NE(r.differences[1].what.find("m!g element 2 result: 5 against 6"), std::string::npos) << r.differences[1].what;
  std::ofstream(dir / "v2c") << "gauge-bench trace 2\ngauge 0 m!g 2\nu 1\nv 0 0 5\n";
  EXPECT_THROW(bench::sim::compare_traces(dir / "v2c", dir / "v2", 0), std::runtime_error) << "no element 0 in version 2";
}

TEST(CompareTraces, RefusesAFileThatIsNotATrace) {
  TempDir dir;
  std::ofstream(dir / "a") << "hello\n";
  std::ofstream(dir / "b") << HEAD;
  EXPECT_THROW(bench::sim::compare_traces(dir / "a", dir / "b", 0), std::runtime_error);
  EXPECT_THROW(bench::sim::compare_traces(dir / "missing", dir / "b", 0), std::runtime_error);
  std::ofstream(dir / "c") << HEAD << "v 5 0 1\n";
  EXPECT_THROW(bench::sim::compare_traces(dir / "c", dir / "b", 0), std::runtime_error) << "a gauge the trace has not";
}

// A malformed record is named by its own line, after the two of HEAD (the
// first trace is read first).
TEST(CompareTraces, NamesTheLineOfAMalformedRecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"v 5 0 1\n", "a:3: malformed element record"},
      {"u abc\n", "a:3: malformed update line"},
      {"u 1\nv 0 0 1\nu\n", "a:5: malformed update line"},
      {"u 1\nu 99999999999999999999999\n", "a:4: malformed update line"},
      {"v\n", "a:3: unknown record"},
      {"u 1\nk\n", "a:4: malformed host call"},
      {"u 1\nm 0 0 1 2\n", "a:4: malformed element record"},
      {"u 1\nv 0 0 12x\n", "a:4: malformed number \"12x\""},
      {"u 1\nv 0 1\n", "a:4: malformed element record"},
      {"u 1\nv 0 2 1\n", "a:4: malformed element record"},
      // A line is never read whole: a sparse file of gigabytes costs nothing.
      {"u 1\n", "a:3: a line longer than 65536 bytes"},
  };
  for (const auto& [body, says] : cases) {
    TempDir dir;
    const bool long_line = std::string(says).find("longer") != std::string::npos;
    std::ofstream(dir / "a") << HEAD << (long_line ? std::string(1 << 20, '0') + "\n" : "") << body;
    std::ofstream(dir / "b") << HEAD << body;
    try {
      bench::sim::compare_traces(dir / "a", dir / "b", 0);
      ADD_FAILURE() << body << ": read as a trace";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.ends_with(says)) << what;
    }
  }
}

// Counts in the gauge lines are held to what the files hold: two traces
// whose gauge has different element counts are told apart, not read past
// an end, and a count far beyond the file costs nothing.
TEST(CompareTraces, ElementCountsAreComparedAndNotTakenOnTrust) {
  TempDir dir;
  std::ofstream(dir / "five") << "gauge-bench trace 1\ngauge 0 m!g 5\nu 1\nv 0 4 1\n";
  std::ofstream(dir / "two") << "gauge-bench trace 1\ngauge 0 m!g 2\nu 1\nv 0 1 1\n";
  for (const auto& [a, b] : {std::pair{"five", "two"}, std::pair{"two", "five"}}) {
    const auto r = bench::sim::compare_traces(dir / a, dir / b, 0);
    ASSERT_EQ(r.differences.size(), 1u);
    EXPECT_EQ(r.differences[0].update, 0);
    EXPECT_NE(r.differences[0].what.find("gauge 0 m!g has"), std::string::npos) << r.differences[0].what;
  }
  // A few bytes claiming a hundred billion elements, against itself.
  std::ofstream(dir / "huge") << "gauge-bench trace 1\ngauge 0 m!g 100000000000\nu 1\nv 0 99999999999 1\nu 2\n";
  const auto r = bench::sim::compare_traces(dir / "huge", dir / "huge", 0);
  EXPECT_TRUE(r.differences.empty());
  EXPECT_EQ(r.updates, 2);
}

// The compact form of a flight holds what its text form holds: compare finds
// them equal across forms and print_trace gives back the text, byte for byte;
// the compact one is the smaller.
TEST(CompactTraces, HoldTheTextFormExactly) {
  TempDir dir;
  fly_traced(dir, dir / "a.trace", "control qnh 30.12\nrun 3\nfail pitot_static\nrun 2\n",
             bench::sim::TraceForm::compact, dir / "a.txt");
  const auto c = bench::sim::compare_traces(dir / "a.trace", dir / "a.txt", 0);
  EXPECT_TRUE(c.differences.empty()) << c.differences.front().what;
  EXPECT_EQ(c.updates, 15);
  std::ostringstream printed;
  bench::sim::print_trace(dir / "a.trace", printed);
  EXPECT_EQ(printed.str(), read(dir / "a.txt"));
  std::ostringstream again;
  bench::sim::print_trace(dir / "a.txt", again);
  EXPECT_EQ(again.str(), read(dir / "a.txt")) << "a text trace prints as it is";
  EXPECT_LT(std::filesystem::file_size(dir / "a.trace") * 4, std::filesystem::file_size(dir / "a.txt"));
}

// The trace notes changed elements through the bench's gauge hook; with
// the hook taken by another observer it looks at every element, and writes
// the same.
TEST(CompactTraces, AreTheSameWithTheGaugeHookTaken) {
  TempDir dir;
  fly_traced(dir, dir / "a.trace", "", bench::sim::TraceForm::compact);
  fly_traced(dir, dir / "b.trace", "", bench::sim::TraceForm::compact, {}, true);
  EXPECT_EQ(read(dir / "a.trace"), read(dir / "b.trace"));
}

// Another click, in either form and across them, is the same first
// difference.
TEST(CompactTraces, GiveTheSameFirstDifferenceAsText) {
  TempDir one, two;
  fly_traced(one, one / "a.trace", "", bench::sim::TraceForm::compact, one / "a.txt");
  fly_traced(two, two / "b.trace", "click right 2\nrun 1\n", bench::sim::TraceForm::compact, two / "b.txt");
  const auto text = bench::sim::compare_traces(one / "a.txt", two / "b.txt", 0);
  ASSERT_FALSE(text.differences.empty());
  EXPECT_EQ(text.differences.front().update, 11);
  for (const auto& [a, b] : {std::pair{one / "a.trace", two / "b.trace"}, std::pair{one / "a.trace", two / "b.txt"},
                             std::pair{one / "a.txt", two / "b.trace"}}) {
    const auto c = bench::sim::compare_traces(a, b, 0);
    ASSERT_EQ(c.differences.size(), text.differences.size()) << a << " " << b;
    for (std::size_t i = 0; i < c.differences.size(); ++i) {
      EXPECT_EQ(c.differences[i].update, text.differences[i].update);
      EXPECT_EQ(c.differences[i].what, text.differences[i].what);
    }
    EXPECT_EQ(c.differing_updates, text.differing_updates);
    EXPECT_EQ(c.updates, text.updates);
  }
}

// A compact trace of two gauges made by hand: bytes after the header.
std::string compact_file(const std::string& records) {
  // "m!g" with 2 elements, "m!h" with 1.
  return std::string(bench::sim::compact::MAGIC) + std::string("\x02\x03m!g\x02\x03m!h\x01", 11) + records;
}

// Every fault in a compact file is one line naming the file and the byte
// where the record began.
TEST(CompactTraces, RefuseAFaultyFileNamingTheByte) {
  constexpr std::size_t H = sizeof bench::sim::compact::MAGIC - 1 + 11;  // where the records begin
  const std::string value_15 = std::string("\x80\x06\x3f\xf8", 4);  // v, slot 0: 1.5 (lead 0, trail 6)
  const struct {
    std::string records;
    std::size_t at;
    const char* says;
  } cases[] = {
      {"\x01" + value_15, H + 5, "the file ends before its end record: cut short"},
      {"\x01\x80\x04\x3f", H + 1, "the file ends within a record"},
      {"\x01\x05\x04", H + 1, "an unknown record (0x5)"},
      {"\x01\x83\x00\x04", H + 1, "an element record past the last element"},
      {"\x01\x80\x91\x04", H + 1, "a malformed value (0x91)"},
      {"\x01\xe0\x02\x04", H + 1, "a drawn flag other than 0 or 1"},
      {std::string("\x03\x01\x04", 3), H, "call 1 before call 0"},
      {std::string("\x03\x00\x7f\x04", 4), H, "a call of 127 bytes, where the file holds 1 more"},
      {std::string("\x03\x00\x80\x80\x08", 5), H, "a call of 131072 bytes"},
      {std::string("\x03\x00\x02k\n\x04", 6), H, "a call with a line break"},
      {std::string("\x03\x00\x01k\x01\x02\x02\x04", 8), H + 5, "2 calls repeated where the previous update had 1 more"},
      {"\x01\xc0\x05\x04", H + 1, "text 5 before text 0"},
      {"\x01\x04\x01", H + 2, "more after the end record"},
      {"\x01\x80\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", H + 1, "a malformed value (0xff)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::ofstream(dir / "a.trace", std::ios::binary) << compact_file(c.records);
    for (const bool printing : {false, true}) try {
        std::ostringstream out;
        if (printing)
          bench::sim::print_trace(dir / "a.trace", out);
        else
          bench::sim::compare_traces(dir / "a.trace", dir / "a.trace", 0);
        ADD_FAILURE() << c.says << ": read as a trace";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), (dir / "a.trace").string() + ": at byte " + std::to_string(c.at) + ": " + c.says);
      }
  }
}

// A flight's compact trace cut short anywhere is refused, in one line
// naming the file, never read past its end; so is one with any byte
// changed, or else it reads as some other trace.
TEST(CompactTraces, CutOrChangedAnywhereIsRefusedOrReadSoundly) {
  TempDir dir;
  fly_traced(dir, dir / "whole.trace", "", bench::sim::TraceForm::compact);
  const std::string whole = read(dir / "whole.trace");
  ASSERT_GT(whole.size(), 200u);
  const std::string file = (dir / "cut.trace").string();
  for (std::size_t size = 0; size < whole.size(); size += 1 + size / 50) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
    try {
      bench::sim::compare_traces(file, dir / "whole.trace", 0);
      ADD_FAILURE() << "cut at " << size << ": read as a trace";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  for (std::size_t at = sizeof bench::sim::compact::MAGIC - 1; at < whole.size(); at += 1 + at / 40) {
    std::string changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0x5a);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
    try {
      std::ostringstream out;
      bench::sim::print_trace(file, out);
      bench::sim::compare_traces(file, dir / "whole.trace", 0);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file + ": at byte ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
