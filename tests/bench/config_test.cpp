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

const std::filesystem::path SAMPLE = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg";

class Config : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path write(const std::string& text, const std::string& name = "panel.cfg") {
    const auto file = dir / name;
    std::ofstream(file) << text;
    return file;
  }
  // The error a configuration gives, or "" when it is read and placed.
  std::string error_of(const std::string& text, std::vector<std::filesystem::path> modules = {MODULE_DIR}) {
    try {
      bench::Bench b;
      bench::Cockpit c(b, bench::read_panel_config(write(text)), modules);
      return "";
    } catch (const bench::ConfigError& e) {
      return e.what();
    }
  }
};

TEST_F(Config, TheSampleAircraftPlacesEveryGaugeAndEveryWindowTheModulesOpen) {
  const auto config = bench::read_panel_config(SAMPLE);
  EXPECT_TRUE(config.warnings.empty()) << config.warnings.front();
  bench::Bench b;
  bench::Cockpit cockpit(b, config, {MODULE_DIR});
  std::set<std::string> gauges;
  std::set<uint32_t> ids;
  for (const auto& w : cockpit.windows()) {
    for (const auto& g : w.gauges) gauges.insert(g.gauge->name());
    if (w.config->id) ids.insert(*w.config->id);
  }
  EXPECT_EQ(gauges, (std::set<std::string>{"alt", "hsi", "asi", "vsi", "rpm", "oil", "magnetic_compass", "com", "left",
                                           "right", "oil_level", "amp", "volt", "heater", "primer", "mixture",
                                           "ignition", "panelswitch", "fuelleft", "fuelright",
                                           // the bench's stand-ins for the simulator's own two
                                           "attitude", "turn_coordinator"}));
  EXPECT_EQ(ids, (std::set<uint32_t>{100, 200, 300, 500, 600, 900, 1000, 1100, 1500, 1600, 1700, 1800, 2000, 2100,
                                     2200}));
  ASSERT_NE(cockpit.window(500), nullptr);
  ASSERT_EQ(cockpit.window(500)->gauges.size(), 1u);
  EXPECT_EQ(cockpit.window(500)->gauges[0].gauge->name(), "oil_level");
  EXPECT_TRUE(cockpit.window("Vcockpit01")->config->virtual_cockpit);
  EXPECT_EQ(cockpit.window("Vcockpit01")->config->texture, "$zeffo_fuel");
  EXPECT_EQ(cockpit.screen_size(), (bench::Size{1400, 770}));
  // Only the main panel and the virtual cockpit start shown.
  for (const auto& w : cockpit.windows())
    EXPECT_EQ(cockpit.shown(w), !w.config->id.has_value()) << w.config->section;
}

TEST_F(Config, WindowsFollowTheModulesToggles) {
  bench::Bench b;
  bench::Cockpit cockpit(b, bench::read_panel_config(SAMPLE), {MODULE_DIR});
  auto* asi = cockpit.find("asi");
  ASSERT_NE(asi, nullptr);
  EXPECT_EQ(asi->placement->line, cockpit.config().windows[0].gauges[0].line);
  asi->gauge->click_area(0);
  EXPECT_TRUE(cockpit.shown(*cockpit.window(300)));
  EXPECT_EQ(cockpit.find("asi")->gauge, asi->gauge) << "the main panel's comes first";
  EXPECT_EQ(cockpit.find("asi", cockpit.window(300))->w, 480);

  // Only gauges of shown windows are updated.
  cockpit.update();
  EXPECT_EQ(cockpit.window(300)->gauges[0].gauge->element(0).updates, 1);
  EXPECT_EQ(cockpit.window(500)->gauges[0].gauge->element(0).updates, 0);
}

TEST_F(Config, SizesFollowTheLine) {
  bench::Bench b;
  bench::Cockpit cockpit(b,
                         bench::read_panel_config(write("[Window00]\nident=7\nsize_mm=800,600\nvisible=1\n"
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
  EXPECT_TRUE(b.shown(7));
}

TEST_F(Config, UnknownKeysAndSectionsAreIgnoredWithAWarning) {
  const auto file = write(
      "; comment\n[Window Titles]\nWindow00=Main\n\n[Window00]\nfile_size=3\nsize_mm=10,10\n"
      "zorder=3 ; inline comment\n[Default View]\nX=1\n");
  const auto config = bench::read_panel_config(file);
  ASSERT_EQ(config.windows.size(), 1u);
  EXPECT_EQ(config.windows[0].title, "Main");
  ASSERT_EQ(config.warnings.size(), 3u);
  EXPECT_NE(config.warnings[0].find(file.string() + ":6: unknown key \"file_size\""), std::string::npos)
      << config.warnings[0];
  EXPECT_NE(config.warnings[1].find(":8: unknown key \"zorder\""), std::string::npos) << config.warnings[1];
  EXPECT_NE(config.warnings[2].find(":10: section [Default View]"), std::string::npos) << config.warnings[2];
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::string fault;  // with the line: ":N: …"
};

TEST_F(Config, MalformedLinesNameTheFileAndLine) {
  const std::string head = "[Window00]\nident=5\nsize_mm=100,100\n";
  const std::vector<ErrorCase> cases = {
      {"no bang", head + "gauge00=zeffosmall alt, 1, 2\n", ":4: expected gauge00=module!gauge, x, y[, w[, h]]"},
      {"no gauge", head + "gauge00=zeffosmall!, 1, 2\n", ":4: expected gauge00=module!gauge"},
      {"letters", head + "gauge00=zeffosmall!alt, a, 2\n", ":4: expected gauge00="},
      {"one number", head + "gauge00=zeffosmall!alt, 1\n", ":4: expected gauge00="},
      {"six numbers", head + "gauge00=zeffosmall!alt, 1,2,3,4,5\n", ":4: expected gauge00="},
      {"zero width", head + "gauge00=zeffosmall!alt, 1,2,0,4\n", ":4: a gauge's width and height must be positive"},
      {"size", "[Window00]\nsize_mm=12\n", ":2: size_mm must be two positive whole numbers"},
      {"negative size", "[Window00]\nsize_mm=-12,4\n", ":2: size_mm must be two"},
      {"size beyond a picture", "[Window00]\nsize_mm=4,16385\n", ":2: size_mm is at most 16384 pixels on a side"},
      {"visible", head + "visible=yes\n", ":4: visible must be 0 or 1"},
      {"position", head + "window_pos=left,top\n", ":4: window_pos must be two numbers"},
      {"colour", head + "background_color=1,2,300\n", ":4: background_color must be three numbers"},
      {"ident", "[Window00]\nsize_mm=100,100\nident=5x\n", ":3: ident \"5x\" is neither"},
      {"twice", head + "[Window01]\nident=5\n", ":5: window id 5 is already the ident of [Window00]"},
      {"no size", "[Window00]\nident=5\n[Window01]\nsize_mm=1,1\n", ":2: [Window00] has no size_mm"},
      {"garbage", head + "this is not ini\n", ":4: malformed line"},
      {"indented", head + "gauge00=zeffosmall!alt, 1,2\n  gauge01=zeffosmall!asi, 3,4\n", ":5: an indented line"},
      {"indented tab", head + "\tvisible=1\n", ":4: an indented line"},
      {"gauge twice", head + "gauge00=zeffosmall!alt, 1,2\ngauge00=zeffosmall!asi, 3,4\n",
       ":5: \"gauge00\" is given twice in [Window00]; the first is at line 4"},
      {"key twice in another case", head + "Size_MM=100,100\n", ":4: \"Size_MM\" is given twice in [Window00]; the first is at line 3"},
      {"twice across headers", head + "gauge01=zeffosmall!alt, 1,2\n[Window01]\nsize_mm=1,1\n[window00]\ngauge01=zeffosmall!asi, 3,4\n",
       ":8: \"gauge01\" is given twice in [window00]; the first is at line 4"},
      {"title twice", "[Window Titles]\nWindow00=A\nwindow00=B\n" + head, ":3: \"window00\" is given twice in [Window Titles]"},
      {"long", head + "gauge00=zeffosmall!alt, 1,2" + std::string(250, ' ') + "\n", ":4: the line is longer"},
      {"unknown gauge", head + "gauge00=zeffosmall!altimeter, 1,2\n", ":4: module zeffosmall has no gauge named \"altimeter\""},
      {"no module", head + "gauge00=zeffobig!alt, 1,2\n", ":4: no module file for \"zeffobig\""},
      {"path", head + "gauge00=../zeffosmall!alt, 1,2\n", ":4: module name \"../zeffosmall\" is not a plain file name"},
      {"huge gauge", head + "gauge00=zeffosmall!alt, 1,2,30000,30000\n", ":4: a gauge's width and height are at most 16384"},
      {"tall by its proportions", head + "gauge00=zeffosmall!mixture, 1,2,16384\n",
       ":4: a gauge is placed at most 16384 pixels on a side, not 16384x19636"},
      {"wide window", "[Window00]\nsize_mm=16385,1\n", ":2: size_mm is at most 16384 pixels on a side"},
      {"window of too many pixels", "[Window00]\nsize_mm=8192,4097\n", ":2: size_mm is at most 16384 pixels on a side and 33554432"},
      {"picture missing", head + "file=panel.bmp\n", ":4: file \"panel.bmp\" is not beside the configuration"},
      {"picture up", head + "file=../panel.bmp\n", ":4: file must name a bitmap beside the configuration"},
      {"picture in a folder", head + "file=pictures/panel.bmp\n", ":4: file must name a bitmap beside the configuration"},
      {"picture absolute", head + "file=/etc/passwd\n", ":4: file must name a bitmap beside the configuration"},
      {"picture backslash", head + "file=..\\panel.bmp\n", ":4: file must name a bitmap beside the configuration"},
  };
  for (const auto& c : cases) {
    const std::string e = error_of(c.text);
    EXPECT_NE(e.find((dir / "panel.cfg").string() + c.fault), std::string::npos) << c.name << ": " << e;
  }
}

TEST_F(Config, AModuleFileThatIsNoModuleIsRefusedAtItsLine) {
  std::filesystem::create_directories(dir / "modules");
  std::ofstream(dir / "modules" / "zeffosmall.so") << "not a shared object";
  const std::string e =
      error_of("[Window00]\nsize_mm=1,1\n\ngauge00=zeffosmall!alt, 0,0\n", {dir / "modules", MODULE_DIR});
  EXPECT_NE(e.find("panel.cfg:4: "), std::string::npos) << e;
  EXPECT_NE(e.find("not a loadable module"), std::string::npos) << e;
}

TEST_F(Config, AMissingFileIsAnError) {
  EXPECT_THROW(bench::read_panel_config(dir / "absent.cfg"), bench::ConfigError);
}

}  // namespace
