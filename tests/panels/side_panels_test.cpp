// Left and right side panels, driven through the bench: the light switches,
// the master and starter switches, the host-following icons and the fuel
// sight gauges.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// Mouse areas in list order.
enum LeftArea : std::size_t { LEFT_LIGHT1, LEFT_LIGHT2, LEFT_LIGHT3, LEFT_LIGHT4 };
// The values index both click_area and areas(), so they have to keep the order of the gauge's
// mouse list.
enum RightArea : std::size_t {
  RIGHT_LARGE,
  RIGHT_MASTER,
  RIGHT_UPPER_MIDDLE,
  RIGHT_UPPER_RIGHT,
  RIGHT_LOWER_LEFT,
  RIGHT_STARTER,
};
// Elements in chain order.
enum RightElement : std::size_t {
  // Numbering starts at 1 because element 0 is the background picture. Each icon's index is
  // therefore its mouse area's index plus one.
  RIGHT_LARGE_ICON = 1,
  RIGHT_MASTER_ICON,
  RIGHT_UPPER_MIDDLE_ICON,
  RIGHT_UPPER_RIGHT_ICON,
  RIGHT_LOWER_LEFT_ICON,
  RIGHT_STARTER_ICON,
  // The fuel sight follows the six icons and has no mouse area of its own.
  RIGHT_FUEL,
};
// The left chain is the background at 0, four light icons at 1 to 4, then the fuel sight.
constexpr std::size_t LEFT_FUEL = 5;

// Puts both panels on one bench, so that a switch clicked on one can be observed through the
// other. The helpers reduce the bench's log to event ids in the order they were sent.
class SidePanels : public ZeffoSmall {
 protected:
  // The base class builds the bench before these initialisers run, so both panels are in place
  // before any test body starts.
  bench::host::Gauge& left = bench.place("left");
  bench::host::Gauge& right = bench.place("right");

  std::vector<uint32_t> events() const {
    std::vector<uint32_t> out;
    for (const auto& e : bench.key_events()) {
      // The events in these tests carry no parameter, so every call also checks that each logged
      // value is zero. A mismatch is reported but the list is still completed.
      EXPECT_EQ(e.value, 0u) << e.id;
      out.push_back(e.id);
    }
    return out;
  }
  // Keeps the sending order and the repeats, and drops ids outside the set. It lets a test look at
  // one light while the others send their own events.
  std::vector<uint32_t> events_of(const std::set<uint32_t>& ids) const {
    std::vector<uint32_t> out;
    for (uint32_t id : events())
      if (ids.contains(id)) out.push_back(id);
    return out;
  }
  // A simulated aircraft in which the two toggles invert lights 3 and 4.
  void toggles_act_on_the_host() {
    // Without this hook the variables keep their values when an event is sent. A light at exactly
    // 1.0 goes to 0.0 and any other value goes to 1.0, so the variable settles on the two values
    // the panels react to.
    bench.on_key_event = [this](uint32_t id, uint32_t) {
      if (id == EVENT_TAXI_LIGHT_TOGGLE) bench.set(TOKEN_TAXI_LIGHT, bench.get(TOKEN_TAXI_LIGHT) == 1.0 ? 0.0 : 1.0);
      if (id == EVENT_LANDING_LIGHT_TOGGLE)
        bench.set(TOKEN_LANDING_LIGHT, bench.get(TOKEN_LANDING_LIGHT) == 1.0 ? 0.0 : 1.0);
    };
  }
};

// With nothing clicked, the four light switches and the master start on. Lights 1 and 2 get set
// events; lights 3 and 4 have only a toggle, which is sent because the host reports them off.
TEST_F(SidePanels, FirstUpdateSwitchesEveryLightOn) {
  left.update();
  EXPECT_EQ(events(), (std::vector<uint32_t>{EVENT_NAV_LIGHTS_ON, EVENT_BEACON_ON, EVENT_TAXI_LIGHT_TOGGLE,
                                             EVENT_LANDING_LIGHT_TOGGLE}));
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(left.element(i).value, 1.0) << "light " << i;
}

// A toggle sent to a light that is already on would turn it off, so the panel must read the host
// first and stay silent at 1.0.
TEST_F(SidePanels, FirstUpdateLeavesLitTogglingLightsAlone) {
  bench.set(TOKEN_TAXI_LIGHT, 1.0);
  bench.set(TOKEN_LANDING_LIGHT, 1.0);
  left.update();
  EXPECT_EQ(events(), (std::vector<uint32_t>{EVENT_NAV_LIGHTS_ON, EVENT_BEACON_ON}));
}

// One light under a given pair of switches and host value, with the events one update should send
// for it.
struct LightCase {
  std::size_t light;  // 1 to 4
  bool switch_on;
  bool master_on;
  double host;  // the light's host variable
  std::vector<uint32_t> expected;
  friend void PrintTo(const LightCase& c, std::ostream* os) {
    *os << "light " << c.light << (c.switch_on ? " on" : " off") << (c.master_on ? ", master on" : ", master off")
        << ", host " << c.host;
  }
};

class LeftLight : public SidePanels, public ::testing::WithParamInterface<LightCase> {};

// Lights count from 1, which matches the icon's element index; the token, id set and mouse area
// are all found at light - 1.
TEST_P(LeftLight, SendsWhatTheSwitchesCallFor) {
  const auto& c = GetParam();
  const uint32_t tokens[] = {TOKEN_NAV_LIGHTS, TOKEN_BEACON, TOKEN_TAXI_LIGHT, TOKEN_LANDING_LIGHT};
  const std::set<uint32_t> ids[] = {{EVENT_NAV_LIGHTS_ON, EVENT_NAV_LIGHTS_OFF},
                                    {EVENT_BEACON_ON, EVENT_BEACON_OFF},
                                    {EVENT_TAXI_LIGHT_TOGGLE},
                                    {EVENT_LANDING_LIGHT_TOGGLE}};
  bench.set(tokens[c.light - 1], c.host);
  // Both switches start on, so a single click is what turns either one off.
  if (!c.switch_on) left.click_area(c.light - 1);
  if (!c.master_on) right.click_area(RIGHT_MASTER);
  // Drops whatever the clicks left in the log, so that the events compared below come from the
  // update alone.
  bench.clear_log();
  left.update();
  // The other three lights are updated too and send events of their own, hence the filter.
  EXPECT_EQ(events_of(ids[c.light - 1]), c.expected);
  // The icon shows the panel switch, not the light: with the master off it still reads 1.0 as long
  // as its own switch is on.
  EXPECT_EQ(left.element(c.light).value, c.switch_on ? 1.0 : 0.0);
}

// The master gates only switching on. Light 3 with its switch on, master off and host 0.0 sends
// nothing, yet with its switch off, master off and host 1.0 it still sends the toggle. Values such
// as 0.5 or 2.0 match neither exact test and send nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftLight,
    ::testing::Values(
        // Set events; the host variable is not read.
        LightCase{1, true, true, 0.0, {EVENT_NAV_LIGHTS_ON}}, LightCase{1, true, true, 1.0, {EVENT_NAV_LIGHTS_ON}},
        LightCase{1, true, false, 0.0, {}}, LightCase{1, false, true, 1.0, {EVENT_NAV_LIGHTS_OFF}},
        LightCase{1, false, false, 0.0, {EVENT_NAV_LIGHTS_OFF}}, LightCase{2, true, true, 1.0, {EVENT_BEACON_ON}},
        LightCase{2, true, false, 1.0, {}}, LightCase{2, false, true, 0.0, {EVENT_BEACON_OFF}},
        LightCase{2, false, false, 1.0, {EVENT_BEACON_OFF}},
        // Toggles, only on exactly 0.0 (to switch on) or 1.0 (to switch off).
        LightCase{3, true, true, 0.0, {EVENT_TAXI_LIGHT_TOGGLE}}, LightCase{3, true, true, 1.0, {}},
        LightCase{3, true, true, 0.5, {}}, LightCase{3, true, true, 1e-9, {}}, LightCase{3, true, false, 0.0, {}},
        LightCase{3, false, true, 1.0, {EVENT_TAXI_LIGHT_TOGGLE}},
        LightCase{3, false, false, 1.0, {EVENT_TAXI_LIGHT_TOGGLE}}, LightCase{3, false, true, 0.0, {}},
        LightCase{3, false, true, 0.999999, {}}, LightCase{3, false, true, 2.0, {}},
        LightCase{4, true, true, 0.0, {EVENT_LANDING_LIGHT_TOGGLE}}, LightCase{4, true, true, 1.0, {}},
        LightCase{4, true, true, -1.0, {}}, LightCase{4, true, false, 0.0, {}},
        LightCase{4, false, true, 1.0, {EVENT_LANDING_LIGHT_TOGGLE}},
        LightCase{4, false, false, 1.0, {EVENT_LANDING_LIGHT_TOGGLE}}, LightCase{4, false, false, 0.0, {}},
        LightCase{4, false, true, 1.0000001, {}}));

// Set events do not depend on the host, so three updates send the off event three times. The
// beacon's switch is still on, but the master is off, so neither of its events appears.
TEST_F(SidePanels, SetEventsAreResentOnEveryUpdate) {
  left.click_area(LEFT_LIGHT1);
  right.click_area(RIGHT_MASTER);
  for (int i = 0; i < 3; ++i) left.update();
  EXPECT_EQ(events_of({EVENT_NAV_LIGHTS_ON, EVENT_NAV_LIGHTS_OFF}), (std::vector<uint32_t>(3, EVENT_NAV_LIGHTS_OFF)));
  EXPECT_TRUE(events_of({EVENT_BEACON_ON, EVENT_BEACON_OFF}).empty());
}

TEST_F(SidePanels, TogglesStopOnceTheHostFollows) {
  toggles_act_on_the_host();
  // The first update sends both toggles and the hook moves the lights to 1.0. The next two updates
  // find them lit and send nothing.
  for (int i = 0; i < 3; ++i) left.update();
  EXPECT_EQ(events_of({EVENT_TAXI_LIGHT_TOGGLE, EVENT_LANDING_LIGHT_TOGGLE}),
            (std::vector<uint32_t>{EVENT_TAXI_LIGHT_TOGGLE, EVENT_LANDING_LIGHT_TOGGLE}));
  EXPECT_EQ(bench.get(TOKEN_TAXI_LIGHT), 1.0);

  bench.clear_log();
  left.click_area(LEFT_LIGHT3);
  EXPECT_TRUE(bench.key_events().empty()) << "a click alone sends nothing";
  // Now the switch is off and the host reads 1.0, so the first update sends one toggle. The light
  // drops to 0.0 and the remaining updates stay silent; light 4 is never touched.
  for (int i = 0; i < 3; ++i) left.update();
  EXPECT_EQ(events_of({EVENT_TAXI_LIGHT_TOGGLE, EVENT_LANDING_LIGHT_TOGGLE}),
            (std::vector<uint32_t>{EVENT_TAXI_LIGHT_TOGGLE}));
  EXPECT_EQ(bench.get(TOKEN_TAXI_LIGHT), 0.0);
  EXPECT_EQ(left.element(3).value, 0.0);
}

// The clicks add up from one round to the next. After area 2, lights 1 to 3 are off, since light
// <= area + 1, and light 4 must still be on.
TEST_F(SidePanels, LeftClicksFlipOnlyTheirOwnSwitchAndSendNothing) {
  for (std::size_t area : {LEFT_LIGHT1, LEFT_LIGHT2, LEFT_LIGHT3, LEFT_LIGHT4}) {
    SCOPED_TRACE("area " + std::to_string(area));
    bench.clear_log();
    EXPECT_EQ(left.click_area(area), 0);
    EXPECT_TRUE(bench.key_events().empty());
    left.update();
    for (std::size_t light = 1; light <= 4; ++light)
      EXPECT_EQ(left.element(light).value, light <= area + 1 ? 0.0 : 1.0) << "light " << light;
  }
  // A second click on each area brings all four switches back on, which shows that a click flips
  // the switch instead of just clearing it.
  for (std::size_t area : {LEFT_LIGHT1, LEFT_LIGHT2, LEFT_LIGHT3, LEFT_LIGHT4}) left.click_area(area);
  left.update();
  for (std::size_t light = 1; light <= 4; ++light) EXPECT_EQ(left.element(light).value, 1.0);
}

// Holding with 5 repeats would make six calls on a repeating area, and six flips would leave the
// light on. Reading 0.0 shows that the repeats were not counted.
TEST_F(SidePanels, LeftAreasActOncePerClickEvenWhenHeld) {
  left.hold_area(LEFT_LIGHT2, 5);
  left.update();
  EXPECT_EQ(left.element(2).value, 0.0);
}

// The light switches keep their positions while the master is off, so turning it back on is enough
// to bring back all four events.
TEST_F(SidePanels, MasterOffHoldsBackTheOnEventsAndMasterOnRestoresThem) {
  bench.set(TOKEN_TAXI_LIGHT, 0.0);
  bench.set(TOKEN_LANDING_LIGHT, 0.0);
  right.click_area(RIGHT_MASTER);
  left.update();
  EXPECT_TRUE(events().empty());
  right.click_area(RIGHT_MASTER);
  left.update();
  EXPECT_EQ(events(), (std::vector<uint32_t>{EVENT_NAV_LIGHTS_ON, EVENT_BEACON_ON, EVENT_TAXI_LIGHT_TOGGLE,
                                             EVENT_LANDING_LIGHT_TOGGLE}));
}

// A click on the right panel changes nothing on the host by itself; the
// left panel's lights follow at its next update.
TEST_F(SidePanels, MasterClickReachesTheLeftPanelAtItsNextUpdate) {
  left.update();
  bench.clear_log();
  right.click_area(RIGHT_MASTER);
  EXPECT_TRUE(bench.key_events().empty());
  // The right panel turns off only lights that the host reports at 1.0; both are still off here,
  // as no hook acts on the toggles.
  right.update();
  EXPECT_TRUE(bench.key_events().empty()) << "lights 3 and 4 are reported off";
  // All left switches are on but the master is off, so the on events are held back and there is
  // nothing to switch off.
  left.update();
  EXPECT_TRUE(bench.key_events().empty());
}

// Two panels share this job: the left one acts on its own switches, and the right one switches off
// lit toggling lights while the master is off.
TEST_F(SidePanels, MasterOffSwitchesLitTogglingLightsOffFromTheRightPanel) {
  toggles_act_on_the_host();
  bench.set(TOKEN_TAXI_LIGHT, 1.0);
  right.click_area(RIGHT_MASTER);
  left.update();
  EXPECT_TRUE(events_of({EVENT_TAXI_LIGHT_TOGGLE}).empty()) << "left switch 3 is on, so the left panel sends nothing";
  // The first update toggles light 3 from 1.0 to 0.0 and the other two find it off. Light 4 was
  // never lit, so no toggle is sent for it, which would have turned it on.
  for (int i = 0; i < 3; ++i) right.update();
  EXPECT_EQ(events_of({EVENT_TAXI_LIGHT_TOGGLE, EVENT_LANDING_LIGHT_TOGGLE}),
            (std::vector<uint32_t>{EVENT_TAXI_LIGHT_TOGGLE}));
  EXPECT_EQ(bench.get(TOKEN_TAXI_LIGHT), 0.0);
  bench.clear_log();
  // The state is now stable: the master holds back the left panel's request to light it, and the
  // right panel sees 0.0. Neither panel may start toggling the light back and forth.
  left.update();
  right.update();
  EXPECT_TRUE(events_of({EVENT_TAXI_LIGHT_TOGGLE, EVENT_LANDING_LIGHT_TOGGLE}).empty());
}

// No hook is installed, so the host keeps reporting 1.0 and each update tries again. Three updates
// with two toggles each give the six events. The right panel sends light 4's toggle before light
// 3's, the reverse of the left panel's order.
TEST_F(SidePanels, MasterOffResendsTheToggleWhileTheHostStillReportsTheLightOn) {
  bench.set(TOKEN_TAXI_LIGHT, 1.0);
  bench.set(TOKEN_LANDING_LIGHT, 1.0);
  right.click_area(RIGHT_MASTER);
  right.update();
  EXPECT_EQ(events(), (std::vector<uint32_t>{EVENT_LANDING_LIGHT_TOGGLE, EVENT_TAXI_LIGHT_TOGGLE}));
  right.update();
  right.update();
  EXPECT_EQ(events().size(), 6u);
  EXPECT_EQ(right.element(RIGHT_MASTER_ICON).value, 1.0);
}

// The master's position, the host values of lights 3 and 4, and what one right panel update should
// send. The icon runs opposite to the left panel's light icons: 1.0 means off.
struct MasterCase {
  bool master_on;
  double light3, light4;
  std::vector<uint32_t> expected;
  double icon;
};

class RightMaster : public SidePanels, public ::testing::WithParamInterface<MasterCase> {};

// With the master on, even lit lights are left alone; with it off, each light is judged
// separately. Near values such as 0.9999 and 2.0 count as not lit.
TEST_P(RightMaster, TurnsLightsOffOnlyWhileOffAndOnlyAtExactlyOne) {
  const auto& c = GetParam();
  bench.set(TOKEN_TAXI_LIGHT, c.light3);
  bench.set(TOKEN_LANDING_LIGHT, c.light4);
  if (!c.master_on) right.click_area(RIGHT_MASTER);
  right.update();
  EXPECT_EQ(events(), c.expected);
  EXPECT_EQ(right.element(RIGHT_MASTER_ICON).value, c.icon);
}

INSTANTIATE_TEST_SUITE_P(Cases, RightMaster,
                         ::testing::Values(MasterCase{true, 1.0, 1.0, {}, 0.0}, MasterCase{true, 0.0, 0.0, {}, 0.0},
                                           MasterCase{false, 0.0, 0.0, {}, 1.0},
                                           MasterCase{false, 1.0, 0.0, {EVENT_TAXI_LIGHT_TOGGLE}, 1.0},
                                           MasterCase{false, 0.0, 1.0, {EVENT_LANDING_LIGHT_TOGGLE}, 1.0},
                                           MasterCase{false, 0.5, 0.9999, {}, 1.0},
                                           MasterCase{false, 2.0, -1.0, {}, 1.0}));

TEST_F(SidePanels, MasterFlipsBackAndHeldClicksFlipOnEveryRepeat) {
  // An icon's value changes only at an update, so each reading has to run one first.
  auto master_icon = [&] {
    right.update();
    return right.element(RIGHT_MASTER_ICON).value;
  };
  EXPECT_EQ(master_icon(), 0.0);
  right.click_area(RIGHT_MASTER);
  EXPECT_EQ(master_icon(), 1.0);
  right.click_area(RIGHT_MASTER);
  EXPECT_EQ(master_icon(), 0.0);
  // A hold of n repeats calls the area n + 1 times. Three flips take the master from on to off;
  // the four that follow cancel out and leave it off.
  right.hold_area(RIGHT_MASTER, 2);  // three calls
  EXPECT_EQ(master_icon(), 1.0);
  right.hold_area(RIGHT_MASTER, 3);  // four calls
  EXPECT_EQ(master_icon(), 1.0);
}

// An icon that follows a host variable, the variable, the value it is given and the icon value
// expected.
struct HostIconCase {
  std::size_t element;
  uint32_t token;
  double host;
  double icon;
};

class RightHostIcon : public SidePanels, public ::testing::WithParamInterface<HostIconCase> {};

// The icon value is the reverse of the host state: 1.0 for a switch that is off and 0.0 for one
// that is on.
TEST_P(RightHostIcon, ShowsOffOnlyAtExactlyZero) {
  const auto& c = GetParam();
  bench.set(c.token, c.host);
  right.update();
  EXPECT_EQ(right.element(c.element).value, c.icon);
  EXPECT_TRUE(bench.key_events().empty());
}

// The test is for equality with zero, not a threshold, so 0.25, 1e-12 and even -3.0 all show as
// on.
INSTANTIATE_TEST_SUITE_P(Cases, RightHostIcon,
                         ::testing::Values(HostIconCase{RIGHT_LARGE_ICON, TOKEN_FUEL_PUMP, 0.0, 1.0},
                                           HostIconCase{RIGHT_LARGE_ICON, TOKEN_FUEL_PUMP, 1.0, 0.0},
                                           HostIconCase{RIGHT_LARGE_ICON, TOKEN_FUEL_PUMP, 0.25, 0.0},
                                           HostIconCase{RIGHT_UPPER_MIDDLE_ICON, TOKEN_AVIONICS_MASTER, 0.0, 1.0},
                                           HostIconCase{RIGHT_UPPER_MIDDLE_ICON, TOKEN_AVIONICS_MASTER, 1.0, 0.0},
                                           HostIconCase{RIGHT_UPPER_MIDDLE_ICON, TOKEN_AVIONICS_MASTER, -3.0, 0.0},
                                           HostIconCase{RIGHT_LOWER_LEFT_ICON, TOKEN_PITOT_HEAT, 0.0, 1.0},
                                           HostIconCase{RIGHT_LOWER_LEFT_ICON, TOKEN_PITOT_HEAT, 1.0, 0.0},
                                           HostIconCase{RIGHT_LOWER_LEFT_ICON, TOKEN_PITOT_HEAT, 1e-12, 0.0}));

TEST_F(SidePanels, HostSwitchesSendTheirEventsAndTheirIconsFollowTheHost) {
  bench.set(TOKEN_AVIONICS_MASTER, 0.0);
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_MIDDLE_ICON).value, 1.0);
  // The click sends the event but does not set the icon, which is why the next update still shows
  // the old state.
  EXPECT_EQ(right.click_area(RIGHT_UPPER_MIDDLE), 0);
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_MIDDLE_ICON).value, 1.0) << "the icon waits for the host";
  bench.set(TOKEN_AVIONICS_MASTER, 1.0);
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_MIDDLE_ICON).value, 0.0);
  EXPECT_EQ(right.click_area(RIGHT_LOWER_LEFT), 0);
  // The point falls in the area that starts at 909, 361 and is 115 by 127. This area carries the
  // event id in its own record, so no module code has to send it.
  right.click(950, 400);  // the large switch: the bench sends the area's event
  EXPECT_EQ(events(),
            (std::vector<uint32_t>{EVENT_AVIONICS_MASTER_TOGGLE, EVENT_PITOT_HEAT_TOGGLE, EVENT_FUEL_PUMP_TOGGLE}));
  // The local log keeps both reverse iterators on one container. Searching from the back finds the
  // latest key event, which is the large switch's.
  const auto log = bench.log();
  const auto last = std::find_if(log.rbegin(), log.rend(), [](const auto& e) { return e.kind == bench::host::LogEntry::Kind::key_event; });
  EXPECT_TRUE(last->from_area);
}

// Two repeats make three events and one repeat makes two. These are toggles, so each repeat asks
// the host to flip the switch again.
TEST_F(SidePanels, HeldHostSwitchesSendOnEveryRepeat) {
  right.hold_area(RIGHT_UPPER_MIDDLE, 2);
  right.hold_area(RIGHT_LOWER_LEFT, 1);
  EXPECT_EQ(events(),
            (std::vector<uint32_t>{EVENT_AVIONICS_MASTER_TOGGLE, EVENT_AVIONICS_MASTER_TOGGLE,
                                   EVENT_AVIONICS_MASTER_TOGGLE, EVENT_PITOT_HEAT_TOGGLE, EVENT_PITOT_HEAT_TOGGLE}));
}

// These two switches have no host variable or event behind them; a click shows up only in the icon
// at the next update.
TEST_F(SidePanels, ModuleOnlySwitchesChangeOnlyTheirIcons) {
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_RIGHT_ICON).value, 0.0);
  EXPECT_EQ(right.element(RIGHT_STARTER_ICON).value, 0.0);
  right.click_area(RIGHT_UPPER_RIGHT);
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_RIGHT_ICON).value, 1.0);
  EXPECT_EQ(right.element(RIGHT_STARTER_ICON).value, 0.0);
  EXPECT_EQ(right.element(RIGHT_MASTER_ICON).value, 0.0);
  right.click_area(RIGHT_STARTER);
  right.update();
  EXPECT_EQ(right.element(RIGHT_STARTER_ICON).value, 1.0);
  // The upper right switch flips twice and returns to 1.0, while the starter switch flips three
  // times and goes from 1.0 to 0.0.
  right.hold_area(RIGHT_UPPER_RIGHT, 1);  // two flips
  right.hold_area(RIGHT_STARTER, 2);      // three flips
  right.update();
  EXPECT_EQ(right.element(RIGHT_UPPER_RIGHT_ICON).value, 1.0);
  EXPECT_EQ(right.element(RIGHT_STARTER_ICON).value, 0.0);
  // The left panel still sends all four on events although both switches have been used, so
  // neither of them acts as the master.
  left.update();
  EXPECT_EQ(events(), (std::vector<uint32_t>{EVENT_NAV_LIGHTS_ON, EVENT_BEACON_ON, EVENT_TAXI_LIGHT_TOGGLE,
                                             EVENT_LANDING_LIGHT_TOGGLE}))
      << "only the master switch gates the lights";
  EXPECT_TRUE(bench.toggles().empty());
}

// A pitch and a fuel reading, with the level both sights should show for them.
struct FuelCase {
  double condition;  // the pitch, which shifts the sights at -10 and below
  double fuel;
  double level;
  friend void PrintTo(const FuelCase& c, std::ostream* os) { *os << "pitch " << c.condition << ", fuel " << c.fuel; }
};

class FuelSight : public SidePanels, public ::testing::WithParamInterface<FuelCase> {};

// Both tanks get the same reading, so the panels can differ only in the sign of x. The right sight
// moves the opposite way across, while y rises with the level on both.
TEST_P(FuelSight, BothPanelsShowTheLevelAndTheRightNegatesX) {
  const auto& c = GetParam();
  bench.set(TOKEN_PITCH, c.condition);
  bench.set(TOKEN_FUEL_LEFT, c.fuel);
  bench.set(TOKEN_FUEL_RIGHT, c.fuel);
  left.update();
  right.update();
  // The shifted level comes from a subtraction and an addition, so the comparison allows for
  // rounding in the last digits.
  EXPECT_DOUBLE_EQ(left.element(LEFT_FUEL).x, c.level);
  EXPECT_DOUBLE_EQ(left.element(LEFT_FUEL).y, c.level);
  EXPECT_DOUBLE_EQ(right.element(RIGHT_FUEL).x, -c.level);
  EXPECT_DOUBLE_EQ(right.element(RIGHT_FUEL).y, c.level);
}

// Above -10 the fuel passes unchanged, even a negative one. At -10 and below, 4.5 is taken off,
// the result is held at zero or more, and 1.9 is added: 10 gives 5.5 + 1.9 = 7.4, while 4.4999 and
// -5 both give 1.9.
INSTANTIATE_TEST_SUITE_P(
    Cases, FuelSight,
    ::testing::Values(FuelCase{0, 10, 10}, FuelCase{0, 3, 3}, FuelCase{0, -5, -5}, FuelCase{0, 0, 0},
                      FuelCase{-9.999, 2, 2}, FuelCase{50, 16, 16},
                      // At -10 and below: 2.6 lower, never under 1.9.
                      FuelCase{-10, 10, (10 - 4.5) + 1.9}, FuelCase{-10, 16, (16 - 4.5) + 1.9},
                      FuelCase{-10, 4.5, 1.9}, FuelCase{-10, 4.4999, 1.9}, FuelCase{-10, 0, 1.9},
                      FuelCase{-10, -5, 1.9}, FuelCase{-10.001, 7, (7 - 4.5) + 1.9}, FuelCase{-1000, 4.6, (4.6 - 4.5) + 1.9}));

TEST_F(SidePanels, FuelSightReadsTheConditionAtEveryUpdate) {
  bench.set(TOKEN_FUEL_LEFT, 8.0);
  bench.set(TOKEN_FUEL_RIGHT, 6.0);
  bench.set(TOKEN_PITCH, -10.0);
  left.update();
  right.update();
  // Left is (8 - 4.5) + 1.9 = 5.4. Right is (6 - 4.5) + 1.9 = 3.4, with the sign turned for x.
  EXPECT_DOUBLE_EQ(left.element(LEFT_FUEL).y, 5.4);
  EXPECT_DOUBLE_EQ(right.element(RIGHT_FUEL).x, -3.4);
  bench.set(TOKEN_PITCH, 0.0);
  left.update();
  right.update();
  // Back at level pitch the reading is used as it is, so an exact comparison works and no trace of
  // the earlier shift may remain.
  EXPECT_EQ(left.element(LEFT_FUEL).y, 8.0);
  EXPECT_EQ(right.element(RIGHT_FUEL).x, -6.0);
}

// Different readings in the two tanks would expose a sight wired to the wrong one.
TEST_F(SidePanels, EachSightGaugeReadsItsOwnTank) {
  bench.set(TOKEN_FUEL_LEFT, 12.0);
  bench.set(TOKEN_FUEL_RIGHT, 7.0);
  left.update();
  right.update();
  EXPECT_EQ(left.element(LEFT_FUEL).x, 12.0);
  EXPECT_EQ(right.element(RIGHT_FUEL).y, 7.0);
}

// Sounds: skipped where the sound goes to the real player.

std::vector<bench::host::LogEntry::Kind> kinds(const bench::host::Bench& b) {
  // Element list entries are left out, so that the sequences below hold just the sounds, events
  // and other actions in the order they were logged.
  std::vector<bench::host::LogEntry::Kind> out;
  for (const auto& e : b.log())
    if (e.kind != bench::host::LogEntry::Kind::element_list) out.push_back(e.kind);
  return out;
}

// Shared by the panel switch tests and the ignition key test.
constexpr const char* SWITCH_SOUND = "Quillfen\\sounds\\lightswitch.wav";

TEST_F(SidePanels, SoundEverySwitchClickPlaysTheSwitchSound) {
  using K = bench::host::LogEntry::Kind;
  for (std::size_t area : {LEFT_LIGHT1, LEFT_LIGHT2, LEFT_LIGHT3, LEFT_LIGHT4}) left.click_area(area);
  for (std::size_t area : {RIGHT_MASTER, RIGHT_UPPER_RIGHT, RIGHT_STARTER}) right.click_area(area);
  // Four light switches and three module switches were clicked once each, which makes seven
  // sounds.
  EXPECT_EQ(bench.sounds(), std::vector<std::string>(7, SWITCH_SOUND));
  for (const auto& e : bench.log())
    if (e.kind == bench::host::LogEntry::Kind::sound) {
      // Checks the value logged with every sound, so a click that passed other flags would fail
      // here.
      EXPECT_EQ(e.value, 0x20001u);
    }
  bench.clear_log();
  // These two switches also send an event, so their order against the sound can be seen: each
  // click logs the sound, then the event.
  right.click_area(RIGHT_UPPER_MIDDLE);
  right.click_area(RIGHT_LOWER_LEFT);
  EXPECT_EQ(kinds(bench), (std::vector<K>{K::sound, K::key_event, K::sound, K::key_event}))
      << "the sound comes before the event";
}

TEST_F(SidePanels, SoundTheLargeSwitchAndTheCallbacksPlayNothing) {
  right.click_area(RIGHT_LARGE);
  // With the master off and light 3 lit, the updates below have something to send, so the
  // callbacks do real work during the silent stretch.
  right.click_area(RIGHT_MASTER);
  bench.clear_log();
  bench.set(TOKEN_TAXI_LIGHT, 1.0);
  left.update();
  right.update();
  right.click_area(RIGHT_LARGE);
  EXPECT_TRUE(bench.sounds().empty());
  // Shows that the silence is not just an idle bench: the updates and the large switch did send
  // events.
  EXPECT_FALSE(bench.key_events().empty());
}

TEST_F(SidePanels, SoundHeldRightSwitchesPlayOnEveryRepeat) {
  using K = bench::host::LogEntry::Kind;
  // The master logs three sounds for two repeats. The avionics switch logs a sound and an event
  // for each of its two calls.
  right.hold_area(RIGHT_MASTER, 2);
  right.hold_area(RIGHT_UPPER_MIDDLE, 1);
  EXPECT_EQ(kinds(bench), (std::vector<K>{K::sound, K::sound, K::sound, K::sound, K::key_event, K::sound, K::key_event}));
  bench.clear_log();
  // The left areas act once per click however long they are held, so four repeats add no further
  // sound.
  left.hold_area(LEFT_LIGHT1, 4);
  EXPECT_EQ(bench.sounds().size(), 1u);
}

// The right panel's starter switch reaches the ignition key at its next click.
class StarterAndIgnition : public SidePanels {
 protected:
  // A skip raised here keeps the test body from running, so the tests can place the ignition gauge
  // without checking for it again.
  void SetUp() override {
    if (module.gauge("ignition") == nullptr) GTEST_SKIP() << "no ignition gauge in this module yet";
  }
  // The key's right half.
  uint32_t turn_up_at(int position, bench::host::Gauge& key) {
    // Puts the key in the given position before the click, then empties the log so that only this
    // click's event and sound remain. The click must return 1 and send one event.
    bench.set(TOKEN_IGNITION_KEY, position);
    bench.clear_log();
    EXPECT_EQ(key.click(200, 140), 1);
    const auto sent = bench.key_events();
    EXPECT_EQ(sent.size(), 1u);
    // The size check above does not stop the function, so an empty list yields 0 instead of
    // reading a missing element; the caller's comparison then fails.
    return sent.empty() ? 0 : sent.back().id;
  }
};

TEST_F(StarterAndIgnition, StarterSwitchGatesOnlyTheStartEvent) {
  auto& key = bench.place("ignition");
  // Both tables are indexed by the key position, 0 to 4. They differ only at 3 and 4, where a
  // disabled starter sends the left magneto event in place of start.
  const uint32_t enabled[] = {EVENT_MAGNETO_RIGHT, EVENT_MAGNETO_LEFT, EVENT_MAGNETO_BOTH, EVENT_MAGNETO_START,
                              EVENT_MAGNETO_START};
  const uint32_t disabled[] = {EVENT_MAGNETO_RIGHT, EVENT_MAGNETO_LEFT, EVENT_MAGNETO_BOTH, EVENT_MAGNETO_LEFT,
                               EVENT_MAGNETO_LEFT};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(turn_up_at(k, key), enabled[k]) << "enabled, position " << k;
  right.click_area(RIGHT_STARTER);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(turn_up_at(k, key), disabled[k]) << "disabled, position " << k;
  // A second click enables the starter again, and the icon returning to 0.0 confirms which
  // position that is.
  right.click_area(RIGHT_STARTER);
  EXPECT_EQ(turn_up_at(3, key), EVENT_MAGNETO_START);
  right.update();
  EXPECT_EQ(right.element(RIGHT_STARTER_ICON).value, 0.0);
}

// The master gates the lights only; with it off, the key still goes from position 3 to start.
TEST_F(StarterAndIgnition, MasterSwitchDoesNotGateTheStarter) {
  auto& key = bench.place("ignition");
  right.click_area(RIGHT_MASTER);
  EXPECT_EQ(turn_up_at(3, key), EVENT_MAGNETO_START);
}

TEST_F(StarterAndIgnition, SoundOfTheStartPositionFollowsTheStarterSwitch) {
  auto& key = bench.place("ignition");
  // At position 4 with the starter enabled the key asks for start again, and no switch sound is
  // expected.
  turn_up_at(4, key);
  EXPECT_TRUE(bench.sounds().empty()) << "held at start with the starter enabled";
  right.click_area(RIGHT_STARTER);
  // Disabled, the key moves back to the left magneto and plays the sound. The helper clears the
  // log before its click, so the starter switch's own sound is not counted; otherwise there would
  // be two.
  turn_up_at(4, key);
  EXPECT_EQ(bench.sounds(), std::vector<std::string>{SWITCH_SOUND});
}

// Data tests.

void expect_icon(const bench::host::Gauge& g, std::size_t i, uint32_t source, uint32_t count) {
  // This runs in loops over both panels, so the trace names the gauge and the element in a failure
  // message. The callback must be present, as it supplies the icon's value.
  SCOPED_TRACE(g.name() + " icon " + std::to_string(i));
  const auto& icon = record_of<ICON>(g.element(i));
  EXPECT_EQ(icon.source.id, source);
  EXPECT_EQ(icon.switch_type, 0u);
  EXPECT_EQ(icon.scale, 0.0);
  EXPECT_EQ(icon.bias, 0.0);
  EXPECT_EQ(icon.count, count);
  EXPECT_NE(icon.callback, nullptr);
}

// The limits are compared as given, not as an ordered pair: both panels pass an x_min larger than
// x_max.
void expect_sight(const bench::host::Gauge& g, std::size_t i, uint32_t source, double x_min, double x_max) {
  SCOPED_TRACE(g.name() + " fuel sight");
  const auto& m = record_of<MOVING_IMAGE>(g.element(i));
  EXPECT_EQ(m.x_source.id, source);
  EXPECT_EQ(m.y_source.id, source);
  EXPECT_EQ(m.x_min, x_min);
  EXPECT_EQ(m.x_max, x_max);
  EXPECT_EQ(m.y_min, 5.5);
  EXPECT_EQ(m.y_max, 16.0);
  EXPECT_NE(m.x_callback, nullptr);
  EXPECT_NE(m.y_callback, nullptr);
  // The two axes need separate callbacks even though they read the same tank, because the right
  // panel negates x but not y.
  EXPECT_NE(m.x_callback, m.y_callback);
}

TEST_F(SidePanels, LeftRecordsMatchTheTables) {
  expect_elements(left, {{ELEMENT_STATIC_IMAGE, 1120, {0, 0}, {0, 0}, 0x1, {}},
                         {ELEMENT_ICON, 1140, {95, 372}, {0, 0}, 0x3, {}},
                         {ELEMENT_ICON, 1140, {184, 372}, {0, 0}, 0x3, {}},
                         {ELEMENT_ICON, 1140, {263, 372}, {0, 0}, 0x3, {}},
                         {ELEMENT_ICON, 1140, {331, 372}, {0, 0}, 0x3, {}},
                         {ELEMENT_MOVING_IMAGE, 1130, {756, 50}, {0, 0}, 0x3, {}}});
  // Listed in icon order, so the icon at element i takes the source at i - 1.
  const uint32_t sources[] = {TOKEN_NAV_LIGHTS, TOKEN_BEACON, TOKEN_TAXI_LIGHT, TOKEN_LANDING_LIGHT};
  for (std::size_t i = 1; i <= 4; ++i) expect_icon(left, i, sources[i - 1], 2);
  expect_sight(left, LEFT_FUEL, TOKEN_FUEL_LEFT, 14.0, 8.1);
  EXPECT_EQ(left.element(LEFT_FUEL).record->next, nullptr);
  // The areas with this value act once per click, as the held click test shows.
  const uint32_t single = 0x20000000;
  expect_mouse(
      left, {parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY), parent(0, 0, 1023, 523, TOOLTIP_FUEL_QUANTITY),
             child(90, 382, 61, 61, 5, single), child(176, 382, 61, 61, 5, single), child(257, 382, 61, 61, 5, single),
             child(327, 382, 61, 61, 5, single), end_parent(), end_parent(), end_list()});
  EXPECT_EQ(left.original().gauge_callback, nullptr);
}

TEST_F(SidePanels, RightRecordsMatchTheTables) {
  expect_elements(right, {{ELEMENT_STATIC_IMAGE, 1200, {0, 0}, {0, 0}, 0x1, {}},
                          {ELEMENT_ICON, 1400, {932, 305}, {0, 0}, 0x3, {}},
                          {ELEMENT_ICON, 1210, {653, 134}, {0, 0}, 0x3, {}},
                          {ELEMENT_ICON, 1220, {739, 134}, {0, 0}, 0x3, {}},
                          {ELEMENT_ICON, 1210, {822, 134}, {0, 0}, 0x3, {}},
                          {ELEMENT_ICON, 1230, {674, 239}, {0, 0}, 0x3, {}},
                          {ELEMENT_ICON, 1240, {800, 239}, {0, 0}, 0x3, {}},
                          {ELEMENT_MOVING_IMAGE, 1300, {354, 70}, {0, 0}, 0x3, {}}});
  // The beacon's token stands for the three switches the module keeps itself: master, upper right
  // and starter. Their icon values follow the clicks in the tests above, not this variable.
  const uint32_t sources[] = {TOKEN_FUEL_PUMP, TOKEN_BEACON,     TOKEN_AVIONICS_MASTER,
                              TOKEN_BEACON,    TOKEN_PITOT_HEAT, TOKEN_BEACON};
  for (std::size_t i = 1; i <= 6; ++i) expect_icon(right, i, sources[i - 1], 2);
  // One callback serves the three host-following icons.
  const auto cb = [&](std::size_t i) { return record_of<ICON>(right.element(i)).callback; };
  // Sharing works because each icon's record names its own host variable. The master's callback
  // has to be separate, since it also sends the light toggles.
  EXPECT_EQ(cb(RIGHT_LARGE_ICON), cb(RIGHT_UPPER_MIDDLE_ICON));
  EXPECT_EQ(cb(RIGHT_LARGE_ICON), cb(RIGHT_LOWER_LEFT_ICON));
  EXPECT_NE(cb(RIGHT_MASTER_ICON), cb(RIGHT_UPPER_RIGHT_ICON));
  expect_sight(right, RIGHT_FUEL, TOKEN_FUEL_RIGHT, -8.1, -20.4);
  // The level is computed the same way for both panels, so the y callback is shared and the
  // record's source selects the tank.
  EXPECT_EQ(record_of<MOVING_IMAGE>(right.element(RIGHT_FUEL)).y_callback,
            record_of<MOVING_IMAGE>(left.element(LEFT_FUEL)).y_callback);
  EXPECT_EQ(right.element(RIGHT_FUEL).record->next, nullptr);
  // The five smaller switches carry this value and act on every repeat while held, so an even
  // number of calls leaves a module switch where it was.
  const uint32_t repeat = 0x20200000;
  expect_mouse(right, {parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY), parent(0, 0, 1024, 545, TOOLTIP_FUEL_QUANTITY),
                       child_event(909, 361, 115, 127, 5, 0x20000000, EVENT_FUEL_PUMP_TOGGLE),
                       child(645, 125, 78, 81, 2, repeat), child(730, 125, 78, 81, 2, repeat),
                       child(815, 125, 78, 81, 2, repeat), child(665, 223, 78, 81, 2, repeat),
                       child(792, 223, 78, 81, 2, repeat), end_parent(), end_parent(), end_list()});
  EXPECT_EQ(right.original().gauge_callback, nullptr);
}

// Each area covers the centre of its icon.
TEST_F(SidePanels, SwitchAreasSitOnTheirIcons) {
  // Pairs each mouse area with the element it should cover. The area index and element index
  // differ by one, and spelling them out checks the two enums against the real layout.
  const std::pair<const bench::host::Gauge*, std::vector<std::pair<std::size_t, std::size_t>>> panels[] = {
      {&left, {{LEFT_LIGHT1, 1}, {LEFT_LIGHT2, 2}, {LEFT_LIGHT3, 3}, {LEFT_LIGHT4, 4}}},
      {&right,
       {{RIGHT_LARGE, RIGHT_LARGE_ICON},
        {RIGHT_MASTER, RIGHT_MASTER_ICON},
        {RIGHT_UPPER_MIDDLE, RIGHT_UPPER_MIDDLE_ICON},
        {RIGHT_UPPER_RIGHT, RIGHT_UPPER_RIGHT_ICON},
        {RIGHT_LOWER_LEFT, RIGHT_LOWER_LEFT_ICON},
        {RIGHT_STARTER, RIGHT_STARTER_ICON}}}};
  for (const auto& [g, pairs] : panels)
    for (const auto& [area, element] : pairs) {
      const auto& b = g->areas()[area].box;
      const PIXPOINT p = g->element(element).record->position;
      const auto size = module.bitmap_size(g->element(element).bitmap_id);
      // Stops the test before the size is read, should the module have no bitmap with that id.
      ASSERT_TRUE(size.has_value());
      // The position is the picture's top left corner, so half its width and height lead to the
      // centre. Moving an icon without its area, or the reverse, fails here.
      EXPECT_TRUE(b.contains(p.x + size->w / 2, p.y + size->h / 2)) << g->name() << " area " << area;
    }
}

}  // namespace
