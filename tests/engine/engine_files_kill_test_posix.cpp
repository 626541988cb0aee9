// A host process killed at any moment of a save leaves each engine-state
// file with its old number or its new one, never an empty or partial text.
// The kill is put at each step of the save in turn (a preloaded shim counts
// the steps on the files, fixtures/file_faults.c), not timed: it lands
// where it is meant to however busy the machine is.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/engine/engine_fixture.h"
#include "tests/engine/save_host_run.h"

namespace {

using namespace engine_testing;

struct Numbers {
  std::optional<std::string> oil, hours;
};

// Both files after a run of the saving host from the same old numbers.
Numbers after_run(const std::string& fault, int& status) {
  fs::create_directories(state_folder);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(state_folder)) fs::remove(entry.path(), ec);
  write_text(oil_file, "900");
  write_text(hours_file, "10");
  status = run_save_host(fault);
  return {read_text(oil_file), read_text(hours_file)};
}

TEST(EngineFilesKill, EveryFileHoldsTheOldOrTheNewNumber) {
  InScratchDirectory directory;
  int status = 0;
  const Numbers fresh = after_run("", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_NE(fresh.oil, "900") << "the save without a kill writes new numbers";
  ASSERT_NE(fresh.hours, "10");
  // Step 1, 2, … of the save until a run gets past its last step; far more
  // steps than any save takes ends it as a fault.
  constexpr int MOST_STEPS = 200;
  int kills = 0;
  for (int step = 1; step <= MOST_STEPS; ++step) {
    const Numbers n = after_run("kill-at:" + std::to_string(step), status);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "step " << step;
      EXPECT_EQ(n.oil, fresh.oil);
      EXPECT_EQ(n.hours, fresh.hours);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
    ++kills;
    EXPECT_TRUE(n.oil == "900" || n.oil == fresh.oil) << "killed at step " << step << ": oil \"" << n.oil.value_or("(missing)") << '"';
    EXPECT_TRUE(n.hours == "10" || n.hours == fresh.hours)
        << "killed at step " << step << ": hours \"" << n.hours.value_or("(missing)") << '"';
  }
  RecordProperty("kills_in_a_save", kills);
  // Each file's save: the scratch file opened, written, closed, renamed.
  EXPECT_GE(kills, 8) << "the save took fewer steps than it has";
  EXPECT_LT(kills, MOST_STEPS) << "the host never got past the save";
}

}  // namespace
