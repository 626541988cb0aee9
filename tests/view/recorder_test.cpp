// The recorder: each kind of press written as the flight script command
// that replays it, the updates between as runs, settings that collapse.
#include <gtest/gtest.h>

#include <functional>

#include "bench/view/recorder.h"

namespace {

using bench::view::Press;
using bench::view::Recorder;

// Neither repeats nor drags: however long it is held, it is written as one click.
const Press COM_POWER{.gauge = "com", .area = 2};
const Press IGNITION_UP{.gauge = "ignition", .area = 2, .repeats = true};
// The point is kept as text and written unchanged, as the start of a drag or the place of a click.
const Press MIXTURE{.gauge = "mixture", .area = 1, .drags = true, .point = "196,453"};
const Press ASI_CLOSE_UP{.gauge = "asi", .in = "300", .area = 1};

TEST(Recorder, EachPressIsWrittenAsTheCommandThatReplaysIt) {
  struct Case {
    const char* what;
    std::function<void(Recorder&)> act;
    const char* script;
  } cases[] = {
      {"a click", [](Recorder& r) { r.press(COM_POWER), r.release(); }, "click com 2\n"},
      {"a click held over updates: the updates are runs",
       [](Recorder& r) {
         r.update();
         r.press(COM_POWER);
         // The click is written before the updates it was held over: these 3 and the 2 after the
         // release join into "run 5", while the update before the press keeps its own run.
         for (int i = 0; i < 3; ++i) r.tick();
         r.release();
         r.update(), r.update();
       },
       "run 1\nclick com 2\nrun 5\n"},
      {"a repeating area held", [](Recorder& r) {
         r.press(IGNITION_UP);
         // The 18 ticks become the hold's own length, so no run line follows for them.
         for (int i = 0; i < 18; ++i) r.tick();
         r.release();
       },
       "hold ignition 2 18\n"},
      {"a repeating area let go before an update", [](Recorder& r) { r.press(IGNITION_UP), r.release(); },
       "click ignition 2\n"},
      {"a drag: one point per update", [](Recorder& r) {
         r.press(MIXTURE);
         // Two ticks give two points after the one of the press, three in all, and no run line.
         r.tick("196,400");
         r.tick("196,300.5");
         r.release();
       },
       "drag mixture 196,453 196,400 196,300.5\n"},
      {"a drag area let go at once: a click at the point", [](Recorder& r) { r.press(MIXTURE), r.release(); },
       "click mixture 196,453\n"},
      {"update() while pressed counts as a tick", [](Recorder& r) {
         r.press(IGNITION_UP);
         r.update();
         r.update();
         r.release();
       },
       "hold ignition 2 2\n"},
      {"a gauge named in its window", [](Recorder& r) { r.press(ASI_CLOSE_UP), r.release(); }, "click asi 1 in 300\n"},
      {"a second press ends the first", [](Recorder& r) {
         r.press(IGNITION_UP);
         r.tick();
         // There is no release before this press, so the press itself must write the hold with its
         // one tick.
         r.press(COM_POWER);
         r.release();
       },
       "hold ignition 2 1\nclick com 2\n"},
      {"a press not yet let go is left out", [](Recorder& r) {
         r.update();
         r.press(COM_POWER);
         // The tick of the open press is left out with it; otherwise the script would say "run 2".
         r.tick();
       },
       "run 1\n"},
  };
  for (const auto& c : cases) {
    Recorder r;
    c.act(r);
    EXPECT_EQ(r.script(), c.script) << c.what;
  }
}

TEST(Recorder, SettingsOfOneThingWithNoUpdateBetweenCollapse) {
  Recorder r;
  // The first argument names the thing set, the second is the line to write. A later line for the
  // same name replaces the earlier one, so 0.1 is lost and 0.2 stays.
  r.setting("control throttle", "control throttle 0.1");
  r.setting("control throttle", "control throttle 0.2");
  r.setting("control climb", "control climb 500");
  r.setting("control climb", "control climb 700");
  // An update in between makes the value before it count: 700 stays and 800 gets a line of its
  // own.
  r.update();
  r.setting("control climb", "control climb 800");
  // A command also ends the collapsing, so 800 and 900 both stay, one on each side of it.
  r.command("window 100 show");
  r.setting("control climb", "control climb 900");
  r.comment("a note");
  r.setting("lighting", "lighting night");
  EXPECT_EQ(r.script(),
            "control throttle 0.2\ncontrol climb 700\nrun 1\ncontrol climb 800\nwindow 100 show\ncontrol climb 900\n"
            "# a note\nlighting night\n");
  EXPECT_EQ(r.updates(), 1);
}

TEST(Recorder, CountsEveryUpdatePressedOrNot) {
  Recorder r;
  r.update();
  r.press(MIXTURE);
  r.tick("1,1");
  r.tick("1,2");
  r.release();
  r.press(COM_POWER);
  r.tick();
  r.release();
  // 1 update, 2 ticks of the drag and 1 of the click make 4, though the run lines add up to only
  // 2: the drag's points carry its updates.
  EXPECT_EQ(r.updates(), 4);
  EXPECT_EQ(r.script(), "run 1\ndrag mixture 196,453 1,1 1,2\nclick com 2\nrun 1\n");
}

}  // namespace
