// `fly` and `panel` as run from a folder of the user's own: nothing is
// written there unasked, the simulator folder is a fresh one holding the
// aircraft's sounds, and --trace writes what the modules did.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/cli/program.h"

namespace {

using cli_testing::read_file;
using cli_testing::run_bench;
using cli_testing::Scratch;

// The path is joined from adjacent literals, so SOURCE_DIR must be a string literal. It must also
// be absolute, because the bench is run from a scratch folder.
const std::string PANEL = SOURCE_DIR "/aircraft/zeffo/panel/panel.cfg";

// A value printed as "<label> <value>" on a line of its own.
std::string after(const std::string& text, const std::string& label) {
  // The label counts only at the start of a line: either at the very start of the text or right
  // after a newline. A label in the middle of a line is passed over.
  const auto at = text.rfind(label, 0) == 0 ? 0 : text.find("\n" + label);
  if (at == std::string::npos) return "";
  // A match after a newline sits on that newline, so one more character is skipped. For "frames: "
  // at the start of the text the value begins at 0 + 0 + 8; in "x\nframes: o" the newline is at 1
  // and the value begins at 1 + 1 + 8 = 10. The start is tested again because a newline found at
  // position 0 also gives `at` 0.
  const auto start = at + (at == 0 && text.rfind(label, 0) == 0 ? 0 : 1) + label.size();
  // On a last line without a newline, find gives npos and substr stops at the end of the text. A
  // missing label and an empty value both come back as "".
  return text.substr(start, text.find('\n', start) - start);
}

// The temporary folder a flight without --sim made, removed.
void remove_flight_folder(const std::string& out) {
  // The line reads "flying <script> in <simulator folder>". The last " in " is taken, so a script
  // path that itself contains " in " does not cut the folder short.
  const std::string line = after(out, "flying ");
  const auto in = line.rfind(" in ");
  if (in == std::string::npos) return;
  // The simulator folder lies inside the flight's own temporary folder, beside the frames, so its
  // parent is what has to go.
  const std::filesystem::path folder = std::filesystem::path(line.substr(in + 4)).parent_path();
  // Guards the recursive removal: the folder must sit directly in the system's temporary folder
  // and carry the bench's prefix. A folder chosen with --sim does not match and is left alone.
  if (folder.parent_path() != std::filesystem::temp_directory_path() ||
      folder.filename().string().rfind("gauge-bench-fly-", 0) != 0)
    return;
  // With an error code, remove_all does not throw for a file it cannot delete, so failed tidying
  // does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST(Fly, WithoutSimOrOutRunsInAFreshFolderWithTheAircraftsSounds) {
  // The script lives in a folder apart from the working one, so that the working folder can be
  // required to stay empty.
  Scratch inputs, cwd;
  // The script opens with a blank line, and its comment must still become the contact sheet's
  // title, as expected further down.
  std::ofstream(inputs / "lights.flight") << "\n# Lights out, lights on\nclick left 1\nrun 3\nclick left 1\nrun 3\n"
                                             "expect sound lightswitch\nsnapshot one\n";
  const auto r = run_bench({"fly", PANEL, (inputs / "lights.flight").string()}, cwd.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
  // The switch's sound was found in the fresh simulator folder.
  EXPECT_NE(r.out.find("sound Quillfen\\sounds\\lightswitch.wav\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no such file"), std::string::npos) << r.out;
  const std::string sim = after(r.out, "flying " + (inputs / "lights.flight").string() + " in ");
  ASSERT_FALSE(sim.empty()) << r.out;
  // Two levels up from the simulator folder is the system's temporary folder: <temp>/<flight
  // folder>/<simulator folder>. remove_flight_folder relies on the same layout.
  EXPECT_EQ(std::filesystem::path(sim).parent_path().parent_path(), std::filesystem::temp_directory_path());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(sim) / "Quillfen/sounds/lightswitch.wav"));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(sim) / "Quillfen/sounds/outofoil.wav"));
  const std::string frames = after(r.out, "frames: ");
  EXPECT_NE(after(r.out, "contact sheet: ").find(", titled \"Lights out, lights on\""), std::string::npos) << r.out;
  // Without --out the pictures go into "frames" beside the simulator folder. The file name is the
  // snapshot's place in the flight and its name, here 01 and "one".
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(sim).parent_path() / "frames/01-one.png"));
  remove_flight_folder(r.out);
}

// The README's first flight, as it stands there.
TEST(Fly, TheReadmesFirstFlightHoldsEveryExpectation) {
  Scratch cwd;
  std::ofstream(cwd / "first.flight") << "# First flight: the airspeed indicator at rest and at 95 knots\n"
                                         "click asi 1\n"
                                         "expect window 300 shown\n"
                                         "snapshot rest \"Parked: window 300 opened by a click\" window 300\n"
                                         "pin airspeed 95\n"
                                         "run 2s\n"
                                         "expect asi.2 > 90\n"
                                         "snapshot cruise \"95 knots\" window 300\n"
                                         "click asi 1\n"
                                         "expect window 300 hidden\n";
  // The script and --out are relative names, which resolve against the working folder handed to
  // run_bench.
  const auto r = run_bench({"fly", PANEL, "first.flight", "--out", "first"}, cwd.path());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / "first/contact-sheet.png"));
  // Snapshots are numbered through the flight: "rest" is 01, so "cruise" is 02.
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / "first/02-cruise.png"));
  // --out moves only the pictures. Without --sim the flight still made a temporary simulator
  // folder, which has to be removed.
  remove_flight_folder(r.out);
}

TEST(Fly, TitledByTheOptionElseTheFileName) {
  Scratch inputs, cwd;
  // No comment line here, so the title falls back to the file name, without its folder.
  std::ofstream(inputs / "plain.flight") << "run 2\nsnapshot one\n";
  const auto named = run_bench({"fly", PANEL, (inputs / "plain.flight").string(), "--out", "pictures", "--sim", "sim"},
                               cwd.path());
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_NE(named.out.find(", titled \"plain.flight\""), std::string::npos) << named.out;
  // The second flight reuses the first one's folders and differs only in --title, so the change of
  // title comes from the option.
  const auto titled = run_bench({"fly", PANEL, (inputs / "plain.flight").string(), "--out", "pictures", "--sim", "sim",
                                 "--title", "My flight"},
                                cwd.path());
  EXPECT_NE(titled.out.find(", titled \"My flight\""), std::string::npos) << titled.out;
  // Asked for, the folders are where the user said.
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / "pictures/contact-sheet.png"));
  EXPECT_TRUE(std::filesystem::is_directory(cwd / "sim"));
}

// A script is read whole: every faulty line is told, and nothing flies or
// is written.
TEST(Fly, AScriptWithThreeErrorsTellsAllThreeBeforeFlying) {
  Scratch inputs, cwd;
  std::ofstream(inputs / "three.flight") << "# three mistakes\nrun 3x\nclick asi 9\nsnapshot one\nset nosuchthing 1\n";
  const auto r = run_bench({"fly", PANEL, (inputs / "three.flight").string(), "--out", "o", "--sim", "s"}, cwd.path());
  // 2 means the script was refused before flying; a flight whose expectation fails gives 1, as the
  // next test shows.
  EXPECT_EQ(r.exit_code, 2);
  const auto lines = r.err_lines();
  // Fatal, because the three lines are indexed below.
  ASSERT_EQ(lines.size(), 3u) << r.err;
  const std::string script = (inputs / "three.flight").string();
  EXPECT_EQ(lines[0].rfind("gauge-bench fly: " + script + ":2: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("gauge-bench fly: " + script + ":3: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("gauge-bench fly: " + script + ":5: ", 0), 0u) << lines[2];
  EXPECT_TRUE(r.out.empty()) << r.out;
  // --out and --sim were both given, so an empty folder shows that neither was created for a
  // refused script.
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST(Fly, AFailedExpectationExitsWithOne) {
  Scratch inputs, cwd;
  std::ofstream(inputs / "fails.flight") << "run 2\nexpect rpm > 100\n";
  const auto r = run_bench({"fly", PANEL, (inputs / "fails.flight").string(), "--out", "o", "--sim", "s"}, cwd.path());
  EXPECT_EQ(r.exit_code, 1);
  // The message gives the script line, the value read and the condition that was not met.
  EXPECT_NE(r.err.find("fails.flight:2: rpm is 0, expected > 100"), std::string::npos) << r.err;
}

TEST(Fly, TraceHoldsEveryEventWithItsNameAndFoldsRepeats) {
  Scratch inputs, cwd;
  // The key held at START: one starter event an update, folded into a count.
  std::ofstream(inputs / "start.flight") << "run 2\nclick ignition 2\nrun 1\nclick ignition 2\nrun 1\nclick ignition 2\n"
                                            "run 1\nhold ignition 2 1s\nrun 1\nclick oil 1\nrun 2\n";
  const auto r = run_bench({"fly", PANEL, (inputs / "start.flight").string(), "--out", "o", "--sim", "s", "--trace",
                            "trace.txt"},
                           cwd.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string trace = read_file(cwd / "trace.txt");
  // Each with its sender, the area in the one naming of areas.
  const std::string key = " from ignition area 1.2 (click 2) handler\n";
  // The expected texts begin with the two spaces that follow the time, so they hold whenever in
  // the flight the event came.
  EXPECT_NE(trace.find("  event 65929 magneto_right" + key), std::string::npos) << trace;
  EXPECT_NE(trace.find("  event 66126 magnetos_both" + key), std::string::npos) << trace;
  EXPECT_NE(trace.find("  sound Quillfen\\sounds\\lightswitch.wav flags 0x20001" + key), std::string::npos);
  EXPECT_NE(trace.find("  window 1000 shown from oil area 1.1 (click 1) handler\n"), std::string::npos);
  // The gauges' updates of one window, folded: the left panel's light
  // events come between them.
  EXPECT_NE(trace.find("  element_list_update alt x12\n"), std::string::npos);
  EXPECT_NE(trace.find("  window "), std::string::npos);
  EXPECT_NE(trace.find("more updates like the one above"), std::string::npos);
  // Every line starts with the simulated time.
  std::istringstream lines(trace);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    // Checks the shape "0:00:00.00  ": colons at 1 and 4, the point at 7, the two spaces at 10 and
    // 11, and some text after them. It takes the hour to be one digit, which is enough for flights
    // this short.
    EXPECT_TRUE(line.size() > 12 && line[1] == ':' && line[4] == ':' && line[7] == '.' && line.substr(10, 2) == "  ")
        << line;
  }
  // An empty trace would pass the loop without a single check, so a least number of lines is
  // required.
  EXPECT_GT(n, 5);
}

TEST(Panel, TraceAndAreasAndTheConfigurationsWarnings) {
  Scratch inputs, cwd;
  // The findings below cite this file's lines: Window03 is on 3, the gauges on 8 and 9. The first
  // gauge ends at 300 + 200 = 500, past the width of 400, so it is partly cut off. The second
  // starts at 500, so none of it is inside.
  std::ofstream(inputs / "small.cfg") << "[Window Titles]\nWindow00=Main\nWindow03=Gone\n\n[Window00]\nvisible=1\nsize_mm=400,300\n"
                                         "gauge00=zeffosmall!asi, 300,20,200,200\ngauge01=zeffosmall!vsi, 500,20\n";
  const auto r = run_bench({"panel", (inputs / "small.cfg").string(), "--trace", "t.txt", "--areas", "--updates", "3",
                            "--out", "pictures/"},  // with a trailing slash, as docs/drawing.md writes it
                           cwd.path());
  // The panel is drawn and the exit code is 0 even though one of the findings is an error.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string cfg = (inputs / "small.cfg").string();
  // Every finding as check words it.
  EXPECT_EQ(r.err,
            cfg + ":3: warning: [Window Titles] names Window03, but the file has no [Window03] section "
                  "[title-no-section]\n" +
                cfg + ":8: warning: zeffosmall!asi at (300, 20), 200×200, reaches outside its 400×300 window "
                      "[Window00] (to (500, 220)): the part outside is cut off [gauge-outside]\n" +
                cfg + ":9: error: zeffosmall!vsi at (500, 20), 512×512, lies wholly outside its 400×300 window "
                      "[Window00]: it is never seen [gauge-outside]\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / "pictures/Window00.png"));
  EXPECT_NE(read_file(cwd / "t.txt").find("0:00:00.00  element_list_update alt x2\n"), std::string::npos)
      << read_file(cwd / "t.txt");
}

// One element, one number, wherever it appears: inspect's listing, a
// --no-draw snapshot, a --trace-all file, compare's differences and expect.
TEST(Numbering, OneElementHasOneNumberEverywhere) {
  Scratch inputs, cwd;
  std::ofstream(inputs / "a.flight") << "run 3\nsnapshot here\n";
  const auto flown = run_bench({"fly", PANEL, (inputs / "a.flight").string(), "--no-draw", "--out", "o", "--sim", "s",
                                "--trace-all", "a.trace"},
                               cwd.path());
  ASSERT_EQ(flown.exit_code, 0) << flown.err;
  // The altimeter's third element is its first needle.
  const auto inspect = run_bench({"inspect", "zeffosmall", "alt"}, cwd.path()).out;
  // The number and the kind are matched together, so a needle listed under another number does not
  // satisfy this.
  EXPECT_NE(inspect.find("\n    3   needle "), std::string::npos) << inspect;
  const std::string snapshot = read_file(cwd / "o/01-here.txt");
  const auto at = snapshot.find("\n    alt.3 ");
  ASSERT_NE(at, std::string::npos) << snapshot;
  // The search is held to the first 60 characters from the element's row, so that a needle further
  // down the snapshot is not taken for this one.
  EXPECT_NE(snapshot.substr(at, 60).find(" needle "), std::string::npos) << snapshot.substr(at, 60);

  // In the trace, as print-trace reads it: the gauge's own index, the
  // element's number.
  const auto printed = run_bench({"print-trace", "a.trace"}, cwd.path());
  ASSERT_EQ(printed.exit_code, 0) << printed.err;
  std::string trace = printed.out;
  // print-trace turns the compact file into text; the searches below depend on this text form, so
  // its first line is checked before them.
  ASSERT_EQ(trace.rfind("gauge-bench trace 2\n", 0), 0u) << trace.substr(0, 100);
  const auto gauge_line = trace.find(" zeffosmall!alt ");
  ASSERT_NE(gauge_line, std::string::npos);
  // Cuts out what stands between "gauge " and the gauge's name. With "gauge " at 100 and the
  // name's space at 107, the cut starts at 106 and is 107 - 100 - 6 = 1 character long.
  const std::string g = trace.substr(trace.rfind("gauge ", gauge_line) + 6, gauge_line - trace.rfind("gauge ", gauge_line) - 6);
  const std::string record = "\nv " + g + " 3 ";
  // The last record of the element is wanted: the snapshot was taken at the end of the flight, and
  // earlier records may hold older values.
  const auto v = trace.rfind(record);
  ASSERT_NE(v, std::string::npos) << record;
  const auto value_end = trace.find('\n', v + record.size());
  const std::string value = trace.substr(v + record.size(), value_end - v - record.size());
  // The space after the value makes it match whole, so a result of 12 is not found in 123.
  EXPECT_NE(snapshot.substr(at, 80).find("result " + value + " "), std::string::npos) << value << "\n" << snapshot.substr(at, 80);

  // compare names the same element when its result differs, the compact
  // trace against the text of another.
  trace.replace(v + record.size(), value.size(), "12345");
  std::ofstream(cwd / "b.trace") << trace;
  const auto compared = run_bench({"compare", "a.trace", "b.trace"}, cwd.path());
  EXPECT_EQ(compared.exit_code, 1);
  EXPECT_NE(compared.out.find("zeffosmall!alt element 3 result: " + value + " against 12345"),
            std::string::npos)
      << compared.out;

  // And expect reads that very element by that number.
  std::ofstream(inputs / "b.flight") << "run 3\nexpect alt.3 == " + value + "\n";
  const auto expected = run_bench({"fly", PANEL, (inputs / "b.flight").string(), "--no-draw", "--out", "o2", "--sim", "s2"},
                                  cwd.path());
  EXPECT_EQ(expected.exit_code, 0) << expected.err;
}

// Every kind of sender, in --trace and --trace-all alike.
TEST(Senders, EveryEventNamesWhatSentIt) {
  Scratch inputs, cwd;
  // One sender of each kind: the script's own event, the handler behind a click, and a gauge's
  // update, which needs no action from the script.
  std::ofstream(inputs / "a.flight") << "run 2\nevent starter\nclick asi 1\nrun 1\n";
  const auto r = run_bench({"fly", PANEL, (inputs / "a.flight").string(), "--no-draw", "--out", "o", "--sim", "s",
                            "--trace", "t.txt", "--trace-all", "whole.txt"},
                           cwd.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string trace = read_file(cwd / "t.txt"), whole = read_file(cwd / "whole.txt");
  // Each pair is one event in the two formats. The readable trace has the name and "from" in a
  // row; the whole trace has the bare numbers, then a tab before the same sender.
  for (const auto& [line, record] : std::vector<std::pair<std::string, std::string>>{
           {"  event 65931 starter from script\n", "\nk 65931 0\tfrom script\n"},
           {"  window 300 shown from asi area 1.1 (click 1) handler\n", "\nw 300 1\tfrom asi area 1.1 (click 1) handler\n"},
           {"  event 66056 nav_lights_on from left update\n", "\nk 66056 0\tfrom left update\n"},
       }) {
    EXPECT_NE(trace.find(line), std::string::npos) << line << trace;
    EXPECT_NE(whole.find(record), std::string::npos) << record;
  }
}

}  // namespace
