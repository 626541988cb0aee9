// The viewer's session without its window: presses through the bench's
// clicks at window points, the recording replayed by a flight to the same
// state, hot reload keeping what it should and starting the module again,
// a module that fails to load, and the tooltip table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bench/draw/flight_camera.h"
#include "bench/sim/flight.h"
#include "bench/sim/variable_values.h"
#include "bench/view/session.h"
#include "bench/view/tooltips.h"
#include "host_ids.h"
#include "tests/bench/draw_support.h"

namespace {

using testing_support::InFolder;
using testing_support::TempDir;
using bench::view::Fit;
using bench::view::Session;

// The panel configuration is read here in the source tree, while Quillfen is copied into each
// test's own folder, so a test may delete or replace its files.
const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";
const Fit ONE{1, 0, 0};

// What a replay must come back to.
struct EndState {
  // Keyed by token and holding just the tokens asked for, so two end states compare fairly only if
  // both were read with the same list.
  std::map<uint32_t, double> variables;
  std::set<uint32_t> windows;
};

// Reads the live bench, so it has to run before the bench is destroyed. A replay is handed the
// token list of the viewed session, which gives both maps the same keys.
EndState end_state(bench::host::Bench& b, const std::vector<uint32_t>& tokens) {
  EndState s;
  for (uint32_t t : tokens) s.variables[t] = b.get(t);
  s.windows = b.shown_windows();
  return s;
}

// Gives each test a simulator folder of its own. The members are built from top to bottom, and
// both `here` and `options` take their path from `sim`, so `sim` has to stay first. Tests build
// their Session from `options` in the body, after the fixture constructors have finished.
class Sessions : public ::testing::Test {
 protected:
  TempDir sim;
  InFolder here{sim.path()};
  bench::view::SessionOptions options{.config = AIRCRAFT / "panel/panel.cfg",
                                      .modules = {MODULE_DIR},
                                      .bitmaps = {BITMAP_DIR},
                                      .sim = sim.path()};

  Sessions() { std::filesystem::copy(AIRCRAFT / "Quillfen", sim / "Quillfen", std::filesystem::copy_options::recursive); }

  // Runs a recording with fly's flight in a fresh bench.
  EndState replay(const std::string& script, const std::vector<uint32_t>& tokens, bench::sim::FlightResult& result) {
    // The same name on each call: a second replay in one test overwrites the first one's file and
    // its frames folder is shared.
    const auto file = sim / "recording.flight";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the flight opens it.
    std::ofstream(file) << script;
    // Each object below takes the ones above it, so the order of these declarations is the order
    // they need. They are destroyed in reverse, the bench last.
    bench::host::Bench b;
    bench::sim::Aircraft aircraft(b);
    bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(options.config), {MODULE_DIR});
    bench::draw::BitmapStore store({BITMAP_DIR});
    bench::draw::Renderer renderer(store);
    bench::draw::FlightCamera camera(renderer, cockpit);
    std::ostringstream log;
    bench::sim::Flight flight(cockpit, aircraft, camera, sim.path(), sim / "frames", &log);
    // Replaces whatever the caller's result held, so a result can be reused for the next replay.
    result = flight.run(file);
    return end_state(b, tokens);
  }
};

// Window points of the sample panel at scale 1.
constexpr double COM_POWER[] = {975, 107};
constexpr double IGNITION_UP[] = {543, 556};
// Just the x is fixed: the drag changes y, from 660 where it is pressed up to 500 and then past
// the top.
constexpr double MIXTURE_X = 864;

// One session is worked by hand, its recording is replayed in a fresh bench, and both end states
// are compared. The session lives in an inner block, so it is gone before the replay starts; the
// script, the tokens and the end state are declared outside to outlast it.
TEST_F(Sessions, PressesHoldsAndDragsReplayWithFlyToTheSameState) {
  std::string script;
  EndState viewed;
  std::vector<uint32_t> tokens;
  {
    Session s(options);
    for (int i = 0; i < 12; ++i) s.update();  // past the start-up counts
    // Press and release with no update between them are recorded as a click, here "click com 2".
    s.press(ONE, COM_POWER[0], COM_POWER[1]);
    s.release();
    s.update();
    s.press(ONE, IGNITION_UP[0], IGNITION_UP[1]);  // held: the key turns on to START
    // The twelve updates between press and release become the 12 of "hold ignition 2 12".
    for (int i = 0; i < 12; ++i) s.update();
    s.release();
    for (int i = 0; i < 3; ++i) s.update();
    s.press(ONE, MIXTURE_X, 660);
    // Eight moves, y = 640, 620 and so on down to 500, each followed by an update so that the drag
    // spreads over several steps. The move to 470 after the loop is the ninth.
    for (double y = 640; y >= 500; y -= 20) {
      s.move(ONE, MIXTURE_X, y);
      s.update();
    }
    s.move(ONE, MIXTURE_X + 40, 470);  // past the gauge's top: at its edge
    s.update();
    s.release();
    // Opening the window has to come first: the next press falls inside it, and the recording then
    // names the area as "asi 1 in 300".
    s.toggle_window(WINDOW_AIRSPEED, "key 4");
    s.press(ONE, 28 + 240, 39 + 240);  // the airspeed close-up: closes itself
    s.release();
    // Pinned before it is set, so the updates that follow do not put the aircraft's own airspeed
    // over the 42.5.
    s.pin_variable(TOKEN_AIRSPEED);
    s.set_variable(TOKEN_AIRSPEED, 42.5);
    // No update runs between these two settings, so the recording keeps just the last: the text
    // expected below goes straight from the airspeed to "control throttle 0.35".
    s.set_control("throttle", 0.3);
    s.set_control("throttle", 0.35);
    for (int i = 0; i < 5; ++i) s.update();
    EXPECT_EQ(s.bench().get(TOKEN_AIRSPEED), 42.5) << "pinned";
    s.release_variable(TOKEN_AIRSPEED);
    s.update();
    // Script, tokens and end state are taken with no update between them, so all three describe
    // the same moment.
    script = s.recording();
    tokens = s.variables_read();
    viewed = end_state(s.bench(), tokens);
    EXPECT_EQ(s.bench().get(TOKEN_IGNITION_KEY), 3) << "the key sprang back to BOTH";
    EXPECT_EQ(s.bench().get(TOKEN_MIXTURE), 16384) << "the mixture followed the drag to rich";
  }
  EXPECT_NE(script.find("click com 2\n"), std::string::npos) << script;
  EXPECT_NE(script.find("hold ignition 2 12\n"), std::string::npos) << script;
  EXPECT_NE(script.find("drag mixture "), std::string::npos) << script;
  EXPECT_NE(script.find("window 300 show\nclick asi 1 in 300\n"), std::string::npos) << script;
  // Searched for as one string, which checks the order of these lines and that nothing stands
  // between them, as well as their text. The five updates above are "run 5", the one after the
  // release "run 1".
  EXPECT_NE(script.find("pin airspeed\nset airspeed 42.5\ncontrol throttle 0.35\nrun 5\nrelease airspeed\nrun 1\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("expect event 65931\n"), std::string::npos) << "the starter";
  EXPECT_NE(script.find("expect window 300 hidden\n"), std::string::npos);
  EXPECT_NE(script.find("expect sound Quillfen\\sounds\\lightswitch.wav\n"), std::string::npos);

  bench::sim::FlightResult result;
  const EndState replayed = replay(script, tokens, result);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_EQ(replayed.windows, viewed.windows);
  // Compared without a tolerance: the replay must arrive at exactly the same doubles. The lookup
  // with at() finds each token because both maps were filled from one list.
  for (const auto& [token, value] : viewed.variables) EXPECT_EQ(replayed.variables.at(token), value) << token;
  EXPECT_EQ(result.snapshots.size(), 1u) << "a picture of the end";

  // The expectations are checked: a changed one fails the replay.
  std::string wrong = script;
  const auto at = wrong.find("expect ignition_key == 3");
  ASSERT_NE(at, std::string::npos);
  // 24 is the length of "expect ignition_key == 3", so the replacement swaps the whole expectation
  // and leaves the rest of the line alone. The assertion before it stops the test if the text is
  // absent, since replace would throw at npos.
  wrong.replace(at, 24, "expect ignition_key == 2");
  replay(wrong, tokens, result);
  // Exactly one: the changed line fails and the expectations around it still hold.
  EXPECT_EQ(result.failures.size(), 1u);
}

// The inspector takes only what a script takes: a value fly would refuse is
// not set and not recorded, and the session says why; the recording still
// replays.
TEST_F(Sessions, ValuesAScriptWouldRefuseAreNotTakenAndTheRecordingReplays) {
  std::string script;
  std::vector<uint32_t> tokens;
  EndState viewed;
  {
    Session s(options);
    for (int i = 0; i < 12; ++i) s.update();
    // Each row is a value to refuse and a part of the reason expected. The ignition key has two
    // rows because 2.7 fails for not being whole, while 5 is whole but beyond its range.
    const struct {
      uint32_t token;
      double value;
      const char* why;
    } refused[] = {
        {TOKEN_AIRSPEED, -5, "out of range"},
        {TOKEN_IGNITION_KEY, 2.7, "is not a whole number"},
        {TOKEN_IGNITION_KEY, 5, "out of range"},
    };
    for (const auto& r : refused) {
      // Read afresh for each row, so the check is that this refusal changed nothing, whatever the
      // value was.
      const double before = s.bench().get(r.token);
      const std::string why = s.set_variable(r.token, r.value);
      EXPECT_NE(why.find(r.why), std::string::npos) << why;
      EXPECT_EQ(s.bench().get(r.token), before);
    }
    // An empty string means the value was taken; anything else is the reason for refusing it.
    EXPECT_NE(s.set_control("throttle", 1.5), "");
    // A good value for a variable refused twice above: the refusals did not stop it from being
    // set, and the recording has a line to show for it.
    EXPECT_EQ(s.set_variable(TOKEN_IGNITION_KEY, 2), "");
    s.update();
    script = s.recording();
    tokens = s.variables_read();
    viewed = end_state(s.bench(), tokens);
  }
  EXPECT_EQ(script.find("set airspeed -5"), std::string::npos) << script;
  EXPECT_EQ(script.find("ignition_key 2.7"), std::string::npos) << script;
  EXPECT_EQ(script.find("throttle 1.5"), std::string::npos) << script;
  EXPECT_NE(script.find("set ignition_key 2\n"), std::string::npos) << script;
  bench::sim::FlightResult result;
  const EndState replayed = replay(script, tokens, result);
  EXPECT_EQ(result.exit_code(), bench::sim::FLIGHT_OK) << (result.failures.empty() ? "" : result.failures.front());
  // Comparing the maps whole covers the tokens as well as their values.
  EXPECT_EQ(replayed.variables, viewed.variables);
}

// The number keys are the simulator's menu: they cannot open the oil
// service window (nomenu=1), whose gauge still can.
TEST_F(Sessions, TheKeysRefuseANomenuWindowThatItsGaugeOpens) {
  Session s(options);
  // The refusal is checked in four places: the return value, the window itself, the log's reason,
  // and the recording, which must not mention the window.
  EXPECT_FALSE(s.toggle_window(WINDOW_OIL_SERVICE, "key 2"));
  EXPECT_FALSE(s.bench().shown(WINDOW_OIL_SERVICE));
  EXPECT_EQ(s.log().lines().back().text,
            "window 500 (Oil service) not opened (key 2): [Window01] has nomenu=1, so only a gauge's click opens it");
  EXPECT_EQ(s.recorder().script().find("window 500"), std::string::npos) << s.recorder().script();
  // The same call on a window the keys may open, to show that the refusal belongs to the window
  // and not to the keys.
  EXPECT_TRUE(s.toggle_window(WINDOW_AIRSPEED, "key 4"));
  EXPECT_TRUE(s.bench().shown(WINDOW_AIRSPEED));
  for (int i = 0; i < 12 * 18; ++i) s.update();
  s.press(ONE, 905 + 77, 286 + 77);  // the oil gauge, the engine stopped and parked
  s.release();
  EXPECT_TRUE(s.bench().shown(WINDOW_OIL_SERVICE));
}

TEST_F(Sessions, TheLogNamesEventsWindowsSoundsAndMissingFiles) {
  // A link leading out of the simulator folder counts as no file.
  std::filesystem::remove(sim / "Quillfen/sounds/lightswitch.wav");
  // The link's target exists, so a lookup that merely followed links would report "found". The
  // copy had to be removed first, as a link cannot be made over an existing file.
  std::filesystem::create_symlink(AIRCRAFT / "Quillfen/sounds/lightswitch.wav", sim / "Quillfen/sounds/lightswitch.wav");
  Session s(options);
  std::vector<std::string> played;
  // `path` is the name as the module gave it, backslashes included; `file` is empty when the
  // simulator folder has no such file.
  s.on_sound = [&](const std::string& path, const std::optional<std::filesystem::path>& file) {
    played.push_back(path + (file ? " found" : " missing"));
  };
  s.update();
  s.press(ONE, IGNITION_UP[0], IGNITION_UP[1]);
  s.release();
  s.press(ONE, 20 + 105, 20 + 105);  // the airspeed indicator opens its close-up
  s.release();
  std::string all;
  // Joined here, before the window is hidden below, so that later line is not in `all` and is
  // checked as the log's last line instead.
  for (const auto& l : s.log().lines()) all += std::string(bench::view::log_kind_name(l.kind)) + ": " + l.text + "\n";
  // Each with its sender, named as every command names areas.
  EXPECT_NE(all.find("event: magneto_right (65929) from ignition area 1.2 (click 2) handler\n"), std::string::npos) << all;
  EXPECT_NE(all.find("window: 300 shown from asi area 1.1 (click 1) handler\n"), std::string::npos) << all;
  EXPECT_NE(all.find("sound: Quillfen\\sounds\\lightswitch.wav (no such file in the simulator folder: Windows would "
                     "play its default sound) from ignition area 1.2 (click 2) handler\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find(" from left update\n"), std::string::npos) << "the side panel's lights, sent as it updates";
  s.show_window(300, false, "key 3");
  EXPECT_EQ(s.log().lines().back().text, "300 hidden from menu (key 3)");
  EXPECT_NE(all.find("element list: update alt\n"), std::string::npos) << all;
  // The whole list is compared: the ignition click plays one sound and the click on the airspeed
  // indicator none.
  EXPECT_EQ(played, std::vector<std::string>{"Quillfen\\sounds\\lightswitch.wav missing"});
}

// A module folder of its own with copies of both modules beside links to
// their bitmap folders, as a rebuild would leave them.
class Reloads : public Sessions {
 protected:
  TempDir modules;
  Reloads() {
    // The .so files are copied because the tests overwrite them and change their times; the bitmap
    // folders are left alone by the tests, so links will do.
    for (const char* m : {"zeffosmall", "zeffoVC", "standin"}) {
      std::filesystem::copy_file(std::filesystem::path(MODULE_DIR) / (std::string(m) + ".so"), modules / (std::string(m) + ".so"));
      std::filesystem::create_directory_symlink(std::filesystem::path(MODULE_DIR) / m, modules / m);
    }
    // Takes effect because a test builds its Session later, in its body.
    options.modules = {modules.path()};
  }
  static std::size_t gauges_of(Session& s, const std::string& window) {
    return s.cockpit().window(window)->gauges.size();
  }
  // The text of the first string element of the main panel's com gauge. A radio that is off gives
  // an empty text, which "no string" keeps apart from a gauge with no string element at all.
  static std::string com_text(Session& s) {
    for (const auto& e : s.cockpit().find("com", s.cockpit().window("MAIN_PANEL"))->gauge->elements())
      if (e.kind == ELEMENT_STRING) return e.text;
    return "no string";
  }
  // Counts over all windows, adding 1 for each gauge whose module has this name. It is the number
  // the log gives after a reload.
  static int placed_of(Session& s, const std::string& module) {
    int n = 0;
    for (const auto& w : s.cockpit().windows())
      for (const auto& g : w.gauges) n += g.gauge->module().name() == module;
    return n;
  }
  static bool logged(Session& s, const std::string& text) {
    for (const auto& l : s.log().lines())
      if (l.text == text) return true;
    return false;
  }
  // Throws on an unknown name, so a misspelt module fails the test with a message. The reference
  // is to the session's own slot.
  bench::view::ModuleSlot& slot(Session& s, const std::string& name) {
    for (auto& m : s.modules())
      if (m.name == name) return m;
    throw std::logic_error("no slot " + name);
  }
};

TEST_F(Reloads, AReloadPlacesTheGaugesAgainAndKeepsVariablesAircraftAndWindows) {
  Session s(options);
  for (int i = 0; i < 3; ++i) s.update();
  ASSERT_FALSE(com_text(s).empty()) << "the radio shows its frequency";
  s.press(ONE, COM_POWER[0], COM_POWER[1]);  // the radio off: state of the module
  s.release();
  s.update();
  ASSERT_EQ(com_text(s), "");
  s.pin_variable(TOKEN_AIRSPEED);
  s.set_variable(TOKEN_AIRSPEED, 77);
  s.set_control("throttle", 0.6);
  s.toggle_window(WINDOW_AIRSPEED, "test");
  const std::size_t main_gauges = gauges_of(s, "MAIN_PANEL");
  // Counted before the reload, to be compared with the number the reload reports.
  const int placed = placed_of(s, "zeffosmall");

  s.reload(slot(s, "zeffosmall"));
  EXPECT_EQ(gauges_of(s, "MAIN_PANEL"), main_gauges);
  EXPECT_EQ(gauges_of(s, "Vcockpit01"), 2u);
  EXPECT_TRUE(s.bench().shown(WINDOW_AIRSPEED));
  // Read before any update, so this shows the value itself survived the reload. The same check
  // after the next update shows that the pin did too.
  EXPECT_EQ(s.bench().get(TOKEN_AIRSPEED), 77);
  EXPECT_TRUE(s.pinned(TOKEN_AIRSPEED));
  EXPECT_EQ(s.aircraft().control("throttle"), 0.6);
  s.update();
  EXPECT_EQ(s.bench().get(TOKEN_AIRSPEED), 77) << "still pinned against the aircraft";
  EXPECT_FALSE(com_text(s).empty()) << "module-wide state from its initial values: the radio is on again";
  EXPECT_EQ(slot(s, "zeffosmall").reloads, 1);
  EXPECT_TRUE(logged(s, "module zeffosmall reloaded from " + (modules / "zeffosmall.so").string() + ": " +
                           std::to_string(placed) +
                           " gauges placed again; its module-wide state starts from its initial values"));
  s.press(ONE, COM_POWER[0], COM_POWER[1]);  // the new gauges take clicks
  s.release();
  s.update();
  EXPECT_EQ(com_text(s), "");
  EXPECT_NE(s.recording().find("# Not checked: a module was reloaded"), std::string::npos);
}

TEST_F(Reloads, AModuleThatFailsToLoadLeavesItsGaugesOutAndTheViewerRunsOn) {
  Session s(options);
  s.update();
  std::filesystem::copy_file(BROKEN_MODULE, modules / "zeffosmall.so", std::filesystem::copy_options::overwrite_existing);
  s.reload(slot(s, "zeffosmall"));
  EXPECT_NE(slot(s, "zeffosmall").error.find((modules / "zeffosmall.so").string() + ": not a gauge module: no Linkage export"),
            std::string::npos)
      << slot(s, "zeffosmall").error;
  // The panel holds 19 gauges when all is well, so 17 of them came from the module that failed.
  EXPECT_EQ(gauges_of(s, "MAIN_PANEL"), 2u) << "the stand-in module's two stay";
  EXPECT_EQ(gauges_of(s, "Vcockpit01"), 2u) << "the other module's gauges stay";
  for (int i = 0; i < 3; ++i) s.update();
  // A press where a gauge used to be must be harmless.
  s.press(ONE, COM_POWER[0], COM_POWER[1]);  // nothing there now
  s.release();
  EXPECT_TRUE(logged(s, "module zeffosmall failed to load: " + (modules / "zeffosmall.so").string() +
                           ": not a gauge module: no Linkage export; its gauges are left out"));

  std::filesystem::copy_file(std::filesystem::path(MODULE_DIR) / "zeffosmall.so", modules / "zeffosmall.so",
                             std::filesystem::copy_options::overwrite_existing);
  // The slot stays usable after a failure: with a good file back in place, a reload clears the
  // error and puts the gauges back.
  s.reload(slot(s, "zeffosmall"));
  EXPECT_TRUE(slot(s, "zeffosmall").error.empty());
  EXPECT_EQ(gauges_of(s, "MAIN_PANEL"), 19u);
  s.update();
  EXPECT_FALSE(com_text(s).empty());
}

// A file that cannot be a module is not copied at all, and the copy of one
// that fails to load is removed: the private folder holds only the loaded
// modules' copies.
TEST_F(Reloads, NoCopyIsKeptOfAFileThatDoesNotLoad) {
  Session s(options);
  // Two levels above a module's copy lies the folder with one entry per copy. It is found through
  // zeffoVC because that module stays loaded throughout this test.
  const auto copies = slot(s, "zeffoVC").copy.parent_path().parent_path();
  const auto count = [&] {
    return std::distance(std::filesystem::directory_iterator(copies), std::filesystem::directory_iterator());
  };
  const auto loaded = count();  // a copy of each module loaded
  ASSERT_GE(loaded, 2);
  std::filesystem::copy_file(BROKEN_MODULE, modules / "zeffosmall.so", std::filesystem::copy_options::overwrite_existing);
  s.reload(slot(s, "zeffosmall"));
  EXPECT_FALSE(slot(s, "zeffosmall").error.empty());
  // The old copy went and the broken one did not stay: had it been kept, the count would equal
  // `loaded` again.
  EXPECT_EQ(count(), loaded - 1) << "the broken module's copy is gone";
  // 65 MiB, sparse: more than a module may hold.
  std::filesystem::resize_file(modules / "zeffosmall.so", std::uintmax_t{65} << 20);
  s.reload(slot(s, "zeffosmall"));
  EXPECT_NE(slot(s, "zeffosmall").error.find((modules / "zeffosmall.so").string() +
                                             ": not a loadable module (larger than the 64 MiB a module may have)"),
            std::string::npos)
      << slot(s, "zeffosmall").error;
  EXPECT_EQ(count(), loaded - 1) << "nothing was copied";
}

TEST_F(Reloads, AChangedFileIsReloadedOnceItHasSettled) {
  Session s(options);
  EXPECT_FALSE(s.check_modules(0.0));
  const auto file = modules / "zeffoVC.so";
  // Moves the time on from the file's own, so the change is visible without touching the contents.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_FALSE(s.check_modules(1.0)) << "just changed: it may still be being written";
  EXPECT_FALSE(s.check_modules(1.1));
  // The change was first seen at 1.0. At 1.1 it had stood for 0.1 s, which is too short; at 1.4 it
  // has stood for 0.4 s and the module is loaded.
  EXPECT_TRUE(s.check_modules(1.4));
  EXPECT_EQ(slot(s, "zeffoVC").reloads, 1);
  EXPECT_EQ(slot(s, "zeffosmall").reloads, 0);
  EXPECT_FALSE(s.check_modules(3.0)) << "once";
}

TEST(ChangeWatch, ALoadWaitsTillTheFileStaysTheSame) {
  using bench::view::FileStamp;
  const auto t = std::filesystem::file_time_type::clock::now();
  // A stamp is a time, a size and whether the file exists. `writing` and `written` differ in size
  // alone, so a growing file must count as changed even when its time stands still.
  const FileStamp loaded{t, 100, true}, writing{t + std::chrono::seconds(1), 50, true},
      written{t + std::chrono::seconds(1), 120, true}, gone{};
  bench::view::ChangeWatch w(loaded);
  EXPECT_FALSE(w.changed(loaded, 0));
  EXPECT_FALSE(w.changed(writing, 1));
  EXPECT_FALSE(w.changed(written, 1.2)) << "still growing";
  EXPECT_FALSE(w.changed(gone, 1.6)) << "removed before the new file is written";
  // `written` was first seen at 1.2, half a second ago, but the missing file at 1.6 started the
  // wait anew. Counted from 1.7, it is still too soon at 1.9 and long enough at 2.0.
  EXPECT_FALSE(w.changed(written, 1.7));
  EXPECT_FALSE(w.changed(written, 1.9));
  EXPECT_TRUE(w.changed(written, 2.0));
  // Makes the new file the one to compare with; otherwise it would be reported as changed again.
  w.loaded(written);
  EXPECT_FALSE(w.changed(written, 5));
}

// The variables' entry takes what options and scripts take.
TEST_F(Sessions, TheEntryTakesDecimalHexAndFrequencies) {
  Session s(options);
  // A frequency is kept as its digits written in hex, without the leading 1: 110.80 becomes
  // 0x1080, which is 4224 in decimal, and 117.95 becomes 0x1795.
  const struct {
    uint32_t token;
    const char* text;
    double value;  // NAN: refused
    const char* fault;
  } cases[] = {
      {TOKEN_NAV_FREQUENCY, "0x1080", 0x1080, ""},
      {TOKEN_NAV_FREQUENCY, "4224", 0x1080, ""},
      {TOKEN_NAV_FREQUENCY, "110.80", 0x1080, ""},
      {TOKEN_NAV_FREQUENCY, "117.95", 0x1795, ""},
      {TOKEN_NAV_FREQUENCY, "110.805", NAN, "nav_frequency: \"110.805\" is not a frequency in hundredths of a MHz"},
      {TOKEN_NAV_FREQUENCY, "99.5", NAN, "nav_frequency: \"99.5\" is out of range (100 to 199.99)"},
      {TOKEN_AIRSPEED, "0x40", 64, ""},
      {TOKEN_AIRSPEED, "61.5", 61.5, ""},
      {TOKEN_AIRSPEED, "fast", NAN, "airspeed: \"fast\" is not a number"},
  };
  for (const auto& c : cases) {
    // Several rows in a row expect the same value, so the variable is reset first; otherwise a
    // setting that did nothing would pass on the value left by the row before.
    s.bench().set(c.token, -1);
    const std::string fault = s.set_variable(c.token, c.text);
    EXPECT_EQ(fault, c.fault) << c.text;
    // NAN equals nothing, itself included, so refused rows are told by isnan.
    if (!std::isnan(c.value)) {
      EXPECT_EQ(s.bench().get(c.token), c.value) << c.text;
    }
  }
  EXPECT_EQ(bench::sim::value_text(TOKEN_NAV_FREQUENCY, 0x1080), "0x1080 (110.80 MHz)");
  // The variable counts steps of 0.0125 degrees from 100: (200 - 100) / 0.0125 = 8000, and the
  // text turns it back into 200.
  EXPECT_EQ(bench::sim::value_text(TOKEN_OIL_TEMPERATURE, (200 - 100) / 0.0125), "8000 (200 °F)");
  EXPECT_EQ(bench::sim::value_text(TOKEN_HEADING_RADIANS, 3.141592653589793 / 2), "1.5707963267948966 (90°)");
}

TEST_F(Sessions, EveryTooltipTheModulesCarryHasATextInTheTable) {
  Session s(options);
  std::set<uint32_t> ids;
  // A gauge may have no mouse areas at all, hence the null check; otherwise the list runs to its
  // end marker. An id of 0 stands for no tooltip.
  for (const auto& g : s.bench().placed())
    for (const MOUSERECT* r = g->header().mouse_rect; r != nullptr && r->kind != MOUSE_END_OF_LIST; ++r)
      if (r->tooltip_id != 0) ids.insert(r->tooltip_id);
  // Also guards the loop below, which would pass without checking anything if no ids had been
  // gathered.
  EXPECT_EQ(ids.size(), 17u);
  for (uint32_t id : ids) EXPECT_NE(bench::view::tooltip_text(id), nullptr) << id;
  EXPECT_EQ(bench::view::tooltip_line(43823), "Tachometer and engine hours (tooltip 43823)");
  // An id without a text falls back to its number, and 0 gives an empty line.
  EXPECT_EQ(bench::view::tooltip_line(12345), "tooltip 12345");
  EXPECT_EQ(bench::view::tooltip_line(0), "");
}

}  // namespace
