// The oil service window from the simulator's menu: OK commits what the oil
// gauge staged when it opened the window, so opened from the menu before
// anything was staged it empties the sump. The sample panel keeps the window out of the menu;
// a panel that does not is flown down that path and warned about.
#include <gtest/gtest.h>

#include <sstream>

#include "bench/check/panel_check.h"
#include <cstdlib>
#include "tests/check/check_support.h"

namespace {

using namespace check_support;

const fs::path SAMPLE = fs::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg";

// The oil the dipstick shows once the oil gauge has opened the window.
const std::string DIPSTICK =
    "click oil 1\n"
    "run 1\n"
    "expect window 500 shown\n"
    "click oil_level 1\n"
    "run 1\n";

// The oil gauge's way in: the dipstick shows the oil there is.
const std::string GAUGE_PATH = "# Oil service from the oil gauge\nrun 12s\n" + DIPSTICK + "expect oil_level.3 > 0\n";

// The menu's way in and OK before anything was staged (the oil gauge stages
// on opening the window, the engine-state load on the heater's tenth
// update), then the oil gauge's way to look.
const std::string MENU_PATH =
    "# Oil service from the menu\n"
    "window 500 show\n"
    "click oil_level 3\n"
    "run 12s\n"
    "expect window 500 hidden\n" +
    DIPSTICK + "expect oil_level.3 == 0\n";

std::string read_text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flown by gauge-bench in a process of its own: the module's state fresh,
// nothing staged yet, as when the simulator has just loaded the panel.
struct Flown {
  int exit_code = -1;
  std::string err;
};

Flown fly(const fs::path& panel, const std::string& script, const TempDir& dir) {
  write_file(dir / "menu.flight", script);
  fs::create_directories(dir / "sim");
  const std::string command = std::string(GAUGE_BENCH) + " fly " + panel.string() + " " +
                              (dir / "menu.flight").string() + " --no-draw --modules " + MODULE_DIR + " --sim " +
                              (dir / "sim").string() + " >" + (dir / "out.txt").string() + " 2>" +
                              (dir / "err.txt").string();
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(dir / "err.txt")};
}

TEST(ServiceWindow, FromTheMenuOkEmptiesTheSumpWhereNomenuDoesNotKeepItOut) {
  TempDir dir;
  // The sample panel without its nomenu line.
  std::string text = read_text(SAMPLE);
  const auto at = text.find("nomenu=1\n");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, 9);
  write_file(dir / "open.cfg", text);

  for (const std::string& script : {GAUGE_PATH, MENU_PATH}) {
    const Flown open = fly(dir / "open.cfg", script, dir);
    EXPECT_EQ(open.exit_code, 0) << script << open.err;
  }

  bench::check::Findings f;
  bench::check::check_panel(dir / "open.cfg", {MODULE_DIR}, std::nullopt, f);
  const auto warned = starting(f, (dir / "open.cfg").string() + ":6: warning: [Window01] holds zeffosmall!oil_level");
  ASSERT_EQ(warned.size(), 1u) << joined(lines(f));
  EXPECT_NE(warned[0].find("it sets the oil to 0); give the section nomenu=1"), std::string::npos) << warned[0];
  EXPECT_NE(warned[0].find("[service-window-in-menu]"), std::string::npos) << warned[0];

  // The sample panel refuses the menu's way in, in one line, before flying.
  EXPECT_EQ(fly(SAMPLE, GAUGE_PATH, dir).exit_code, 0);
  const Flown kept = fly(SAMPLE, MENU_PATH, dir);
  EXPECT_EQ(kept.exit_code, 2);
  EXPECT_EQ(kept.err, "gauge-bench fly: " + (dir / "menu.flight").string() +
                          ":2: [Window01] has nomenu=1: the simulator's menu cannot open it, only a gauge's click "
                          "(click the gauge that opens it)\n");
}

}  // namespace
