// Flight scripts against the sample aircraft: each command, the errors with
// file and line, and the whole demo flight with its expectations.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "bench/draw/flight_camera.h"
#include "bench/host/numbers.h"
#include "bench/sim/flight.h"
#include "bench/sim/text_camera.h"
#include "host_ids.h"
#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;

const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";

// The order of the members matters: each is built from those above it, and they are destroyed in
// reverse. The flight goes first and the temporary folder last, so nothing here outlives the
// Bench, cockpit or folder it was given.
class Flights : public ::testing::Test {
 protected:
  TempDir sim;
  InFolder here{sim.path()};
  bench::host::Bench b;
  bench::sim::Aircraft aircraft{b};
  bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR}};
  bench::draw::BitmapStore store{{BITMAP_DIR}};
  bench::draw::Renderer renderer{store};
  std::ostringstream log;
  bench::draw::FlightCamera camera{renderer, cockpit};
  bench::sim::Flight flight{cockpit, aircraft, camera, sim.path(), sim / "frames", &log};

  // The second argument is the place put in front of messages, so a line run this way reports
  // itself as "test.flight:1: ..." however many lines ran before it.
  void run(const std::string& line) { flight.command(line, "test.flight:1"); }
  std::filesystem::path script(const std::string& text) {
    const auto file = sim / "test.flight";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before load() reads it. A second call in the same test overwrites the first script.
    std::ofstream(file) << text;
    return file;
  }
  // The faults load() gives for a script, or none.
  std::vector<std::string> faults_of(const std::string& text) {
    // load() only reads and checks, so a script can be judged here without flying it. The
    // ScriptError carries one entry for each faulty line, not just the first.
    try {
      flight.load(script(text));
      return {};
    } catch (const bench::sim::ScriptError& e) {
      return e.faults();
    }
  }
  // An empty string means that the line was accepted, and so that it also ran. Only FlightError is
  // turned into text; an exception of an unrelated type goes through and fails the test.
  std::string error_of(const std::string& line) {
    try {
      run(line);
      return "";
    } catch (const bench::sim::FlightError& e) {
      return e.what();
    }
  }
};

// print says what variables and elements hold now, as expect reads them.
TEST_F(Flights, PrintInterpolatesVariablesAndElements) {
  // The script counts elements from 1 and the gauge's vector from 0, so {asi.2} is compared with
  // elements()[1]. A frequency prints both as its raw hexadecimal value and in MHz, and doubled
  // braces come out as single ones.
  run("pin airspeed 61.5");
  run("run 1");
  run("print \"asi {airspeed} needle {asi.2}, nav {nav_frequency}, com {com.2} {{literal}}\"");
  const std::string said = log.str();
  EXPECT_NE(said.find("  asi 61.5 needle " + bench::host::number_text(cockpit.find("asi")->gauge->elements()[1].value) +
                      ", nav 0x1330 (113.30 MHz), com 121.000 {literal}\n"),
            std::string::npos)
      << said;
}

// Every form a number takes, in set, pin and expect alike.
TEST_F(Flights, SetPinAndExpectTakeDecimalHexAndFrequencies) {
  // The four texts are one value: 4224 is 0x1080, and 110.80 MHz is stored as the digits 1080 read
  // as hexadecimal, without the leading 1. "110.8" must give the same as "110.80", so the missing
  // last digit counts as 0.
  for (const char* value : {"4224", "0x1080", "110.80", "110.8"}) {
    run(std::string("set nav_frequency ") + value);
    EXPECT_EQ(b.get(TOKEN_NAV_FREQUENCY), 0x1080) << value;
    run(std::string("expect nav_frequency == ") + value);
    run(std::string("pin nav_frequency ") + value);
    EXPECT_EQ(b.get(TOKEN_NAV_FREQUENCY), 0x1080) << value;
    // The pin is released and the variable cleared after each form; otherwise the next form would
    // find 0x1080 already there and could pass without having set anything.
    run("release nav_frequency");
    run("set nav_frequency 0");
  }
  run("pin airspeed 0x20");
  run("run 1");
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 32);
  run("expect airspeed == 0x20");
  // The streamed message is evaluated only when the check fails, that is, when the list has an
  // entry. Calling front() outside such a message would be undefined on an empty list.
  EXPECT_TRUE(flight.result().failures.empty()) << flight.result().failures.front();
  run("set nav_frequency 113.30");
  // This expectation is meant to fail: the variable holds 113.30. The list was empty just before,
  // so exactly one entry must now be there, with the value given in both notations.
  run("expect nav_frequency == 117.95");
  ASSERT_EQ(flight.result().failures.size(), 1u);
  EXPECT_NE(flight.result().failures[0].find("nav_frequency is 0x1330 (113.30 MHz), expected == 117.95"),
            std::string::npos)
      << flight.result().failures[0];
}

TEST_F(Flights, ClicksReachTheGaugesOfShownWindows) {
  // The text after # is a comment inside the script line, and the command must ignore it. The
  // click opens the radio stack, which the next click needs: a gauge can be clicked only in a
  // shown window.
  run("click panelswitch 2   # the radio stack");
  EXPECT_TRUE(b.shown(WINDOW_RADIO_STACK));
  run("click com 8 in 1600");
  run("run 1");
  EXPECT_NEAR(b.get(TOKEN_COM_FREQUENCY), 119.0, 1e-9);
  // Here the target is a point and not an area number. It falls in the same button as area 2, so
  // it toggles the radio stack shut again, which the last check relies on to have window 1600
  // refused.
  run("click panelswitch 113,96");
  EXPECT_FALSE(b.shown(WINDOW_RADIO_STACK)) << "by the gauge's own pixels";
  // Between the buttons: refused before it runs.
  EXPECT_NE(error_of("click panelswitch 10,10").find("10,10 on gauge panelswitch is on none of its"),
            std::string::npos);
  EXPECT_FALSE(b.shown(WINDOW_RADIO_STACK));
  EXPECT_EQ(error_of("click com 8 in 1600"), "test.flight:1: window 1600 is not shown");
}

TEST_F(Flights, HoldsRepeatEveryUpdateAndDragsFollow) {
  // The count is in updates: 20 of them give one press and 19 repeats. At 0.01 for each, the
  // setting moves by 0.20, from 29.92 to 30.12.
  run("hold alt 3 20");
  EXPECT_NEAR(b.get(TOKEN_ALTIMETER_SETTING), 30.12, 1e-9) << "one press and 19 repeats";
  EXPECT_EQ(flight.result().updates, 20);
  run("hold asi 1 5");  // no repeat: one toggle
  EXPECT_TRUE(b.shown(WINDOW_AIRSPEED));
  // The points run from the bottom of the gauge to the top, and the lever follows them up to
  // 16384, full rich. The second drag starts where this one ended and stops about halfway, so its
  // result is checked with a tolerance of 64 and not exactly.
  run("drag mixture 196,470 196,236 196,0");
  EXPECT_EQ(b.get(TOKEN_MIXTURE), 16384);
  run("drag mixture 196,0 196,236");
  EXPECT_NEAR(b.get(TOKEN_MIXTURE), 8209, 64) << "halfway, in the placed gauge's pixels";
}

TEST_F(Flights, SettingsControlsAndExpectations) {
  run("pin airspeed 95");
  run("control throttle 0.5");
  // Two seconds make 36 updates, 18 to the second. The aircraft steps through them all with the
  // throttle at half, and the pinned airspeed must still read 95 afterwards.
  run("run 2s");
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 95) << "pinned";
  EXPECT_EQ(flight.result().updates, 36);
  run("expect airspeed == 95");
  run("expect asi.2 == 95");
  run("expect window 500 hidden");
  EXPECT_TRUE(flight.result().failures.empty());
  // The next three expectations are false on purpose. None of them throws: each adds one entry to
  // the list, in order, so the first entry is the airspeed one.
  run("expect airspeed > 100");
  run("expect window MAIN_PANEL hidden");
  run("expect sound outofoil");
  ASSERT_EQ(flight.result().failures.size(), 3u);
  EXPECT_EQ(flight.result().failures[0], "test.flight:1: airspeed is 95, expected > 100");
  // Releasing alone does not change what is checked; the update after it lets the aircraft write
  // its own airspeed, which is 0 as it stands on the ground.
  run("release airspeed");
  run("run 1");
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 0);
}

TEST_F(Flights, RunUntilStopsWhenTheConditionHoldsOrGivesUp) {
  run("click left 1");  // the switch sound
  run("expect sound lightswitch");
  run("click primer 1");
  run("expect event 66344");
  // The condition already holds after the primer click, so it is tested before the first update
  // and the command takes none.
  run("run until primer_strokes == 1 max 10");
  EXPECT_EQ(flight.result().updates, 0);
  run("control qnh 30.12");
  // Nothing turns the key to 4, so the wait uses up its whole limit of 12 updates and then records
  // a failed expectation instead of throwing.
  run("run until ignition_key == 4 max 12");
  EXPECT_EQ(flight.result().updates, 12);
  ASSERT_EQ(flight.result().failures.size(), 1u);
  EXPECT_NE(flight.result().failures[0].find("still not so"), std::string::npos);
}

TEST_F(Flights, SnapshotsAndTheContactSheet) {
  run("lighting night");
  run("run 3");
  // Three forms of the command: name with a caption, name with caption and a virtual cockpit
  // texture, and name with a window but no caption. The file names get a two-digit number in the
  // order of taking, hence 01-first.png.
  run("snapshot first \"The cockpit\"");
  run("snapshot texture \"Fuel\" vc Vcockpit01");
  run("snapshot window500 window 500");
  const auto& shots = flight.result().snapshots;
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].file.filename(), "01-first.png");
  EXPECT_EQ(shots[0].caption, "The cockpit");
  EXPECT_EQ(bench::draw::read_png(shots[0].file)->width(), 1400);
  EXPECT_EQ(bench::draw::read_png(shots[1].file)->height(), 512);
  const auto sheet = flight.write_contact_sheet("Test");
  EXPECT_TRUE(std::filesystem::is_regular_file(sheet));
  EXPECT_NE(log.str().find("01-first.png"), std::string::npos);
}

TEST_F(Flights, FilesGoUnderTheSimulatorFolderOnly) {
  // The folders in the path do not exist yet, so the command must make them. Paths that climb out
  // with .. or start at the root are refused instead.
  run("file Quillfen/marlowen/zeffooil.cfg 612.25");
  std::ifstream in(sim / "Quillfen/marlowen/zeffooil.cfg");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "612.25");
  EXPECT_NE(error_of("file ../escape.cfg 1").find("relative to the simulator folder"), std::string::npos);
  EXPECT_NE(error_of("file /tmp/escape.cfg 1").find("relative to the simulator folder"), std::string::npos);
}

TEST_F(Flights, MalformedLinesAreRefusedWithTheirPlace) {
  // Each pair is a line and a part of the message it must give. The pairs run in turn on one
  // flight, so some depend on what earlier ones left alone: "click oil_level 1" needs that gauge's
  // window to be still hidden. A new pair must be a line that is refused, since an accepted one
  // would change the state for those below it.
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
      {"drag mixture 196,440", "expected drag GAUGE x,y x,y … [in WINDOW]"},
      {"drag panelswitch 10,10 20,20", "10,10 on gauge panelswitch is on none of its"},
      {"drag mixture 196,440 196,9999", "196,9999 is outside gauge mixture"},
      {"click asi 512,10", "512,10 is outside gauge asi, which is 512x512 pixels"},
      {"click asi -1,10", "-1,10 is outside gauge asi"},
      {"click asi 1 twice", "expected click GAUGE TARGET [in WINDOW]"},
      {"click com 1 in 500", "window 500 holds no gauge \"com\""},
      {"click asi 1.5", "gauge asi has child areas 1 to 1, not 1.5"},
      {"select 1e10", "test.flight:1: a tuning selection: \"1e10\" is out of range (0 to 2147483647)"},
      {"select -1", "is out of range"},
      {"select 3x", "\"3x\" is not a whole number"},
      {"expect event -1", "\"-1\" is neither an event name nor an event number"},
      {"expect event nosuch", "neither an event name nor an event number"},
      {"expect", "expected expect CONDITION"},
      {"expect sound", "expected sound TEXT"},
      {"expect window 500 open", "expected shown or hidden"},
      {"expect airspeed == fast", "\"fast\" is not a number"},
      {"expect airspeed == nan", "\"nan\" is not a number"},
      {"run 10000000h", "\"10000000h\" is longer than the 24h of simulated time a run may take"},
      {"run 1e300", "longer than the 24h"},
      {"run 2.5", "is not a time"},
      {"run 3s 4s", "expected run TIME | run until CONDITION [max TIME]"},
      {"hold alt 3 25h", "longer than the 24h"},
      {"run until airspeed > 5 max 1441m", "longer than the 24h"},
      {"run until", "expected a condition"},
      {"set mixture 20000", "mixture: \"20000\" is out of range (0 to 16384)"},
      {"set ignition_key 2.5", "ignition_key: \"2.5\" is not a whole number"},
      {"set airspeed inf", "\"inf\" is not a number"},
      {"set course_deviation 3", "course_deviation is worked out by the aircraft at every step: pin it"},
      {"set 4294967296 1", "neither a variable name nor a token number"},
      {"set mixture", "expected set VARIABLE VALUE"},
      {"pin airspeed 1 2", "expected pin VARIABLE [VALUE]"},
      {"control throttle 2", "throttle: \"2\" is out of range (0 to 1)"},
      {"event nosuch", "\"nosuch\" is neither an event name nor an event number"},
      {"event starter 1e10", "an event value: \"1e10\" is out of range"},
      {"event starter -2147483649", "is out of range"},
      {"fail 5", "no gauge of the panel carries failure key 5 (they carry 3, 6, 7, 9, 12, 13, 14, 19, 20, 21)"},
      {"fail nosuch", "neither a failure name nor a failure key"},
      {"repair", "expected repair KEY"},
      {"trace on", "trace needs a trace file to switch: fly with --trace FILE"},
      {"trace maybe", "expected on or off, not \"maybe\""},
      {"lighting", "expected lighting day|dusk|night"},
      {"print two words", "expected print \"text\""},
      {"print \"rpm {rpmm}\"", "\"rpmm\" is neither a variable name nor a token number (did you mean \"rpm\"?)"},
      {"print \"open {rpm\"", "a { without its } in \"open {rpm\" ({{ writes one)"},
      {"print \"shut rpm}\"", "a } without its { in \"shut rpm}\" (}} writes one)"},
      {"print \"{}\"", "{} names nothing: {VARIABLE} or {GAUGE.N}"},
      {"print \"{asi.9}\"", "no element asi.9: gauge asi has elements 1 to 2"},
      {"clik asi 1", "unknown command \"clik\" (did you mean \"click\"?)"},
      {"click asj 1", "no window of the panel holds a gauge \"asj\" (did you mean \"asi\"?)"},
      {"event startr", "\"startr\" is neither an event name nor an event number (did you mean \"starter\"?)"},
      {"fail airspeed_indicatr", "(did you mean \"airspeed_indicator\"?)"},
      {"set nav_frequency 110.805", "nav_frequency: \"110.805\" is not a frequency in hundredths of a MHz"},
      {"expect nav_frequency == 99.99", "\"99.99\" is out of range (100 to 199.99)"},
      {"window 1600", "expected window ID show|hide|toggle"},
      {"window Vcockpit01 show", "the panel has no numbered window \"Vcockpit01\""},
      {"snapshot x/../../../escaped", "a snapshot name is a plain name"},
      {"snapshot ..", "a snapshot name is a plain name"},
      {"snapshot \"two words\"", "a snapshot name is a plain name"},
      {"snapshot x \"caption\" window", "expected snapshot NAME"},
      {"snapshot x \"caption\" extra words", "expected snapshot NAME"},
      {"file a", "expected file PATH TEXT"},
  };
  for (const auto& [line, fault] : cases) {
    const std::string e = error_of(line);
    // rfind with position 0 finds the text only at the very start, so this checks that the message
    // begins with the place; the next check looks for the fault anywhere in it.
    EXPECT_EQ(e.rfind("test.flight:1: ", 0), 0u) << line << ": " << e;
    EXPECT_NE(e.find(fault), std::string::npos) << line << ": " << e;
  }
  EXPECT_EQ(error_of("# a comment only"), "");
  EXPECT_EQ(error_of(""), "");
}

TEST_F(Flights, EveryFaultOfAScriptIsReportedBeforeAnythingFlies) {
  const auto faults = faults_of(
      "# three faults among good lines\n"
      "file Quillfen/marlowen/zeffooil.cfg 612\n"
      "run 10\n"
      "click nosuch 1\n"
      "snapshot fine\n"
      "select 1e10\n"
      "\n"
      "expect airspeed ~ 3\n"
      "run 1s\n");
  ASSERT_EQ(faults.size(), 3u);
  const std::string file = (sim / "test.flight").string();
  EXPECT_EQ(faults[0], file + ":4: no window of the panel holds a gauge \"nosuch\"");
  EXPECT_EQ(faults[1], file + ":6: a tuning selection: \"1e10\" is out of range (0 to 2147483647)");
  // Only the start is compared, because the message goes on to list what was expected.
  EXPECT_EQ(faults[2].rfind(file + ":8: expected one of", 0), 0u) << faults[2];
  // Nothing ran: no update, no file, no picture.
  EXPECT_EQ(flight.result().updates, 0);
  EXPECT_FALSE(std::filesystem::exists(sim / "Quillfen"));
  EXPECT_FALSE(std::filesystem::exists(sim / "frames"));
  try {
    flight.run(script("click nosuch 1\nrun 5\nclick asi 9\n"));
    ADD_FAILURE() << "flew";
  } catch (const bench::sim::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), file + ":1: no window of the panel holds a gauge \"nosuch\"\n" + file +
                                         ":3: gauge asi has child areas 1 to 1, not 9");
  }
  EXPECT_EQ(flight.result().updates, 0);
}

TEST_F(Flights, ALoadedScriptFliesWithItsFirstCommentAndPlannedLength) {
  flight.load(script("\n#\n#  The first comment  \n# the second\nrun 2s\nhold alt 3 10\nrun until rpm > 1 max 1m\n"
                     "drag mixture 196,470 196,236 196,0\n"));
  EXPECT_EQ(flight.first_comment(), "The first comment");
  // 2s is 36 updates, the hold 10, the wait at most 1m or 1080, and the drag 2, one for each move
  // between its three points: 1128 in all.
  EXPECT_EQ(flight.planned_updates(), 36 + 10 + 1080 + 2);
  EXPECT_EQ(flight.result().updates, 0);
  flight.check_outputs();
  EXPECT_FALSE(std::filesystem::exists(sim / "frames")) << "no pictures, no folder";
  const auto& result = flight.fly();
  // The engine never turns, so the wait runs to its limit and the updates flown equal those
  // planned. Had the condition held sooner, the flight would be shorter than its plan.
  EXPECT_EQ(result.updates, 36 + 10 + 1080 + 2);
  EXPECT_EQ(result.exit_code(), bench::sim::FLIGHT_EXPECTATION_FAILED) << "the engine never ran";
}

TEST_F(Flights, EventsComeAsFromTheKeyboardByNameOrNumber) {
  run("event starter");
  // A key event is its number and its value, and the value is 0 when the script gives none.
  EXPECT_EQ(b.key_events(), (std::vector<bench::host::KeyEvent>{{65931, 0}}));
  ASSERT_FALSE(b.log().empty());
  EXPECT_EQ(b.log().back().kind, bench::host::LogEntry::Kind::key_event);
  EXPECT_EQ(b.log().back().id, 65931u);
  EXPECT_FALSE(b.log().back().from_area);
  EXPECT_EQ(b.get(TOKEN_IGNITION_KEY), 4) << "the aircraft turned the key";
  run("expect event starter");
  run("expect event 65931");
  // 0x1018B is 65931 in hexadecimal, so the three expectations name one and the same event. They
  // only look it up and do not count as sent events.
  run("expect event 0x1018B");
  EXPECT_TRUE(flight.result().failures.empty()) << flight.result().failures.front();
  EXPECT_EQ(flight.result().key_events, 1);
  run("event mixture_set 8192");
  EXPECT_EQ(b.get(TOKEN_MIXTURE), 8192);
  run("event 65773 -935");
  EXPECT_EQ(b.get(TOKEN_MIXTURE), 0) << "a negative value as the simulator sends it";
  // A snapshot starts the record of events afresh. The starter event was found before it, and the
  // same expectation must fail after it.
  run("snapshot after");
  run("expect event starter");
  ASSERT_EQ(flight.result().failures.size(), 1u);
  EXPECT_EQ(flight.result().failures[0], "test.flight:1: event starter was not sent since the last snapshot");
}

TEST_F(Flights, FailuresAreSetAndRepairedByNameOrKey) {
  run("pin airspeed 80");
  run("run 1");
  run("fail pitot_static");
  EXPECT_TRUE(b.failed(3));
  // Setting a pinned variable moves the pin, so the host now gives 20. The needle must stay at 80,
  // since the failed system keeps the gauge from following.
  run("set airspeed 20");
  run("run 1");
  run("expect asi.2 == 80");
  run("repair 3");
  EXPECT_FALSE(b.failed(3));
  // A key that no gauge carries is refused with an exception, which would end the test here, so
  // each name the aircraft offers must match a failure on the panel.
  for (const auto& f : bench::sim::Aircraft::failures()) {
    run(std::string("fail ") + f.name);
    EXPECT_TRUE(b.failed(f.key)) << f.name << ": every key the aircraft names is one the panel carries";
  }
  run("run 1");
  EXPECT_TRUE(flight.result().failures.empty()) << flight.result().failures.front();
}

TEST_F(Flights, TraceSwitchesThroughWhatTheProgramConnects) {
  std::vector<bool> switched;
  // The callback must be in place before the script is read: without one, "trace on" is refused as
  // having no trace file to switch.
  flight.trace_switch = [&](bool on) { switched.push_back(on); };
  flight.run(script("trace on\nrun 2\ntrace off\n"));
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
}

TEST_F(Flights, SetGivesTheAircraftItsOwnStateWhilePinHoldsAVariable) {
  // The mixture lever set rich by the script: the engine starts as if the
  // lever had been moved; a pinned host value alone would not reach it.
  const std::string start =
      "click primer 1\nrun 10\nclick ignition 2\nrun 5\nclick ignition 2\nrun 5\nclick ignition 2\nrun 5\n"
      "hold ignition 2 3s\nrun 5s\n";
  // The start script pumps the primer, turns the key step by step and holds it in the start
  // position. It never touches the mixture lever, so the engine can run only if "set" reached the
  // aircraft's own state.
  flight.run(script("set mixture 16384\n" + start + "expect engine_running == 1\nexpect rpm > 500\n"));
  EXPECT_TRUE(flight.result().failures.empty()) << flight.result().failures.front();
  EXPECT_EQ(aircraft.state().mixture, 16384);
  run("set mixture 0");
  run("run 1s");
  run("expect engine_running == 0");
  // A variable may be named by its token number, here 77.
  run("set 77 5");
  EXPECT_EQ(b.get(TOKEN_NAV_CARD_Y), 5) << "a variable the aircraft does not drive is set as it is";
  // One second of updates passes with the aircraft working out its own rpm, and the pinned value
  // must survive them all.
  run("pin rpm 1234");
  run("run 1s");
  EXPECT_EQ(b.get(TOKEN_ENGINE_RPM), 1234);
  run("set rpm 10");
  EXPECT_EQ(b.get(TOKEN_ENGINE_RPM), 10) << "the pin holds the script's latest value";
  // With the pin gone, the aircraft's own value returns at the next update. The engine was stopped
  // above by the lean mixture, so that value lies below the 10 just set.
  run("release rpm");
  run("run 1");
  EXPECT_LT(b.get(TOKEN_ENGINE_RPM), 10);
  EXPECT_TRUE(flight.result().failures.empty()) << flight.result().failures.front();
}

TEST_F(Flights, AFlightWithoutSnapshotsNeedsNoOutputFolder) {
  // The output path has two missing levels. With no snapshot to store, neither flying nor the
  // contact sheet may create them, and the sheet's path comes back empty.
  bench::sim::Flight elsewhere{cockpit, aircraft, camera, sim.path(), sim / "not" / "yet", &log};
  const auto& result = elsewhere.run(script("run 3\nexpect airspeed == 0\n"));
  EXPECT_EQ(result.exit_code(), bench::sim::FLIGHT_OK);
  EXPECT_EQ(elsewhere.write_contact_sheet("Title"), std::filesystem::path());
  EXPECT_FALSE(std::filesystem::exists(sim / "not"));
}

TEST_F(Flights, OutputsAreCheckedBeforeFlyingAndWriteFaultsAreNotFailedExpectations) {
  std::ofstream(sim / "a-file") << "x";
  bench::sim::Flight into_file{cockpit, aircraft, camera, sim.path(), sim / "a-file", &log};
  into_file.load(script("run 5\n"));
  EXPECT_THROW(into_file.check_outputs(), bench::sim::OutputError) << "--out is a file";
  // Here the output folder would have to lie below a regular file, so it cannot be created. The
  // script has a snapshot, and the fault must come from the check before flying.
  bench::sim::Flight under_file{cockpit, aircraft, camera, sim.path(), sim / "a-file" / "frames", &log};
  try {
    under_file.run(script("run 5\nsnapshot one\n"));
    ADD_FAILURE() << "flew";
  } catch (const bench::sim::OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write pictures into"), std::string::npos) << e.what();
  }
  EXPECT_EQ(flight.result().updates, 0) << "checked before the first update";

  // A picture that cannot be written stops the flight as an output fault.
  std::filesystem::create_directories(sim / "frames" / "01-one.png");
  try {
    flight.run(script("run 2\nsnapshot one\nexpect airspeed > 1000\n"));
    ADD_FAILURE() << "flew on";
  } catch (const bench::sim::OutputError& e) {
    EXPECT_NE(std::string(e.what()).find(":2: "), std::string::npos) << e.what();
  }
  EXPECT_TRUE(flight.result().failures.empty()) << "not reported as a failed expectation";
}

TEST_F(Flights, PicturesAreWrittenOnlyInsideTheOutputFolder) {
  TempDir outside;
  std::filesystem::create_directories(sim / "frames");
  // The link has the very name the first picture will get and points out of the folder. Following
  // it would create planted.png in the other folder, so the snapshot must fail instead.
  std::filesystem::create_symlink(outside / "planted.png", sim / "frames" / "01-one.png");
  EXPECT_THROW(flight.run(script("snapshot one\n")), bench::sim::OutputError);
  EXPECT_FALSE(std::filesystem::exists(outside / "planted.png"));
  // The first line is a proper one, and only the snapshot name is at fault, hence exactly one. The
  // script is only loaded, so its file is not written either.
  EXPECT_TRUE(faults_of("file frames/01-x/keep placeholder\nsnapshot x/../../../escaped\n").size() == 1);
}

// Without drawing the snapshots are texts: those files are guarded alike,
// and each is named as it is written.
TEST_F(Flights, SnapshotTextsAreWrittenOnlyInsideTheOutputFolder) {
  TempDir outside;
  bench::sim::TextCamera texts{cockpit};
  std::filesystem::create_directories(sim / "frames");
  std::ofstream(outside / "planted.txt") << "kept\n";
  std::filesystem::create_symlink(outside / "planted.txt", sim / "frames" / "01-one.txt");
  bench::sim::Flight linked{cockpit, aircraft, texts, sim.path(), sim / "frames", &log};
  EXPECT_THROW(linked.run(script("snapshot one\n")), bench::sim::OutputError);
  std::ifstream planted(outside / "planted.txt");
  // The file already existed and was reachable through the link, so its text, not just its
  // presence, shows that nothing was written to it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "kept\n");

  // The first link has to go so that the snapshot succeeds this time. Only the contact sheet's
  // name is then a link, and the sheet is the one write that must fail.
  std::filesystem::remove(sim / "frames" / "01-one.txt");
  std::filesystem::create_symlink(outside / "sheet.txt", sim / "frames" / "contact-sheet.txt");
  bench::sim::Flight sheet{cockpit, aircraft, texts, sim.path(), sim / "frames", &log};
  sheet.run(script("snapshot one\n"));
  EXPECT_EQ(sheet.result().snapshots.at(0).file.filename(), "01-one.txt");
  EXPECT_THROW(sheet.write_contact_sheet("title"), bench::sim::OutputError);
  EXPECT_FALSE(std::filesystem::exists(outside / "sheet.txt"));
}

TEST_F(Flights, FilesDoNotLeaveTheSimulatorFolderThroughLinks) {
  TempDir outside;
  std::filesystem::create_directory_symlink(outside.path(), sim / "away");
  std::filesystem::create_directories(sim / "real");
  std::filesystem::create_directory_symlink(sim / "real", sim / "here");
  // The target of this link does not exist, so a plain test for existence would take the path for
  // a free name. Opening it for writing would create the file outside.
  std::filesystem::create_symlink(outside / "nothing-yet", sim / "dangling");
  EXPECT_NE(error_of("file away/x.cfg 1").find("away/x.cfg leads out of the simulator folder through a symbolic link"),
            std::string::npos);
  EXPECT_NE(error_of("file dangling 1").find("leads out of the simulator folder"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(outside / "x.cfg"));
  EXPECT_FALSE(std::filesystem::exists(outside / "nothing-yet"));
  // The link leads to another folder below the simulator's, so the write goes through and lands at
  // the real place. What counts is where the path ends, not that it has a link in it.
  run("file here/inside.cfg 7");
  EXPECT_TRUE(std::filesystem::is_regular_file(sim / "real" / "inside.cfg")) << "a link that stays inside is fine";
  std::filesystem::create_symlink(sim / "real" / "inside.cfg", sim / "to-inside.cfg");
  run("file to-inside.cfg 8");
  std::ifstream rewritten(sim / "real" / "inside.cfg");
  std::string text;
  rewritten >> text;
  EXPECT_EQ(text, "8");
  // A link made after the script was read is caught when the line runs.
  flight.load(script("file later/x.cfg 1\n"));
  // The path was in order when the script was loaded. Only now does the link lead it outside, so
  // fly() has to check again just before it writes.
  std::filesystem::create_directory_symlink(outside.path(), sim / "later");
  EXPECT_THROW(flight.fly(), bench::sim::FlightError);
  EXPECT_FALSE(std::filesystem::exists(outside / "x.cfg"));
  // A special file is not opened at all (a FIFO would block the bench).
  ASSERT_EQ(mkfifo((sim / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(run("file fifo 1"), bench::sim::OutputError);
}

TEST(DemoFlight, FliesFromColdAndDarkToTheOilServiceWithEveryExpectationMet) {
  TempDir sim;
  // The flight writes into these files, so it works on a copy and leaves the aircraft's own folder
  // unchanged.
  std::filesystem::copy(AIRCRAFT / "Quillfen", sim / "Quillfen", std::filesystem::copy_options::recursive);
  InFolder here(sim.path());
  bench::host::Bench b;
  bench::sim::Aircraft aircraft(b);
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  bench::draw::Renderer renderer(store);
  std::ostringstream log;
  bench::draw::FlightCamera camera(renderer, cockpit);
  bench::sim::Flight flight(cockpit, aircraft, camera, sim.path(), sim / "frames", &log);
  const auto result = flight.run(AIRCRAFT / "flights/demo.flight");
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << "\n" << log.str();
  EXPECT_EQ(result.snapshots.size(), 20u);
  EXPECT_TRUE(renderer.missing().empty()) << *renderer.missing().begin();
  for (const auto& s : result.snapshots) EXPECT_TRUE(std::filesystem::is_regular_file(s.file)) << s.file;
  // Both sound files are there for Windows to play.
  EXPECT_EQ(log.str().find("no such file"), std::string::npos) << log.str();
  // at() throws if the sound was never played, so a missing entry fails the test as well as a
  // count of 0.
  EXPECT_GT(result.sounds.at("Quillfen\\sounds\\outofoil.wav"), 0);
  // The heater saved the engine state over the flight.
  std::ifstream hours(sim / "Quillfen/marlowen/zeffoengine.cfg");
  // The 0 stays if the file is missing, so the comparison below then fails instead of reading an
  // unset value.
  double saved = 0;
  hours >> saved;
  EXPECT_GT(saved, 1234.5 + 100);
}

}  // namespace

// A caption says what its picture shows, and the flight proves it: since
// the snapshot before, an expectation or a wait for a condition.
TEST(DemoFlight, EverySnapshotIsProvenByWhatComesBeforeIt) {
  std::ifstream in(AIRCRAFT / "flights/demo.flight");
  // True once an expectation or a wait has been seen since the last snapshot. Two snapshots in a
  // row therefore fail at the second. Only lines that begin with the command count; an indented
  // one is passed over.
  bool proven = false;
  int line_number = 0, snapshots = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (line.rfind("expect ", 0) == 0 || line.rfind("run until ", 0) == 0) proven = true;
    if (line.rfind("snapshot ", 0) != 0) continue;
    ++snapshots;
    EXPECT_TRUE(proven) << "demo.flight:" << line_number << ": " << line;
    proven = false;
  }
  // The count matches the 20 pictures of the flown demo. It also catches a script that could not
  // be opened, where the loop would see no line and check nothing.
  EXPECT_EQ(snapshots, 20);
}
