// fly --watch … --csv: the watched values of a scripted flight, read back.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/cli/program.h"

namespace {

using cli_testing::run_bench;
using cli_testing::Scratch;

// Splits CSV text into rows of cells for checking what a flight run in a scratch folder wrote. One
// test flies a script and reads the table back; the other asks for an element that does not exist
// and expects a refusal with no table. A comma inside quotes does not end a cell, and the quote
// characters stay in the cell, which lets the first test see that a text was quoted.
std::vector<std::vector<std::string>> rows(const std::string& csv) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) {
        cells.push_back(cell);
        cell.clear();
      } else {
        cell += c;
      }
    }
    cells.push_back(cell);
    out.push_back(cells);
  }
  return out;
}

TEST(Watch, FlyWritesTheWatchedValuesEveryNUpdatesWithSimulatedTimeFirst) {
  Scratch dir;
  const std::string config = std::string(SOURCE_DIR) + "/aircraft/zeffo/panel/panel.cfg";
  std::ofstream(dir / "climb.flight") << "# Watched: a pinned airspeed\r\n"
                                         "pin airspeed 40\r\nrun 3\r\npin airspeed 95\r\nrun 3\r\n";
  // The panel and script paths are absolute because the bench runs inside the scratch folder,
  // where the bare name watch.csv lands. Names from a comma list and from a repeated --watch
  // become columns in the order given.
  const auto r = run_bench({"fly", config, (dir / "climb.flight").string(), "--no-draw", "--watch",
                            "airspeed,asi.2", "--watch", "com.2.text", "--csv", "watch.csv", "--csv-every", "2"},
                           dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("watched values: watch.csv\n"), std::string::npos) << r.out;
  const auto table = rows(cli_testing::read_file(dir / "watch.csv"));
  ASSERT_EQ(table.size(), 4u) << "a header and updates 2, 4 and 6";
  EXPECT_EQ(table[0], (std::vector<std::string>{"time", "update", "airspeed", "asi.2", "com.2.text"}));
  // Simulated time at 18 updates a second: update 2 is 2 / 18 = 0.111111 s.
  EXPECT_EQ(table[1][0], "0.111111");
  EXPECT_EQ(table[1][1], "2");
  EXPECT_EQ(table[1][2], "40");
  // The second pin comes after update 3, so update 2 shows 40 and update 6, the last of 3 + 3,
  // shows 95.
  EXPECT_EQ(table[3][1], "6");
  EXPECT_EQ(table[3][2], "95");
  EXPECT_EQ(table[3][3], "95") << "the needle's table value is the airspeed";
  EXPECT_EQ(table[3][4].front(), '"') << "texts quoted";
}

TEST(Watch, AWatchedNameThePanelLacksIsRefusedBeforeFlying) {
  Scratch dir;
  const std::string config = std::string(SOURCE_DIR) + "/aircraft/zeffo/panel/panel.cfg";
  std::ofstream(dir / "one.flight") << "run 1\n";
  const auto r = run_bench({"fly", config, (dir / "one.flight").string(), "--no-draw", "--watch", "asi.9", "--csv",
                            "w.csv"},
                           dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err_lines()[0], "gauge-bench fly: --watch: no element asi.9: gauge asi has elements 1 to 2");
  EXPECT_FALSE(std::filesystem::exists(dir / "w.csv"));
}

}  // namespace
