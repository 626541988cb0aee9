// The viewer's log: repeats folded item by item and update by update, new
// lines announced once, old lines dropped past the capacity, clearing.
#include <gtest/gtest.h>

#include "bench/view/view_log.h"

namespace {

using bench::view::LogItem;
using bench::view::LogKind;
using bench::view::ViewLog;

// Three items unlike in kind and text, so a fold in these tests comes only from the same item
// coming again.
const LogItem UPDATE{LogKind::element_list, "update alt"};
const LogItem NAV{LogKind::key_event, "nav lights on (66056)"};
const LogItem SOUND{LogKind::sound, "Quillfen\\sounds\\lightswitch.wav"};

// Gives each log line as "text xCOUNT @UPDATE", so one string comparison checks the order, the
// counts and the update numbers together.
std::string text_of(const ViewLog& log) {
  std::string out;
  for (const auto& l : log.lines()) out += l.text + " x" + std::to_string(l.count) + " @" + std::to_string(l.update) + "\n";
  return out;
}

TEST(ViewLog, RepeatsFoldWithinABatchAndAcrossEqualBatches) {
  ViewLog log;
  // Handed on once final, with the counts the Log tab shows.
  std::string announced;
  log.on_repeats = [&](const auto& l) { announced += l.text + " x" + std::to_string(l.count) + "\n"; };
  const std::vector<LogItem> steady = {UPDATE, UPDATE, UPDATE, NAV};
  log.add_batch(steady, 1);
  log.add_batch(steady, 2);
  log.add_batch(steady, 3);
  // Three batches of three give x9 and three of one give x3; a folded line keeps the number of the
  // update that began it, here 1.
  EXPECT_EQ(text_of(log), "update alt x9 @1\nnav lights on (66056) x3 @1\n");
  EXPECT_EQ(announced, "") << "still folding";

  // It carries the same update number as the batch before, yet as a batch of its own it ends the
  // folding and hands on both lines.
  log.add_batch({SOUND}, 3);  // a click between updates
  EXPECT_EQ(announced, "update alt x9\nnav lights on (66056) x3\n");
  log.add_batch(steady, 4);   // folds no more into the lines before the click
  log.add_batch(steady, 5);
  EXPECT_EQ(text_of(log),
            "update alt x9 @1\nnav lights on (66056) x3 @1\nQuillfen\\sounds\\lightswitch.wav x1 @3\n"
            "update alt x6 @4\nnav lights on (66056) x2 @4\n");
  // Ends the lines still folding without adding one. The sound stands at x1, so on_repeats is not
  // called for it.
  log.flush();
  EXPECT_EQ(announced, "update alt x9\nnav lights on (66056) x3\nupdate alt x6\nnav lights on (66056) x2\n")
      << "only lines that repeated, once final";
  // Five lines stood before, so two new ones make 7; the equal batch that follows folds into those
  // two.
  log.add_batch(steady, 6);
  EXPECT_EQ(log.lines().size(), 7u) << "nothing folds into what was handed on";
  log.add_batch(steady, 7);
  EXPECT_EQ(log.lines().size(), 7u);

  // The two UPDATE items are not neighbours, so they stay apart: 7 + 3 = 10 lines, each at x2
  // after the second batch.
  log.add_batch({UPDATE, NAV, UPDATE}, 8);  // another pattern
  log.add_batch({UPDATE, NAV, UPDATE}, 9);
  EXPECT_EQ(log.lines().size(), 10u);
  // The new pattern has already handed on the lines of updates 6 and 7; without this they would
  // stand in the text checked below.
  announced.clear();
  log.add_batch({}, 10);
  EXPECT_EQ(log.lines().size(), 10u) << "an empty batch adds no line";
  EXPECT_EQ(announced, "update alt x2\nnav lights on (66056) x2\nupdate alt x2\n") << "but ends what came before";
  log.add_batch({UPDATE, NAV, UPDATE}, 11);
  EXPECT_EQ(log.lines().size(), 13u) << "nothing folds across an update that did nothing";
}

TEST(ViewLog, OldLinesGoPastTheCapacityAndClearingStartsAfresh) {
  ViewLog log(3);
  log.note("a", 0);
  log.note("b", 0);
  // Four lines against a capacity of 3: "a", the oldest, goes.
  log.add_batch({UPDATE, NAV}, 1);
  EXPECT_EQ(text_of(log), "b x1 @0\nupdate alt x1 @1\nnav lights on (66056) x1 @1\n");
  log.add_batch({UPDATE, NAV}, 2);
  EXPECT_EQ(text_of(log), "b x1 @0\nupdate alt x2 @1\nnav lights on (66056) x2 @1\n") << "folds after dropping";
  std::string announced;
  log.on_line = [&](const auto& l) { announced += l.text + "\n"; };
  log.note("c", 2);
  EXPECT_EQ(announced, "c\n") << "a note is handed on at once";
  log.note("c", 2);
  EXPECT_EQ(text_of(log), "nav lights on (66056) x2 @1\nc x1 @2\nc x1 @2\n") << "nothing folds into a note";
  log.clear();
  EXPECT_TRUE(log.lines().empty());
  log.note("c", 3);
  EXPECT_EQ(text_of(log), "c x1 @3\n") << "nothing folds into cleared lines";
}

}  // namespace
