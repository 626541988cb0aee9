// Flight scripts against the sample aircraft: each command, the errors with
// file and line, and the whole demo flight with its expectations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bench/draw/flight_camera.h"
#include "bench/sim/flight.h"
#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;

const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";

// The modules find their files from the current folder: the simulator's.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

class Flights : public ::testing::Test {
 protected:
  TempDir sim;
  InFolder here{sim.path()};
  bench::Bench b;
  bench::Aircraft aircraft{b};
  bench::Cockpit cockpit{b, bench::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR}};
  bench::render::BitmapStore store{{BITMAP_DIR}};
  bench::render::Renderer renderer{store};
  std::ostringstream log;
  bench::render::FlightCamera camera{renderer, cockpit};
  bench::Flight flight{cockpit, aircraft, camera, sim.path(), sim / "frames", &log};

  void run(const std::string& line) { flight.command(line, "test.flight:1"); }
  std::string error_of(const std::string& line) {
    try {
      run(line);
      return "";
    } catch (const bench::FlightError& e) {
      return e.what();
    }
  }
};

TEST_F(Flights, ClicksReachTheGaugesOfShownWindows) {
  run("click panelswitch 2   # the radio stack");
  EXPECT_TRUE(b.shown(1600));
  run("click com 8 in 1600");
  run("run 1");
  EXPECT_NEAR(b.get(23), 119.0, 1e-9);
  run("click panelswitch 113,96");
  EXPECT_FALSE(b.shown(1600)) << "by the gauge's own pixels";
  // Between the buttons: refused before it runs.
  EXPECT_NE(error_of("click panelswitch 10,10").find("10,10 on gauge panelswitch is on none of its"), std::string::npos);
  EXPECT_FALSE(b.shown(1600));
  EXPECT_EQ(error_of("click com 8 in 1600"), "test.flight:1: window 1600 is not shown");
}

TEST_F(Flights, HoldsRepeatEveryUpdateAndDragsFollow) {
  run("hold alt 3 20");
  EXPECT_NEAR(b.get(76), 30.12, 1e-9) << "one press and 19 repeats";
  EXPECT_EQ(flight.result().updates, 20);
  run("hold asi 1 5");  // no repeat: one toggle
  EXPECT_TRUE(b.shown(300));
  run("drag mixture 196,470 196,236 196,0");
  EXPECT_EQ(b.get(130), 16384);
  run("drag mixture 196,0 196,236");
  EXPECT_NEAR(b.get(130), 8209, 64) << "halfway, in the placed gauge's pixels";
}

TEST_F(Flights, SettingsControlsAndExpectations) {
  run("pin airspeed 95");
  run("control throttle 0.5");
  run("run 2s");
  EXPECT_EQ(b.get(61), 95) << "pinned";
  EXPECT_EQ(flight.result().updates, 36);
  run("expect airspeed == 95");
  run("expect asi.2 == 95");
  run("expect window 500 hidden");
  EXPECT_TRUE(flight.result().failures.empty());
  run("expect airspeed > 100");
  run("expect window MAIN_PANEL hidden");
  run("expect sound outofoil");
  ASSERT_EQ(flight.result().failures.size(), 3u);
  EXPECT_EQ(flight.result().failures[0], "test.flight:1: airspeed is 95, expected > 100");
  run("release airspeed");
  run("run 1");
  EXPECT_EQ(b.get(61), 0);
}

TEST_F(Flights, RunUntilStopsWhenTheConditionHoldsOrGivesUp) {
  run("click left 1");  // the switch sound
  run("expect sound lightswitch");
  run("click primer 1");
  run("expect event 66344");
  run("run until primer_strokes == 1 max 10");
  EXPECT_EQ(flight.result().updates, 0);
  run("control qnh 30.12");
  run("run until ignition_key == 4 max 12");
  EXPECT_EQ(flight.result().updates, 12);
  ASSERT_EQ(flight.result().failures.size(), 1u);
  EXPECT_NE(flight.result().failures[0].find("still not so"), std::string::npos);
}

TEST_F(Flights, SnapshotsAndTheContactSheet) {
  run("lighting night");
  run("run 3");
  run("snapshot first \"The cockpit\"");
  run("snapshot texture \"Fuel\" vc Vcockpit01");
  run("snapshot window500 window 500");
  const auto& shots = flight.result().snapshots;
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].file.filename(), "01-first.png");
  EXPECT_EQ(shots[0].caption, "The cockpit");
  bench::render::Surface png(cairo_image_surface_create_from_png(shots[0].file.string().c_str()));
  EXPECT_EQ(cairo_image_surface_get_width(png.get()), 1400);
  bench::render::Surface vc(cairo_image_surface_create_from_png(shots[1].file.string().c_str()));
  EXPECT_EQ(cairo_image_surface_get_height(vc.get()), 512);
  const auto sheet = flight.write_contact_sheet("Test");
  EXPECT_TRUE(std::filesystem::is_regular_file(sheet));
  EXPECT_NE(log.str().find("01-first.png"), std::string::npos);
}

TEST_F(Flights, FilesGoUnderTheSimulatorFolderOnly) {
  run("file Quillfen/marlowen/zeffooil.cfg 612.25");
  std::ifstream in(sim / "Quillfen/marlowen/zeffooil.cfg");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "612.25");
  EXPECT_NE(error_of("file ../escape.cfg 1").find("relative to the simulator folder"), std::string::npos);
  EXPECT_NE(error_of("file /tmp/escape.cfg 1").find("relative to the simulator folder"), std::string::npos);
}

TEST_F(Flights, MalformedLinesAreRefusedWithTheirPlace) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fly away", "unknown command \"fly\""},
      {"click nosuch 1", "no window of the panel holds a gauge \"nosuch\""},
      {"click oil_level 1", "no shown window holds a gauge \"oil_level\""},
      {"click asi 2", "gauge asi has child areas 1 to 1, not 2"},
      {"click asi 0", "child areas 1 to 1"},
      {"click asi x,1", "\"x\" is not a number"},
      {"click asi 1 in 9999", "the panel has no window \"9999\""},
      {"run soon", "is not a time"},
      {"run -3s", "is not a time"},
      {"set nothing 1", "neither a variable name nor a token number"},
      {"control flaps 1", "the aircraft has no control \"flaps\""},
      {"lighting noon", "lighting must be day, dusk or night"},
      {"snapshot x \"unclosed", "a quoted text has no closing quote"},
      {"snapshot x window 12345", "the panel has no window \"12345\""},
      {"expect airspeed ~ 3", "expected one of"},
      {"expect asi.7 == 1", "no element asi.7"},
      {"window 500 open", "expected show, hide or toggle"},
      {"drag mixture 1 2", "drag points are x,y"},
  };
  for (const auto& [line, fault] : cases) {
    const std::string e = error_of(line);
    EXPECT_EQ(e.rfind("test.flight:1: ", 0), 0u) << line << ": " << e;
    EXPECT_NE(e.find(fault), std::string::npos) << line << ": " << e;
  }
  EXPECT_EQ(error_of("# a comment only"), "");
  EXPECT_EQ(error_of(""), "");
}

TEST(DemoFlight, FliesFromColdAndDarkToTheOilServiceWithEveryExpectationMet) {
  TempDir sim;
  std::filesystem::copy(AIRCRAFT / "Quillfen", sim / "Quillfen", std::filesystem::copy_options::recursive);
  InFolder here(sim.path());
  bench::Bench b;
  bench::Aircraft aircraft(b);
  bench::Cockpit cockpit(b, bench::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR});
  bench::render::BitmapStore store({BITMAP_DIR});
  bench::render::Renderer renderer(store);
  std::ostringstream log;
  bench::render::FlightCamera camera(renderer, cockpit);
  bench::Flight flight(cockpit, aircraft, camera, sim.path(), sim / "frames", &log);
  const auto result = flight.run(AIRCRAFT / "flights/demo.flight");
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << "\n" << log.str();
  EXPECT_EQ(result.snapshots.size(), 20u);
  EXPECT_TRUE(renderer.missing().empty()) << *renderer.missing().begin();
  for (const auto& s : result.snapshots) EXPECT_TRUE(std::filesystem::is_regular_file(s.file)) << s.file;
  // Both sound files are there for Windows to play.
  EXPECT_EQ(log.str().find("no such file"), std::string::npos) << log.str();
  EXPECT_GT(result.sounds.at("Quillfen\\sounds\\outofoil.wav"), 0);
  // The heater saved the engine state over the flight.
  std::ifstream hours(sim / "Quillfen/marlowen/zeffoengine.cfg");
  double saved = 0;
  hours >> saved;
  EXPECT_GT(saved, 1234.5 + 100);
}

}  // namespace
