// Panel configurations: one small configuration for each thing the checker
// finds in one, each giving its finding at the line that holds it; the
// sample aircraft checked clean; the command as a user runs it.
#include "bench/check/panel_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

#include "tests/check/check_support.h"

namespace {

using namespace check_support;
using bench::check::Findings;

const fs::path SAMPLE = fs::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg";

// A main panel with the selector, whose buttons toggle 1500, 1600, 2200,
// 1700 and 1800, and every one of those windows; `extra` follows it.
std::string panel(const std::string& main_extra = "", const std::string& extra = "",
                  const std::vector<int>& windows = {1500, 1600, 1700, 1800, 2200}) {
  std::string s =
      "[Window Titles]\n"                                  // 1
      "Window00=Main\n"                                    // 2
      "\n"                                                 // 3
      "[Window00]\n"                                       // 4
      "ident=MAIN_PANEL\n"                                 // 5
      "visible=1\n"                                        // 6
      "size_mm=600,400\n"                                  // 7
      "gauge00=zeffosmall!panelswitch, 10,10,202,184\n" +  // 8
      main_extra;
  int n = 1;
  for (int id : windows) {
    s += "\n[Window" + std::to_string(n) + "]\nident=" + std::to_string(id) + "\nsize_mm=300,200\n";
    s += "gauge00=zeffosmall!panelswitch, 0,0\n";
    ++n;
  }
  return s + extra;
}

// One configuration and everything the checker must say about the file itself, sorted by line. An
// empty list means silence, which is how the silenced_ cases show that an ignore comment works.
struct Case {
  const char* name;
  std::string config;
  std::vector<std::string> findings;  // "LINE: error|warning: start of text"
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// How the numbers arise: in overlap, the selector covers x 10 to 212 and y 10 to 194, and the
// primer, 118 wide, starts at (200, 100), so they share 212 - 200 = 12 by 194 - 100 = 94 pixels.
// In outside_window, 500 + 236 = 736 and 300 + 256 = 556 pass 600×400. In stretched, a height of
// 200 for 256 pixels at full width makes the picture 256 / 200 = 1.28 times as wide as its
// proportions.
const Case CASES[] = {
    {"clean", panel(), {}},
    {"undefined_window",
     panel("", "", {1500, 1700, 1800, 2200}),
     {"8: error: zeffosmall!panelswitch toggles window 1600 when area 1.2 (click 2) is clicked, but no section has "
      "ident=1600: in the simulator the click does nothing; also toggled by zeffosmall!panelswitch (line 13) area 1.2, "
      "zeffosmall!panelswitch (line 18) area 1.2 and 2 more"}},
    {"never_opened",
     panel("", "\n[Window9]\nident=4000\nsize_mm=100,100\n"),
     {"35: warning: [Window9] starts hidden, no gauge toggles its window 4000, and it has no title in [Window Titles] "
      "for the simulator's menu: it can never be opened"}},
    {"named_never_opened",
     panel("", "\n[Window9]\nident=SPARE\nsize_mm=100,100\n"),
     {"35: warning: [Window9] starts hidden, its ident SPARE is no number a gauge could toggle",
      "36: warning: ident SPARE is no window name of the format (such as MAIN_PANEL or GPS_PANEL) and no number: no "
      "gauge can toggle it [ident-unknown]"}},
    {"outside_window",
     panel("gauge01=zeffosmall!primer, 500,300\n"),
     {"9: warning: zeffosmall!primer at (500, 300), 236×256, reaches outside its 600×400 window [Window00] (to (736, "
      "556))"}},
    {"wholly_outside",
     panel("gauge01=zeffosmall!primer, 700,300\n"),
     {"9: error: zeffosmall!primer at (700, 300), 236×256, lies wholly outside its 600×400 window [Window00]"}},
    {"overlap",
     panel("gauge01=zeffosmall!primer, 200,100,118\n"),
     {"9: warning: zeffosmall!primer overlaps zeffosmall!panelswitch (line 8) in 12×94 pixels from (200, 100)"}},
    // One warning a gauge, however many it lies on: a pile of gauges in one
    // spot does not give one a pair.
    {"overlap_pile",
     panel("gauge01=zeffosmall!primer, 200,100,118\ngauge02=zeffosmall!primer, 200,100,118\n"
           "gauge03=zeffosmall!primer, 200,100,118\n"),
     {"9: warning: zeffosmall!primer overlaps zeffosmall!panelswitch (line 8) in 12×94 pixels from (200, 100): it",
      "10: warning: zeffosmall!primer overlaps zeffosmall!panelswitch (line 8) in 12×94 pixels from (200, 100) and 1 "
      "more gauge placed before it",
      "11: warning: zeffosmall!primer overlaps zeffosmall!panelswitch (line 8) in 12×94 pixels from (200, 100) and 2 "
      "more gauges placed before it"}},
    {"stretched",
     panel("gauge01=zeffosmall!primer, 300,10,236,200\n"),
     {"9: warning: zeffosmall!primer is placed at 236×200, but its pixels are 236×256: drawn 28% wider than it is (a "
      "height of 256 keeps its proportions)"}},
    {"duplicate_key",
     panel("visible=0\n"),
     {"9: warning: \"visible\" again in [Window00] (first at line 6): the simulator reads the first, so this one is "
      "left out [key-repeated]"}},
    {"duplicate_section",
     panel("", "\n[Window00]\nbackground_color=1,2,3\n"),
     {"35: warning: section [Window00] again (first at line 4): the simulator reads the first, so everything in this "
      "one is left out [section-repeated]"}},
    {"unknown_key", panel("colour=red\n"), {"9: warning: unknown key \"colour\" in [Window00]; ignored [unknown-key]"}},
    {"title_without_section",
     "[Window Titles]\nWindow00=Main\nWindow05=Gone\n[Window00]\nsize_mm=10,10\n",
     {"3: warning: [Window Titles] names Window05, but the file has no [Window05] section"}},
    {"off_screen",
     panel("window_pos=1.2,0\n"),
     {"9: warning: [Window00]'s window_pos 1.2,0 puts its corner off the screen"}},
    {"cockpit_without_texture",
     panel("", "\n[Vcockpit01]\nsize_mm=256,512\ngauge00=zeffoVC!fuelleft, 20,51\n"),
     {"35: error: [Vcockpit01] has no texture=$name"}},
    {"cockpit_texture_name",
     panel("", "\n[Vcockpit01]\nsize_mm=256,512\ntexture=fuel\n"),
     {"37: warning: the virtual-cockpit texture \"fuel\" does not start with $"}},
    {"cockpit_size",
     panel("", "\n[Vcockpit01]\nsize_mm=256,500\ntexture=$fuel\n"),
     {"36: warning: [Vcockpit01] is 256×500: a virtual-cockpit texture's sides are powers of two"}},
    // A texture of no size says so once, at its line.
    {"cockpit_without_size",
     panel("", "\n[Vcockpit01]\ntexture=$fuel\n"),
     {"35: error: [Vcockpit01] has no size_mm and no background bitmap to take it from [no-size]"}},
    {"cockpit_of_no_size",
     panel("", "\n[Vcockpit01]\nsize_mm=0,0\ntexture=$fuel\n"),
     {"36: warning: size_mm 0,0: the window is never drawn"}},
    // The configuration itself, beside it, is a file but no bitmap.
    {"background_unreadable",
     panel("file=panel.cfg\n"),
     {"9: warning: file \"panel.cfg\" is no BMP file the bench can read: the window is drawn in its background "
      "colour [background-unreadable]"}},
    {"cockpit_window_keys",
     panel("", "\n[Vcockpit01]\nsize_mm=256,512\ntexture=$fuel\nvisible=1\n"),
     {"38: warning: visible means nothing in a virtual-cockpit section"}},
    {"missing_module", panel("gauge01=nosuch!asi, 300,10\n"), {"9: warning: no module file for \"nosuch\""}},
    {"bare_text", panel("Instrument Lighting\n"),
     {"9: warning: \"Instrument Lighting\" is neither a section, a key=value nor a comment; ignored [bare-text]"}},
    {"silenced_on_the_line", panel("colour=red // gauge-bench: ignore unknown-key\n"), {}},
    {"silenced_on_the_line_before", panel("// gauge-bench: ignore gauge-outside, gauge-overlap\n"
                                          "gauge01=zeffosmall!primer, 500,300\n"), {}},
    {"silenced_elsewhere_only", panel("// gauge-bench: ignore unknown-key\n\ncolour=red\n"),
     {"11: warning: unknown key \"colour\" in [Window00]; ignored [unknown-key]"}},
    {"service_window_in_menu",
     "[Window Titles]\nWindow00=Main\nWindow01=Oil\n[Window00]\nsize_mm=600,400\nvisible=1\n"
     "gauge00=zeffosmall!oil, 0,0,150,150\n[Window01]\nident=500\nsize_mm=800,600\ngauge00=zeffosmall!oil_level, 0,0\n"
     "[Window02]\nident=1000\nsize_mm=300,300\ngauge00=zeffosmall!oil, 0,0,150,150\n",
     {"3: warning: [Window01] holds zeffosmall!oil_level and its title \"Oil\" puts it in the simulator's menu: opened "
      "from there, its OK commits the oil staged last, not the oil there is (before anything was staged it sets the "
      "oil to 0); give the section nomenu=1 so that only the oil gauge opens it [service-window-in-menu]"}},
    {"service_window_kept_out",
     "[Window Titles]\nWindow00=Main\nWindow01=Oil\n[Window00]\nsize_mm=600,400\nvisible=1\n"
     "gauge00=zeffosmall!oil, 0,0,150,150\n[Window01]\nident=500\nnomenu=1\nsize_mm=800,600\n"
     "gauge00=zeffosmall!oil_level, 0,0\n[Window02]\nident=1000\nsize_mm=300,300\ngauge00=zeffosmall!oil, 0,0,150,150\n",
     {}},
};

class PanelCase : public ::testing::TestWithParam<Case> {};

TEST_P(PanelCase, GivesItsFindingAtItsLine) {
  TempDir dir;
  // The name matters: background_unreadable gives panel.cfg as its bitmap and relies on finding
  // this very file beside itself.
  const fs::path file = dir / "panel.cfg";
  write_file(file, GetParam().config);
  Findings f;
  bench::check::check_panel(file, {MODULE_DIR}, std::nullopt, f);
  // The expected findings are compared by index, so they have to be in line order first.
  f.sort();
  // The configuration's own findings; the module's are the module test's.
  const auto mine = starting(f, file.string() + ":");
  // Stops the test on a wrong count, as the loop indexes both lists. It also catches a finding
  // that a case does not expect.
  ASSERT_EQ(mine.size(), GetParam().findings.size()) << joined(mine);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const std::string expected = file.string() + ":" + GetParam().findings[i];
    EXPECT_EQ(mine[i].rfind(expected, 0), 0u) << mine[i] << "\ndoes not start with\n" << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, PanelCase, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PanelCheck, TheSampleAircraftHasNoErrorAndNoWarningOfItsOwn) {
  Findings f;
  bench::check::check_panel(SAMPLE, {MODULE_DIR}, std::nullopt, f);
  // Two different claims: no error from anywhere, the modules included, but no finding of any
  // severity at the configuration's own lines. Warnings about the modules are allowed here.
  EXPECT_EQ(f.errors(), 0u) << joined(lines(f));
  EXPECT_TRUE(starting(f, SAMPLE.string()).empty()) << joined(starting(f, SAMPLE.string()));
}

// Every window the sample's gauges toggle is found by clicking, the oil
// service window included, which opens only once the aircraft has stood.
TEST(PanelCheck, ClickingFindsEveryWindowTheSampleGaugesToggle) {
  TempDir dir;
  std::string text;
  {
    std::ifstream in(SAMPLE);
    std::string line;
    bool skip = false;
    while (std::getline(in, line)) {
      if (line.rfind('[', 0) == 0) skip = false;
      // Moves every numbered window out of the gauges' reach, so that each window a click toggles
      // is missing and gives a finding that names it. The main panel keeps its ident.
      if (line.rfind("ident=", 0) == 0 && line != "ident=MAIN_PANEL") {
        // Puts a 9 before what follows the six characters of "ident=": ident=1500 becomes
        // ident=91500.
        line = "ident=9" + line.substr(6);  // every numbered window renumbered
        skip = false;
      }
      if (!skip) text += line + "\n";
    }
  }
  // Beside whatever else the sample's panel folder holds (its picture).
  for (const auto& entry : fs::directory_iterator(SAMPLE.parent_path()))
    if (entry.path().filename() != "panel.cfg") fs::copy(entry.path(), dir / entry.path().filename().string());
  write_file(dir / "panel.cfg", text);
  Findings f;
  bench::check::check_panel(dir / "panel.cfg", {MODULE_DIR}, std::nullopt, f);
  // A set, since only the window numbers count, not how many findings name them. They stay text,
  // so the expected list is written as strings.
  std::set<std::string> windows;
  for (const auto& l : starting(f, (dir / "panel.cfg").string())) {
    const auto at = l.find("toggles window ");
    // The phrase searched for is 15 characters long, so the number starts at at + 15 and runs to
    // the next space: "toggles window 1600 when" gives 1600.
    if (at != std::string::npos) windows.insert(l.substr(at + 15, l.find(' ', at + 15) - at - 15));
  }
  EXPECT_EQ(windows, (std::set<std::string>{"100", "200", "300", "500", "600", "900", "1000", "1100", "1500", "1600",
                                            "1700", "1800", "2000", "2100", "2200"}));
}

// Runs the check command through the shell and returns its exit code, or -1 when the shell did not
// exit normally, which no expected code equals. Both output streams go to `out`, overwritten each
// time, so a read afterwards shows the last run only. The arguments are pasted in as shell text:
// quoting them is the caller's task.
int run(const std::string& args, const fs::path& out) {
  const std::string command = std::string(GAUGE_BENCH) + " check " + args + " >" + out.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives the whole file as one string, and an empty one when the file cannot be opened, so a test
// that only looks for the absence of a text needs another check beside it.
std::string read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CheckCommand, ExitsOneOnAnErrorZeroOnWarningsTwoOnABadCommandLine) {
  TempDir dir;
  const fs::path out = dir / "out.txt";
  // The seven warnings are those listed for this module in the module test; warnings alone leave
  // the exit code at 0.
  EXPECT_EQ(run((fs::path(MODULE_DIR) / "zeffosmall.so").string(), out), 0) << read(out);
  EXPECT_NE(read(out).find("0 errors, 7 warnings"), std::string::npos) << read(out);
  // Only window 1500 is defined, so the selector's other four windows are errors and the run has
  // to exit with 1.
  write_file(dir / "panel.cfg", panel("", "", {1500}));
  EXPECT_EQ(run((dir / "panel.cfg").string() + " --modules " + MODULE_DIR, out), 1) << read(out);
  EXPECT_NE(read(out).find("panel.cfg:8: error: zeffosmall!panelswitch toggles window "), std::string::npos)
      << read(out);
  // The module named here does not exist, yet the output must begin with the complaint about the
  // format: the command line is judged before the files.
  EXPECT_EQ(run("--format yaml x.so", out), 2);
  EXPECT_EQ(read(out).rfind("gauge-bench check: --format: \"yaml\" is not text or json\n", 0), 0u) << read(out);
  EXPECT_EQ(run("", out), 2);
  EXPECT_EQ(read(out).rfind("gauge-bench check: nothing to check: name modules or a panel configuration", 0), 0u)
      << read(out);
  EXPECT_EQ(run((fs::path(MODULE_DIR) / "zeffoVC.so").string() + " --sim " + dir.path().string(), out), 2);
}

TEST(CheckCommand, JsonHoldsEveryFindingAndTheCounts) {
  TempDir dir;
  write_file(dir / "panel.cfg", panel("", "", {1500}));
  const fs::path out = dir / "out.json";
  EXPECT_EQ(run((dir / "panel.cfg").string() + " --modules " + MODULE_DIR + " --format json", out), 1);
  const std::string json = read(out);
  // The JSON is compared as text and not parsed, so the order of its keys and its spacing are part
  // of what the test fixes.
  EXPECT_EQ(json.rfind("{\"findings\": [\n  {\"severity\": ", 0), 0u) << json;
  EXPECT_NE(json.find("\"line\": 8, \"location\": \"\", \"code\": \"window-undefined\", \"text\": "
                      "\"zeffosmall!panelswitch toggles window"),
            std::string::npos)
      << json;
  // The module's own quirks are check MODULE's, not every panel's.
  EXPECT_EQ(json.find("zeffosmall!hsi"), std::string::npos) << json;
  // One error for each of the four undefined windows 1600, 1700, 1800 and 2200. The selector
  // stands in both windows of this panel, but the second one is named within the same finding and
  // does not add to the count.
  EXPECT_NE(json.find("], \"errors\": 4, \"warnings\": 0}\n"), std::string::npos) << json;
}

// A panel of another aircraft's style (CRLF, comment banners, named idents,
// parameter strings, foreign modules absent) with our gauges merged in:
// every doubtful line in one run, and it draws with our gauges live.
TEST(CheckCommand, AForeignPanelGivesEveryFindingInOneRunAndStillDraws) {
  TempDir dir;
  const fs::path foreign = fs::path(SOURCE_DIR) / "tests/check/fixtures/foreign/panel.cfg";
  Findings f;
  bench::check::check_panel(foreign, {MODULE_DIR}, std::nullopt, f);
  f.sort();
  std::vector<std::string> codes;
  // Keeps line and code and drops the wording, so the messages can be rephrased without touching
  // this list. It takes every finding, not only those at the configuration's lines, so one about a
  // module would show up as well.
  for (const auto& x : f.all()) codes.push_back(std::to_string(x.line) + " " + x.code);
  EXPECT_EQ(codes, (std::vector<std::string>{
                       "10 title-gap", "14 background-missing", "15 size-one-number", "23 window-undefined",
                       "24 window-undefined", "25 module-missing", "26 module-missing", "27 module-missing",
                       "29 module-missing", "31 bare-text", "34 background-missing", "35 size-zero", "43 gauge-outside",
                       "43 window-undefined", "55 key-repeated", "57 section-repeated", "63 vc-window-key"}))
      << joined(lines(f));
  const fs::path out = dir / "out.txt";
  // Built by hand because run() always calls the check command, and this is the panel command.
  const int status = std::system((std::string(GAUGE_BENCH) + " panel " + foreign.string() + " --modules " + MODULE_DIR +
                                  " --out " + dir.path().string() + " >" + out.string() + " 2>&1")
                                     .c_str());
  // The findings above include errors such as window-undefined, which would make check exit with
  // 1. Drawing goes on in spite of them and succeeds.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << read(out);
  EXPECT_TRUE(fs::is_regular_file(dir / "Window00.png")) << read(out);
  // A window of no size is reported in words and gets no picture. The size expected for the GPS
  // window below comes from its share of the screen: 0.32 × 1024 = 327.68 and 0.44 × 1024 =
  // 450.56, rounded to 328x451.
  EXPECT_NE(read(out).find("[Window01]  Radio Stack: size_mm 0,0, never drawn"), std::string::npos) << read(out);
  // Drawn at the size window_size gives it on the screen, the main panel's.
  EXPECT_NE(read(out).find("Window02.png  GPS (328x451: its 400x300 at window_size 0.32, 0.44 of the 1024x1024 screen)"),
            std::string::npos)
      << read(out);
}

// panel, fly and view print the same findings of the foreign panel, each
// once, in one list by line.
TEST(CheckCommand, TheDrawingCommandsPrintOneListOfFindingsByLine) {
  TempDir dir;
  const std::string foreign = (fs::path(SOURCE_DIR) / "tests/check/fixtures/foreign/panel.cfg").string();
  // A flight that only lets time pass, so the findings fly prints are those of the configuration.
  write_file(dir / "still.flight", "run 2\n");
  const fs::path out = dir / "out.txt";
  std::vector<std::vector<std::string>> printed;
  for (const std::string& command :
       {"panel " + foreign + " --out " + dir.path().string(), "fly " + foreign + " " + (dir / "still.flight").string() + " --no-draw",
        // The system's GL libraries keep memory to the end: not ours to find.
        "view " + foreign + " --frames 1 --mute --sim " + dir.path().string()}) {
    SCOPED_TRACE(command);
    // Each command runs from the temporary directory, so the paths pasted in must not be relative
    // ones. The leak setting is added after whatever ASAN_OPTIONS already holds, or after nothing
    // when it is unset, and applies to this one command.
    const int status = std::system(("cd " + dir.path().string() + " && ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " +
                                    GAUGE_BENCH + " " + command + " >" + out.string() + " 2>&1")
                                       .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << read(out);
    std::vector<std::string> findings;
    std::vector<int> at;
    std::istringstream text(read(out));
    for (std::string l; std::getline(text, l);)
      if (l.rfind(foreign + ":", 0) == 0) {
        findings.push_back(l);
        // Reads the number just behind "panel.cfg:"; atoi stops at the next colon, so
        // "panel.cfg:43: warning" gives 43.
        at.push_back(std::atoi(l.c_str() + foreign.size() + 1));
      }
    // Two findings at one line are still in order, as is_sorted accepts equal neighbours.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << read(out);
    // A set drops repeated lines, so equal sizes mean that no finding was printed twice.
    EXPECT_EQ(std::set<std::string>(findings.begin(), findings.end()).size(), findings.size()) << read(out);
    EXPECT_EQ(findings.size(), 13u) << read(out);
    printed.push_back(findings);
  }
  // The entries follow the order of the loop above: 0 is panel, 1 is fly and 2 is view. Whole
  // lines are compared, so the wording must agree too.
  EXPECT_EQ(printed[1], printed[0]);
  EXPECT_EQ(printed[2], printed[0]);
}

// A window of size_mm 0,0 has no picture: a snapshot of it is refused at
// its line before anything flies.
TEST(CheckCommand, ASnapshotOfAWindowNeverDrawnIsRefusedAtItsLine) {
  TempDir dir;
  const std::string foreign = (fs::path(SOURCE_DIR) / "tests/check/fixtures/foreign/panel.cfg").string();
  write_file(dir / "snap.flight", "run 1\nsnapshot radio window Window01\n");
  const fs::path out = dir / "out.txt";
  const int status = std::system((std::string(GAUGE_BENCH) + " fly " + foreign + " " + (dir / "snap.flight").string() +
                                  " --out " + (dir / "frames").string() + " >" + out.string() + " 2>&1")
                                     .c_str());
  // Exit code 2, the same as for a bad command line.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << read(out);
  EXPECT_NE(read(out).find("gauge-bench fly: " + (dir / "snap.flight").string() +
                           ":2: [Window01] is of size_mm 0,0: the simulator never draws it, so it has no picture"),
            std::string::npos)
      << read(out);
  EXPECT_EQ(read(out).find("flying"), std::string::npos) << "refused before the flight";
}

// --ignore leaves a code out wherever it arises; --warnings-as-errors makes
// what is left fail the run.
TEST(CheckCommand, IgnoreAndWarningsAsErrorsDecideWhatFails) {
  TempDir dir;
  write_file(dir / "panel.cfg", panel("colour=red\nInstrument Lighting\n"));
  const fs::path out = dir / "out.txt";
  const std::string file = (dir / "panel.cfg").string() + " --modules " + MODULE_DIR;
  EXPECT_EQ(run(file, out), 0) << read(out);
  EXPECT_NE(read(out).find("0 errors, 2 warnings"), std::string::npos) << read(out);
  // The findings themselves are raised, not just the exit code: the line now says error, and the
  // summary counts 2 errors and 0 warnings.
  EXPECT_EQ(run(file + " --warnings-as-errors", out), 1) << read(out);
  EXPECT_NE(read(out).find("panel.cfg:9: error: unknown key \"colour\" in [Window00]; ignored [unknown-key]"),
            std::string::npos)
      << read(out);
  EXPECT_NE(read(out).find("2 errors, 0 warnings"), std::string::npos) << read(out);
  // Ignored findings are gone before the result is decided, so nothing is left for
  // --warnings-as-errors to raise.
  EXPECT_EQ(run(file + " --warnings-as-errors --ignore unknown-key --ignore bare-text", out), 0) << read(out);
  EXPECT_NE(read(out).find("0 errors, 0 warnings"), std::string::npos) << read(out);
  // Codes are matched exactly. A different spelling is refused with exit code 2 instead of being
  // passed over, which would leave the user believing that something was silenced.
  EXPECT_EQ(run(file + " --ignore Unknown_Key", out), 2);
  EXPECT_EQ(read(out).rfind("gauge-bench check: --ignore: \"Unknown_Key\" is no finding code", 0), 0u) << read(out);
}

// A code no finding has would silence nothing: refused in one line, with
// the code it most likely means when one is close.
TEST(CheckCommand, IgnoreRefusesAnUnknownCodeNamingTheNearest) {
  TempDir dir;
  write_file(dir / "panel.cfg", panel());
  const fs::path out = dir / "out.txt";
  // Four near misses that must get a suggestion, then a word close to no code and an empty one,
  // which are told where a finding shows its code instead. `says` is only the start of the message
  // after the option's name.
  const struct {
    const char* given;
    const char* says;
  } cases[] = {
      {"Unknown_Key", "\"Unknown_Key\" is no finding code; did you mean unknown-key?"},
      {"unknwn-key", "\"unknwn-key\" is no finding code; did you mean unknown-key?"},
      {"gauge-overlaps", "\"gauge-overlaps\" is no finding code; did you mean gauge-overlap?"},
      {"title_gap", "\"title_gap\" is no finding code; did you mean title-gap?"},
      {"everything", "\"everything\" is no finding code (the code in [brackets] at the end of a finding"},
      {"", "\"\" is no finding code (the code in [brackets]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The single quotes keep the empty case an argument of its own; without them the shell would
    // drop it and --ignore would have no value.
    EXPECT_EQ(run((dir / "panel.cfg").string() + " --modules " + MODULE_DIR + " --ignore '" + c.given + "'", out), 2);
    const std::string text = read(out);
    EXPECT_EQ(text.rfind(std::string("gauge-bench check: --ignore: ") + c.says, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;  // the line and the usage hint
  }
}

// Every code the bench's sources give a finding is one --ignore takes, and
// the list holds no code that none gives.
TEST(CheckCommand, TheKnownCodesAreTheCodesTheSourcesGive) {
  const auto& codes = bench::host::finding_codes();
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // The code is a call's first literal argument that is followed by more.
  const std::regex call(R"re(\b(error_at|warning_at|error_in|warning_in|warn|error)\([^;]*?"([a-z][a-z0-9-]*)"\s*,)re");
  std::set<std::string> given;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / "bench")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string text = read(e.path());
    // The iterators point into `text`, so it has to be a named variable that outlives the loop.
    // Group 1 is the function called and group 2 the code.
    for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
      const std::string code = (*m)[2];
      given.insert(code);
      EXPECT_TRUE(bench::host::known_finding_code(code)) << code << " in " << e.path();
    }
  }
  // The other direction: the loop above finds codes missing from the list, and this finds listed
  // codes that no matched call gives. A code passed in a form the pattern does not match would
  // fail here.
  for (const auto code : codes) EXPECT_TRUE(given.contains(std::string(code))) << code << " is given by no source";
}

// A configuration beside its modules, as the simulator keeps them.
TEST(CheckCommand, FindsTheModulesBesideTheConfiguration) {
  TempDir dir;
  for (const char* m : {"zeffosmall"}) {
    fs::copy_file(fs::path(MODULE_DIR) / (std::string(m) + ".so"), dir / (std::string(m) + ".so"));
    // The bitmaps lie in a folder named after the module, beside its file, so both have to be
    // copied for the gauges to have their pictures.
    fs::copy(fs::path(MODULE_DIR) / m, dir / m, fs::copy_options::recursive);
  }
  write_file(dir / "panel.cfg", panel());
  const fs::path out = dir / "out.txt";
  EXPECT_EQ(run((dir / "panel.cfg").string(), out), 0) << read(out);
}

// Every command finds a module beside the configuration, as check does:
// a copy of zeffosmall there under a name only that folder has.
TEST(CheckCommand, PanelAndFlyFindTheModulesBesideTheConfigurationToo) {
  TempDir dir;
  fs::copy_file(fs::path(MODULE_DIR) / "zeffosmall.so", dir / "beside.so");
  // The bitmap folder is renamed along with the module, because it goes by the module file's name.
  fs::copy(fs::path(MODULE_DIR) / "zeffosmall", dir / "beside", fs::copy_options::recursive);
  // Written with CRLF line ends, so the gauge and the sizes must also be read correctly from such
  // a file.
  write_file(dir / "panel.cfg", "[Window00]\r\nsize_mm=300,300\r\nvisible=1\r\ngauge00=beside!asi, 0,0,300,300\r\n");
  write_file(dir / "still.flight", "run 2\nexpect airspeed == 0\n");
  const fs::path out = dir / "out.txt";
  const std::string cfg = (dir / "panel.cfg").string();
  for (const std::string& command : {"panel " + cfg + " --out " + dir.path().string(),
                                    "fly " + cfg + " " + (dir / "still.flight").string() + " --no-draw"}) {
    SCOPED_TRACE(command);
    const int status = std::system((std::string(GAUGE_BENCH) + " " + command + " >" + out.string() + " 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << read(out);
    // A module that is not found is only a warning, and the foreign panel above shows that these
    // commands still exit with 0 then. The exit code alone would therefore not prove that the
    // module was found.
    EXPECT_EQ(read(out).find("module-missing"), std::string::npos) << read(out);
  }
}

}  // namespace
