// Panel configurations: the INI form, its errors with file and line, and
// the sample aircraft's configuration brought to life with the real modules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "bench/sim/cockpit.h"
#include "bench/sim/panel_config.h"
#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;

// Read from the source tree itself, so a change to the aircraft's panel can change what the tests
// below expect.
const std::filesystem::path SAMPLE = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg";

class Config : public ::testing::Test {
 protected:
  TempDir dir;
  // Puts the text into the test's own folder and returns its path. A second call with the same
  // name replaces the file, which lets one test try many configurations.
  std::filesystem::path write(const std::string& text, const std::string& name = "panel.cfg") {
    const auto file = dir / name;
    std::ofstream(file) << text;
    return file;
  }
  // Every finding a configuration gives, read and placed, one a line.
  std::string findings_of(const std::string& text, std::vector<std::filesystem::path> modules = {MODULE_DIR}) {
    // A new bench for each call keeps gauges and window states of one configuration out of the
    // next.
    bench::host::Bench b;
    const auto config = bench::sim::read_panel_config(write(text));
    std::string out = config.findings.text();
    // The cockpit is built only if the reader found a window; its findings follow the reader's
    // own. A text without windows gives the reader's findings alone.
    if (!config.windows.empty()) out += bench::sim::Cockpit(b, config, modules).findings().text();
    return out;
  }
};

TEST_F(Config, TheSampleAircraftPlacesEveryGaugeAndEveryWindowTheModulesOpen) {
  const auto config = bench::sim::read_panel_config(SAMPLE);
  EXPECT_TRUE(config.findings.empty()) << config.findings.text();
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, config, {MODULE_DIR});
  // Sets, because a gauge may stand in several windows: asi is on the main panel and again in
  // window 300, yet counts once.
  std::set<std::string> gauges;
  std::set<uint32_t> ids;
  for (const auto& w : cockpit.windows()) {
    for (const auto& g : w.gauges) gauges.insert(g.gauge->name());
    // Windows without an id are left out here; the last loop of this test expects just those to be
    // shown at the start.
    if (w.config->id) ids.insert(*w.config->id);
  }
  EXPECT_EQ(gauges, (std::set<std::string>{"alt", "hsi", "asi", "vsi", "rpm", "oil", "magnetic_compass", "com", "left",
                                           "right", "oil_level", "amp", "volt", "heater", "primer", "mixture",
                                           "ignition", "panelswitch", "fuelleft", "fuelright",
                                           // the bench's stand-ins for the simulator's own two
                                           "attitude", "turn_coordinator"}));
  EXPECT_EQ(ids, (std::set<uint32_t>{100, 200, 300, 500, 600, 900, 1000, 1100, 1500, 1600, 1700, 1800, 2000, 2100,
                                     2200}));
  // These two must stop the test on failure, since the lines after them dereference the window and
  // take its first gauge.
  ASSERT_NE(cockpit.window(500), nullptr);
  ASSERT_EQ(cockpit.window(500)->gauges.size(), 1u);
  EXPECT_EQ(cockpit.window(500)->gauges[0].gauge->name(), "oil_level");
  EXPECT_TRUE(cockpit.window("Vcockpit01")->config->virtual_cockpit);
  EXPECT_EQ(cockpit.window("Vcockpit01")->config->texture, "$zeffo_fuel");
  EXPECT_EQ(cockpit.screen_size(), (bench::host::Size{1400, 770}));
  // Only the main panel and the virtual cockpit start shown.
  for (const auto& w : cockpit.windows())
    EXPECT_EQ(cockpit.shown(w), !w.config->id.has_value()) << w.config->section;
}

// Follows one click from the gauge through the bench to the cockpit: the asi's area opens window
// 300, and from then on that window's gauges are updated as well.
TEST_F(Config, WindowsFollowTheModulesToggles) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(SAMPLE), {MODULE_DIR});
  auto* asi = cockpit.find("asi");
  ASSERT_NE(asi, nullptr);
  // Equal lines show that the asi found is the one from the first gauge line of the first window,
  // not the copy in window 300.
  EXPECT_EQ(asi->placement->line, cockpit.config().windows[0].gauges[0].line);
  // Window 300 has an id and so starts hidden; this click makes the module show it.
  asi->gauge->click_area(0);
  EXPECT_TRUE(cockpit.shown(*cockpit.window(300)));
  EXPECT_EQ(cockpit.find("asi")->gauge, asi->gauge) << "the main panel's comes first";
  // Given a window, find looks for the gauge there, which yields the other asi, placed 480 pixels
  // wide.
  EXPECT_EQ(cockpit.find("asi", cockpit.window(300))->w, 480);

  // Only gauges of shown windows are updated.
  cockpit.update();
  // The click opened window 300 before the one update, so its element counts 1. Window 500 was
  // never opened and stays at 0.
  EXPECT_EQ(cockpit.window(300)->gauges[0].gauge->element(0).updates, 1);
  EXPECT_EQ(cockpit.window(500)->gauges[0].gauge->element(0).updates, 0);
}

TEST_F(Config, SizesFollowTheLine) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b,
                         bench::sim::read_panel_config(write("[Window00]\nident=7\nsize_mm=800,600\nvisible=1\n"
                                                        "gauge00=zeffosmall!com, 0,0\n"
                                                        "gauge01=zeffosmall!com, 0,300, 512\n"
                                                        "gauge02=zeffosmall.so!com, 0,450, 100,20\n")),
                         {MODULE_DIR});
  const auto& g = cockpit.window(7)->gauges;
  EXPECT_EQ(g[0].w, 1024);
  EXPECT_EQ(g[0].h, 288);
  EXPECT_EQ(g[1].w, 512);
  EXPECT_EQ(g[1].h, 144);
  EXPECT_EQ(g[2].w, 100);
  EXPECT_EQ(g[2].h, 20);
  // visible=1 must reach the bench as well, since it is asked by window id whether the window is
  // shown.
  EXPECT_TRUE(b.shown(7));
}

TEST_F(Config, UnknownKeysAndSectionsAreIgnoredWithAWarning) {
  const auto file = write(
      "; comment\n[Window Titles]\nWindow00=Main\n\n[Window00]\nfile_size=3\nsize_mm=10,10\n"
      "zorder=3 ; inline comment\n[Default View]\nX=1\n[Gauge Notes]\nY=2\n");
  const auto config = bench::sim::read_panel_config(file);
  ASSERT_EQ(config.windows.size(), 1u);
  EXPECT_EQ(config.windows[0].title, "Main");
  // Exactly two: the key inside the unknown section must not add a finding of its own.
  ASSERT_EQ(config.findings.all().size(), 2u) << config.findings.text();
  EXPECT_EQ(config.findings.all()[0].line_text(),
            file.string() + ":6: warning: unknown key \"file_size\" in [Window00]; ignored [unknown-key]");
  EXPECT_EQ(config.findings.all()[1].line_text(),
            file.string() + ":11: warning: section [Gauge Notes] is not part of a panel configuration; ignored "
                            "[unknown-section]");
}

// A configuration and the finding it must give. The finding is joined directly to the file's path,
// so it starts with the colon before the line number, or with ": error" where no line applies.
struct FindingCase {
  const char* name;
  std::string text;
  std::string finding;  // with the line: ":N: error: … [code]"; "" for none
};

// One construct a case: what the reader and the cockpit make of it. Every
// doubtful line is a finding of its own code; the file is read on.
TEST_F(Config, EachDoubtfulLineIsAFindingAtItsLine) {
  const std::string head = "[Window00]\nident=5\nsize_mm=100,100\n";
  // Some numbers are worked out from the text. In "long", the gauge line has 27 characters and 250
  // spaces follow, hence 277. In "window of too many pixels", both sides are below 16384, but 8192
  // * 4097 = 33562624 passes the limit of 33554432, which 8192 * 4096 would just meet. In "tall by
  // its proportions", the width is allowed and only the height derived from it, 19636, is too
  // large. A change to head or to a limit means recounting these.
  const std::vector<FindingCase> cases = {
      {"no bang", head + "gauge00=zeffosmall alt, 1, 2\n", ":4: error: expected gauge00=module!gauge, x, y, w, h"},
      {"no gauge", head + "gauge00=zeffosmall!, 1, 2\n", ":4: error: expected gauge00=module!gauge"},
      {"no position", head + "gauge00=zeffosmall!alt\n", ":4: warning: gauge00 gives no position: the gauge is placed at 0,0 [gauge-guessed]"},
      {"empty x", head + "gauge00=zeffosmall!alt, ,2\n", ":4: warning: gauge00 gives no x: the gauge is placed at 0 there [gauge-guessed]"},
      {"negative width", head + "gauge00=zeffosmall!alt, 1,2,-3,4\n", ":4: error: a gauge's width and height cannot be negative"},
      {"one number", "[Window00]\nsize_mm=12\n", ":2: warning: size_mm gives only the width (12)"},
      {"zero size", "[Window00]\nsize_mm=0,0\n", ":2: warning: size_mm 0,0: the window is never drawn"},
      {"negative size", "[Window00]\nsize_mm=-12,4\n", ":2: error: size_mm must be a width, or a width and a height"},
      {"size beyond a picture", "[Window00]\nsize_mm=4,16385\n", ":2: error: size_mm is at most 16384 pixels on a side"},
      {"visible", head + "visible=yes\n", ":4: warning: visible is \"yes\", not a number; left out [bad-value]"},
      {"window_pos", head + "window_pos=left,top\n", ":4: warning: window_pos must be two numbers"},
      {"position", head + "position=9\n", ":4: warning: position must be a screen position code from 0 to 8"},
      {"window_size", head + "window_size=0,2\n", ":4: warning: window_size must be two fractions"},
      {"colour", head + "background_color=1,2,300\n", ":4: warning: background_color must be three numbers"},
      {"ident", "[Window00]\nsize_mm=100,100\nident=5x\n", ":3: warning: ident \"5x\" is neither"},
      {"unknown name", "[Window00]\nsize_mm=100,100\nident=SPARE_PANEL\n", ":3: warning: ident SPARE_PANEL is no window name of the format"},
      {"standard name", "[Window00]\nsize_mm=100,100\nident=GPS_PANEL\n", ""},
      {"twice", head + "[Window01]\nident=5\nsize_mm=1,1\n", ":5: warning: window id 5 is already the ident of [Window00] (line 1)"},
      {"no size", "[Window00]\nident=5\n[Window01]\nsize_mm=1,1\n", ":1: error: [Window00] has no size_mm and no background bitmap"},
      {"bare text", head + "Instrument Lighting\n", ":4: warning: \"Instrument Lighting\" is neither a section, a key=value nor a comment; ignored [bare-text]"},
      {"indented", head + "gauge00=zeffosmall!alt, 1,2\n  \t// a comment = 3\n  gauge01=zeffosmall!asi, 3,4\n", ""},
      {"gauge twice", head + "gauge00=zeffosmall!alt, 1,2\ngauge00=zeffosmall!asi, 3,4\n",
       ":5: warning: \"gauge00\" again in [Window00] (first at line 4): the simulator reads the first"},
      {"key twice in another case", head + "Size_MM=100,100\n", ":4: warning: \"Size_MM\" again in [Window00] (first at line 3)"},
      {"section twice", head + "gauge01=zeffosmall!alt, 1,2\n[Window01]\nsize_mm=1,1\n[window00]\ngauge01=zeffosmall!asi, 3,4\n",
       ":7: warning: section [window00] again (first at line 1): the simulator reads the first"},
      {"title twice", "[Window Titles]\nWindow00=A\nwindow00=B\n" + head, ":3: warning: \"window00\" again in [Window Titles]"},
      {"long", head + "gauge00=zeffosmall!alt, 1,2" + std::string(250, ' ') + "\n", ":4: error: the line is 277 characters long"},
      {"unknown gauge", head + "gauge00=zeffosmall!altimeter, 1,2\n", ":4: error: module zeffosmall has no gauge named \"altimeter\""},
      {"no module", head + "gauge00=zeffobig!alt, 1,2\n", ":4: warning: no module file for \"zeffobig\""},
      {"path up", head + "gauge00=../zeffosmall!alt, 1,2\n", ":4: warning: the module name \"../zeffosmall\" is no path below the module folders"},
      {"huge gauge", head + "gauge00=zeffosmall!alt, 1,2,30000,30000\n", ":4: error: a gauge's width and height are at most 16384"},
      {"tall by its proportions", head + "gauge00=zeffosmall!mixture, 1,2,16384\n",
       ":4: error: a gauge is placed at most 16384 pixels on a side, not 16384x19636"},
      {"window of too many pixels", "[Window00]\nsize_mm=8192,4097\n", ":2: error: size_mm is at most 16384 pixels on a side and 33554432"},
      {"picture missing", head + "file=panel.bmp\n", ":4: warning: file \"panel.bmp\" is not beside the configuration: the window is drawn in its background colour [background-missing]"},
      {"picture up", head + "file=../panel.bmp\n", ":4: warning: file \"../panel.bmp\" is not a bitmap beside the configuration"},
      {"picture in a folder", head + "file=pictures/panel.bmp\n", ":4: warning: file \"pictures/panel.bmp\" is not a bitmap beside"},
      {"picture absolute", head + "file=/etc/passwd\n", ":4: warning: file \"/etc/passwd\" is not a bitmap beside"},
      {"picture backslash", head + "file_1024=..\\panel.bmp\n", ":4: warning: file_1024 \"..\\panel.bmp\" is not a bitmap beside"},
      {"no window", "[Window Titles]\nWindow00=A\n", ": error: no window: a panel needs a [WindowNN] or [VcockpitNN] section [no-window]"},
      {"title gap", "[Window Titles]\nWindow00=A\nWindow02=C\n" + head + "[Window02]\nsize_mm=1,1\n",
       ":3: warning: [Window Titles] has no Window01: the simulator's menu stops there, so Window02 (C) will not appear in it [title-gap]"},
      {"key before any section", "size_mm=1,1\n" + head, ":1: warning: \"size_mm\" lies before any section; ignored"},
  };
  for (const auto& c : cases) {
    const std::string f = findings_of(c.text);
    // An empty string is found in any text, so the search below would pass whatever was reported.
    // These cases compare the whole output and allow no finding at all.
    if (c.finding.empty()) {
      EXPECT_EQ(f, "") << c.name;
      continue;
    }
    // The path and line number must match along with the words. The message may go on after the
    // expected part, and other findings may stand beside it.
    EXPECT_NE(f.find((dir / "panel.cfg").string() + c.finding), std::string::npos) << c.name << ": " << f;
  }
}

// Files saved by Windows editors: UTF-16 with its byte-order mark, CRLF.
TEST_F(Config, AUtf16FileIsReadAsItsText) {
  // One byte per character for now: FF FE is the byte-order mark and E9 a letter outside ASCII,
  // placed in a comment that must be skipped without a finding.
  const std::string text = "\xFF\xFE// \xE9\r\n[Window00]\r\nident=GPS_PANEL\r\nsize_mm=10,20\r\nvisible=1 ;x\r\n";
  // The mark already has its two bytes and must not be widened with the rest.
  std::string bytes = text.substr(0, 2);
  // Latin-1 codes equal the first 256 of Unicode, so a zero high byte is enough: "[" becomes 5B
  // 00. The braces build a string of exactly two characters, zero included.
  for (const char c : text.substr(2)) bytes += std::string{c, '\0'};  // Latin-1 as UTF-16LE
  // A std::string is written by its length, so the zero bytes reach the file.
  const auto config = bench::sim::read_panel_config(write(bytes));
  EXPECT_TRUE(config.findings.empty()) << config.findings.text();
  ASSERT_EQ(config.windows.size(), 1u);
  // An exact match, so the carriage return before the line feed must not stay on the value.
  EXPECT_EQ(config.windows[0].ident, "GPS_PANEL");
  EXPECT_EQ(config.windows[0].height, 20);
  EXPECT_TRUE(config.windows[0].visible);
}

TEST_F(Config, AModuleFileThatIsNoModuleIsRefusedAtItsLine) {
  std::filesystem::create_directories(dir / "modules");
  // A plain text file under the module's name, in the folder that is searched first.
  std::ofstream(dir / "modules" / "zeffosmall.so") << "not a shared object";
  const std::string f =
      findings_of("[Window00]\nsize_mm=1,1\n\ngauge00=zeffosmall!alt, 0,0\n", {dir / "modules", MODULE_DIR});
  EXPECT_NE(f.find("panel.cfg:4: error: "), std::string::npos) << f;
  EXPECT_NE(f.find("not a loadable module"), std::string::npos) << f;
  EXPECT_NE(f.find("[module-bad]"), std::string::npos) << f;
}

// Reading does not throw here, unlike read_bmp for a missing bitmap. The failure comes back as a
// finding without a line number, and the whole text is compared, so it must be the only one.
TEST_F(Config, AMissingFileIsAnError) {
  const auto config = bench::sim::read_panel_config(dir / "absent.cfg");
  EXPECT_EQ(config.findings.text(), (dir / "absent.cfg").string() + ": error: cannot be read [unreadable]\n");
}

}  // namespace
