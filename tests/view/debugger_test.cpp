// The viewer's session as a gauge debugger, without its window: watched
// histories, breaks of every kind, a rewind against a fresh flight to the
// same update, the chain behind a needle and behind a toggle, coverage,
// the stress run on a panel that lacks a window, and a second build that
// differs in one table value.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bench/view/session.h"
#include "host_ids.h"
#include "tests/bench/draw_support.h"
#include "tests/view/other_build.h"

namespace {

using bench::view::Fit;
using bench::view::PanelMark;
using bench::view::Session;
using testing_support::other_build;
using testing_support::InFolder;
using testing_support::TempDir;

const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";
// Scale 1 and no shift, so window points and panel points are the same numbers.
const Fit ONE{1, 0, 0};
// Window points of the sample panel at scale 1.
constexpr double IGNITION_UP[] = {543, 556};
constexpr double ASI_FACE[] = {125, 125};

// A simulator folder with the aircraft's sounds.
std::filesystem::path sim_folder(const TempDir& dir, const std::string& name) {
  // Each name gets its own copy of the aircraft's files, so two sessions can fly without sharing a
  // folder.
  const auto sim = dir.path() / name;
  std::filesystem::create_directories(sim);
  std::filesystem::copy(AIRCRAFT / "Quillfen", sim / "Quillfen", std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(sim / "Quillfen/marlowen");
  return sim;
}

// The config can be replaced, which the stress test uses to fly a panel of its own.
bench::view::SessionOptions options_for(const std::filesystem::path& sim,
                                        const std::filesystem::path& config = AIRCRAFT / "panel/panel.cfg") {
  return {.config = config, .modules = {MODULE_DIR}, .bitmaps = {BITMAP_DIR}, .sim = sim};
}

// Everything a picture and the inspector show: every host variable the
// gauges read, every element's result, angle and text, the shown windows.
std::string everything(Session& s) {
  std::ostringstream o;
  // 17 significant digits tell any two different doubles apart, so equal texts mean equal values
  // and not just values that round alike.
  o.precision(17);
  for (uint32_t t : s.variables_read()) o << "var " << t << " = " << s.bench().get(t) << "\n";
  for (const auto& w : s.cockpit().windows())
    for (const auto& g : w.gauges)
      for (std::size_t e = 0; e < g.gauge->elements().size(); ++e) {
        const auto& el = g.gauge->elements()[e];
        // Elements are numbered from 1, as in the names the session takes, so a mismatch can be
        // looked up directly.
        o << g.gauge->name() << "." << e + 1 << " " << el.value << " " << el.x << " " << el.y << " " << el.angle
          << " '" << el.text << "' " << el.drawn << "\n";
      }
  for (uint32_t w : s.bench().shown_windows()) o << "window " << w << "\n";
  return o.str();
}

class Debugger : public ::testing::Test {
 protected:
  // The order of these members matters: sim is built inside dir, and here needs sim to exist. They
  // are destroyed in reverse, so the current folder is moved back before dir goes.
  TempDir dir;
  std::filesystem::path sim = sim_folder(dir, "sim");
  InFolder here{sim};
};

TEST_F(Debugger, WatchedValuesKeepTheirHistoryAndBadNamesAreRefused) {
  Session s(options_for(sim));
  // The three forms of a watch: a host variable by name, an element's value as gauge.number, and
  // an element's text with ".text" added.
  s.watch("airspeed");
  s.watch("asi.2");
  s.watch("com.2.text");
  s.pin_variable(TOKEN_AIRSPEED);
  for (int i = 1; i <= 30; ++i) {
    // Update i sees 2 * i, so update 10 holds 20 and the last one, 30, holds 60.
    s.set_variable(TOKEN_AIRSPEED, i * 2.0);
    s.update();
  }
  ASSERT_EQ(s.watches().size(), 3u);
  const auto& speed = s.watches()[0];
  ASSERT_EQ(speed.samples().size(), 31u) << "one when watched, then one an update";
  EXPECT_EQ(speed.samples().back().value, 60);
  EXPECT_EQ(speed.samples().back().update, 30);
  EXPECT_EQ(speed.at(10)->value, 20);
  // The low end is 0 from the sample taken when the watch was set, before the first update.
  EXPECT_EQ(speed.range(), (std::pair<double, double>{0, 60}));
  EXPECT_EQ(s.watches()[1].samples().back().value, s.cockpit().find("asi")->gauge->elements()[1].value);
  EXPECT_EQ(s.watches()[2].samples().back().text, s.cockpit().find("com")->gauge->elements()[1].text);

  // One name for each way to be wrong: unknown variable, element past the end, element 0 where
  // counting starts at 1, unknown gauge and unknown field.
  for (const std::string bad : {"no_such_variable", "asi.9", "asi.0", "nothere.1", "asi.2.colour"})
    EXPECT_THROW(s.watch(bad), std::invalid_argument) << bad;
  // Removing the first watch moves the others down, so what was at index 1 is now in front.
  s.unwatch(0);
  EXPECT_EQ(s.watches().front().target().name, "asi.2");
}

TEST_F(Debugger, EachKindOfBreakFiresWhenItComesToHoldAndSaysWhich) {
  struct Case {
    const char* condition;
    std::function<void(Session&)> cause;
  };
  const std::vector<Case> cases = {
      {"airspeed > 90",
       [](Session& s) {
         // Pinned first, so that the value set is still there when the update tests the condition.
         s.pin_variable(TOKEN_AIRSPEED);
         s.set_variable(TOKEN_AIRSPEED, 95);
       }},
      {"asi.2 >= 90",
       [](Session& s) {
         s.pin_variable(TOKEN_AIRSPEED);
         s.set_variable(TOKEN_AIRSPEED, 95);
       }},
      {"event beacon_off", [](Session& s) { s.send_event("beacon_off", 0); }},
      {"window 300 shown",
       [](Session& s) {
         s.press(ONE, ASI_FACE[0], ASI_FACE[1]);
         s.release();
       }},
      {"sound lightswitch",
       [](Session& s) {
         s.press(ONE, IGNITION_UP[0], IGNITION_UP[1]);
         s.release();
         s.send_event("nav_lights_on", 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    // A new session for each case keeps breaks, open windows and variables from carrying over to
    // the next.
    Session s(options_for(sim));
    // Any break still pending after these updates is taken and dropped, so it can't be mistaken
    // for the one under test.
    for (int i = 0; i < 20; ++i) s.update();  // past the start-up's own sounds
    (void)s.take_break();
    s.add_break(c.condition);
    // An update without the cause comes first; only if it stays silent does the later break prove
    // that the cause set it off.
    s.update();
    EXPECT_FALSE(s.take_break()) << "nothing happened yet";
    c.cause(s);
    s.update();
    const auto fired = s.take_break();
    // The text is dereferenced below, so a missing break must end the test here.
    ASSERT_TRUE(fired);
    EXPECT_NE(fired->find(std::string("break: ") + c.condition), std::string::npos) << *fired;
    bool logged = false;
    for (const auto& l : s.log().lines()) logged = logged || l.text == *fired;
    EXPECT_TRUE(logged) << "the log says which fired";
    // Only the comparisons contain '>' and describe a state that can go on holding; 95 still
    // exceeds 90 at the next update, yet must not fire again.
    if (std::string(c.condition).find('>') != std::string::npos) {
      s.update();
      EXPECT_FALSE(s.take_break()) << "a state fires as it comes to hold, not again while it holds";
    }
  }
  Session s(options_for(sim));
  // Conditions are checked when they are added, so a misspelt one throws at once instead of never
  // firing.
  for (const std::string bad : {"airspeed >> 3", "window 4242 shown", "event no_such", "asi.7 > 1", ""})
    EXPECT_THROW(s.add_break(bad), bench::sim::FlightError) << bad;
  EXPECT_THROW(s.send_event("no_such_event", 0), bench::sim::FlightError);
}

TEST_F(Debugger, ARewindComesBackToWhatAFreshFlightShowsAtThatUpdate) {
  // The same inputs at the same updates, one session rewound, one flown afresh.
  const auto drive = [](Session& s, long to) {
    // Inputs at step u go in before the update that raises the count to u + 1. Driving to 170
    // therefore includes the presses up to 151 but not the mixture change at 200, which only the
    // 260-update flight reaches.
    for (long u = 0; u < to; ++u) {
      if (u == 12) s.press(ONE, IGNITION_UP[0], IGNITION_UP[1]);  // held to START
      if (u == 30) s.release();
      if (u == 40) s.set_control("throttle", 0.6);
      if (u == 150) s.press(ONE, ASI_FACE[0], ASI_FACE[1]);
      if (u == 151) s.release();
      if (u == 200) s.set_variable(TOKEN_MIXTURE, 9000);
      s.update();
    }
  };
  // Declared outside the block so the texts outlive the first session, which is gone before the
  // fresh one starts.
  std::string rewound, recorded_then, later;
  {
    Session s(options_for(sim));
    drive(s, 260);
    later = everything(s);
    EXPECT_EQ(s.earliest(), 0);
    EXPECT_EQ(s.latest(), 260);
    // Update 170 lies after the window was opened and before the mixture change, so the rewind has
    // to undo an input and keep others.
    s.seek(170);
    EXPECT_EQ(s.updates(), 170);
    EXPECT_TRUE(s.in_past());
    rewound = everything(s);
    s.seek(260);
    EXPECT_EQ(everything(s), later) << "scrubbing on again comes back to the end";
    s.seek(170);
    // Updating from a past moment cuts the history there: the latest becomes 170 + 1 = 171, and
    // 200 can no longer be reached.
    s.update();  // resumes here: what came after is dropped
    EXPECT_EQ(s.latest(), 171);
    EXPECT_THROW(s.seek(200), std::out_of_range);
    recorded_then = s.recording();
  }
  // A folder of its own, so the fresh flight can't pick up anything the first one left behind.
  const auto fresh_sim = sim_folder(dir, "fresh");
  const InFolder there(fresh_sim);
  Session fresh(options_for(fresh_sim));
  drive(fresh, 170);
  EXPECT_EQ(everything(fresh), rewound);
  // Brings this flight to 171 updates, the point where the other recording was taken; neither has
  // an input at that step.
  fresh.update();
  // Drops everything through the line with the marker text and compares the rest. Without the
  // marker, substr throws, so a changed heading shows as an error and not as a false match.
  const auto body = [](const std::string& r) { return r.substr(r.find("\n", r.find("(with the simulator"))); };
  EXPECT_EQ(body(fresh.recording()), body(recorded_then)) << "the recording goes on from the past moment";
}

TEST_F(Debugger, TheChainBehindANeedleAndBehindAToggle) {
  Session s(options_for(sim));
  s.pin_variable(TOKEN_AIRSPEED);
  s.set_variable(TOKEN_AIRSPEED, 95);
  for (int i = 0; i < 40; ++i) s.update();
  const bench::sim::CockpitGauge& asi = *s.cockpit().find("asi");
  // Asks anew at each call, because the chain is read again after the failure is set. Index 1 is
  // the element named asi.2.
  const auto text = [&] {
    std::string out;
    for (const auto& l : s.why(asi, 1)) out += l.what + ": " + l.value + "\n";
    return out;
  };
  const std::string chain = text();
  EXPECT_NE(chain.find("asi.2: needle"), std::string::npos) << chain;
  EXPECT_NE(chain.find("source airspeed (61): 95, pinned\n"), std::string::npos) << chain;
  EXPECT_NE(chain.find("table step: between entries"), std::string::npos) << chain;
  EXPECT_NE(chain.find("angle drawn: "), std::string::npos) << chain;
  EXPECT_EQ(chain.find("held by failure"), std::string::npos) << chain;
  // A right-click on the panel asks for the same chain: at the dial's middle
  // the needle, not the face drawn under it.
  const auto view = s.placed();
  const auto at_face = bench::view::hit(view, ONE, ASI_FACE[0], ASI_FACE[1]);
  ASSERT_TRUE(at_face && at_face->gauge == &asi);
  // Uses the point the hit test returned, so the press position and the choice of element are
  // tested together.
  EXPECT_EQ(s.element_at(asi, at_face->placed), 1u);

  // The variable then drops from 95 to 40 under the failure, and the chain must say the needle is
  // held.
  s.set_failure(3, true);  // pitot_static
  s.set_variable(TOKEN_AIRSPEED, 40);
  s.update();
  EXPECT_NE(text().find("held by failure: pitot_static: keeps its last reading"), std::string::npos) << text();

  // Without a toggle there is no cause to give.
  EXPECT_FALSE(s.why_window(300));
  s.press(ONE, ASI_FACE[0], ASI_FACE[1]);
  s.release();
  const auto cause = s.why_window(300);
  ASSERT_TRUE(cause);
  // 40 updates and one more after the failure make 41, so a press now comes before update 42.
  EXPECT_EQ(cause->text(), "asi area 1.1 (click 1) handler, before update 42");
  s.toggle_window(300, "key 4");
  // The newest toggle replaces the earlier cause, even though no update has run between them.
  EXPECT_EQ(s.why_window(300)->text(), "key 4, before update 42");

  s.send_event("starter", 0);
  // An event sent through the session itself is put down to the inspector, not to a gauge.
  EXPECT_EQ(s.why_event(65931)->text(), "inspector, before update 42");
  // The left panel's switches send their state at its updates.
  ASSERT_TRUE(s.why_event(66059));
  // rfind from position 0 tests only the start of the text; the update number after it is left
  // open.
  EXPECT_EQ(s.why_event(66059)->text().rfind("left update, update ", 0), 0u) << s.why_event(66059)->text();
}

TEST_F(Debugger, CoverageMarksWhatThisSessionNeverPressedOrChanged) {
  Session s(options_for(sim));
  for (int i = 0; i < 3; ++i) s.update();
  // Matches the whole text of a mark, so "area 1" can't be taken for "area 10".
  const auto has = [](const std::vector<PanelMark>& marks, const std::string& text) {
    for (const auto& m : marks)
      if (m.text == text) return true;
    return false;
  };
  // Updates alone must not count as coverage: nothing was pressed and the needle has not moved.
  auto marks = s.coverage_marks();
  EXPECT_TRUE(has(marks, "asi area 1 never pressed"));
  EXPECT_TRUE(has(marks, "asi.2 needle 421 never changed"));
  // One press and one change of speed should clear exactly the two marks looked for above.
  s.press(ONE, ASI_FACE[0], ASI_FACE[1]);
  s.release();
  s.pin_variable(TOKEN_AIRSPEED);
  s.set_variable(TOKEN_AIRSPEED, 80);
  for (int i = 0; i < 3; ++i) s.update();
  marks = s.coverage_marks();
  EXPECT_FALSE(has(marks, "asi area 1 never pressed"));
  EXPECT_FALSE(has(marks, "asi.2 needle 421 never changed"));
  for (const auto& m : marks) {
    const auto& g = s.cockpit().windows()[m.window].gauges[m.gauge];
    // A mark's index counts areas or elements depending on its kind, so the box must be looked up
    // accordingly. Each mark left needs some width to be drawn on the panel.
    const bench::host::Box box = m.kind == PanelMark::Kind::area ? g.gauge->areas()[m.index].box : s.element_box(g, m.index);
    EXPECT_GT(box.w, 0) << m.text;
  }
}

TEST_F(Debugger, TheStressRunFindsAToggleOfAWindowThePanelLacksAndPutsAllBack) {
  // The stream that writes this file is a temporary, closed at the end of its statement, so the
  // whole text is on disk before the session reads it.
  const auto config = dir.path() / "lacking.cfg";
  // An airspeed indicator alone: its face opens window 300, which is not here.
  std::ofstream(config, std::ios::binary) << "; ---------------------------------------------\r\n"
                                             "; Test panel: one instrument, no close-ups\r\n"
                                             "; ---------------------------------------------\r\n"
                                             "[Window Titles]\r\n"
                                             "Window00 = Main panel\r\n\r\n"
                                             "[Window00]\r\n"
                                             "ident = MAIN_PANEL\r\n"
                                             "size_mm = 300 , 300\r\n"
                                             "visible=1\r\n"
                                             "background_color=10,10,10\r\n"
                                             "gauge00=zeffosmall!asi,  20,20,210,210\r\n";
  Session s(options_for(sim, config));
  s.pin_variable(TOKEN_AIRSPEED);
  s.set_variable(TOKEN_AIRSPEED, 55);
  for (int i = 0; i < 5; ++i) s.update();
  // Both the visible state and the recording are kept, since the run could restore one and still
  // leave its clicks in the other.
  const std::string before = everything(s);
  const std::string recording = s.recording();
  const auto marks = s.stress();
  bool toggle = false;
  // The other findings don't matter; one mark naming the toggle, the click that led to it and the
  // undefined window is enough.
  for (const auto& m : marks)
    toggle = toggle || m.text.find("asi toggles window 300 (after a click on area 1), which the panel does not define") !=
                           std::string::npos;
  EXPECT_TRUE(toggle) << (marks.empty() ? "no findings" : marks.front().text);
  EXPECT_EQ(everything(s), before) << "the run leaves no trace";
  EXPECT_EQ(s.recording(), recording);
  // The session must also still work after the run: one more update has to give the needle the
  // pinned 55.
  s.update();
  EXPECT_EQ(s.cockpit().find("asi")->gauge->elements()[1].value, 55);
}

TEST_F(Debugger, ASecondBuildThatDiffersInOneTableValueShowsAtThatNeedle) {
  const auto other = other_build(MODULE_DIR, dir.path() / "other");
  Session s(options_for(sim));
  s.pin_variable(TOKEN_AIRSPEED);
  s.set_variable(TOKEN_AIRSPEED, 100);
  // Compared with its own build first: a difference here would come from the comparison itself and
  // not from a changed table.
  s.compare_with(MODULE_DIR);
  for (int i = 0; i < 30; ++i) s.update();
  EXPECT_TRUE(s.comparing());
  std::string same;
  for (const auto& d : s.differences()) same += d.text + "\n";
  EXPECT_TRUE(s.differences().empty()) << "the same build:\n" << same;

  // Switches the comparison in the middle of the flight, after 30 updates, so the second build
  // joins a session already running.
  s.compare_with(other);
  s.press(ONE, IGNITION_UP[0], IGNITION_UP[1]);  // presses reach both builds
  s.release();
  for (int i = 0; i < 30; ++i) s.update();
  const auto diffs = s.differences();
  std::string listed;
  for (const auto& d : diffs) listed += d.text + "\n";
  // Exactly one, so the changed value shows at its needle and nowhere else. Asserted because
  // diffs[0] is read next.
  ASSERT_EQ(diffs.size(), 1u) << listed;
  EXPECT_EQ(s.cockpit().windows()[diffs[0].window].gauges[diffs[0].gauge].gauge->name(), "asi");
  EXPECT_EQ(diffs[0].index, 1u);
  EXPECT_NE(diffs[0].text.find("asi.2: angle"), std::string::npos) << diffs[0].text;
  // A folder that doesn't exist is refused with an exception.
  EXPECT_THROW(s.compare_with(dir.path() / "nowhere"), std::runtime_error);
}

}  // namespace
