// A host process killed at any moment of a save leaves each engine-state
// file with its old number or its new one, never an empty or partial text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "frame/host_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine_testing;

const char* const oil_scratch = "Quillfen/marlowen/zeffooil.cfg.new";
const char* const hours_scratch = "Quillfen/marlowen/zeffoengine.cfg.new";

// The child: the host as the parent set it up (the module loaded, the
// engine running, no update yet), saving every 401 heater updates. Just
// before its second save it tells the parent, which then kills it.
[[noreturn]] void run_host(bench::Gauge& rpm, bench::Gauge& heater, int ready) {
  for (long call = 1;; ++call) {
    rpm.update();
    heater.update();
    if (call == 700 && write(ready, "s", 1) != 1) break;
  }
  _exit(1);
}

// The whole text is one number.
std::optional<double> number_in(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return value;
}

void busy_wait(std::chrono::microseconds us) {
  const auto until = std::chrono::steady_clock::now() + us;
  while (std::chrono::steady_clock::now() < until) {
  }
}

bool scratch_present() {
  std::error_code ec;
  return fs::exists(fs::symlink_status(oil_scratch, ec)) || fs::exists(fs::symlink_status(hours_scratch, ec));
}

TEST(EngineFilesKill, EveryFileHoldsTheOldOrTheNewNumber) {
  InScratchDirectory directory;
  fs::create_directories(state_folder);
  write_text(oil_file, "900");
  write_text(hours_file, "10");
  double oil = 900, hours = 10;
  std::mt19937 random(std::random_device{}());
  constexpr int WANTED_KILLS_IN_A_SAVE = 500;
  constexpr int MAX_ROUNDS = 20000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Forked from a host with the module loaded: each child loads the files
  // at its 10th update, as a freshly loaded module does.
  bench::Bench b;
  b.log_element_lists = false;
  b.load(testing_support::zeffosmall_module);
  auto& rpm = b.place("rpm");
  auto& heater = b.place("heater");
  b.set(TOKEN_ENGINE_RUNNING, 1);
  int in_a_save = 0, rounds = 0;
  for (; rounds < MAX_ROUNDS && in_a_save < WANTED_KILLS_IN_A_SAVE && std::chrono::steady_clock::now() < deadline;
       ++rounds) {
    // A scratch file seen after the kill must be this round's.
    std::error_code ec;
    fs::remove(oil_scratch, ec);
    fs::remove(hours_scratch, ec);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      run_host(rpm, heater, ready[1]);
    }
    close(ready[1]);
    char c = 0;
    const bool saved_once = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (rounds % 4 == 0) {
      // Anywhere around the save, before, inside or after it.
      busy_wait(std::chrono::microseconds(random() % 2000));
    } else {
      // Inside it: once its first scratch file is there, a little later.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      while (!scratch_present() && std::chrono::steady_clock::now() < give_up) {
      }
      busy_wait(std::chrono::microseconds(random() % (rounds % 2 == 0 ? 300 : 30)));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(saved_once && WIFSIGNALED(status)) << "the host ended by itself in round " << rounds;

    const auto oil_text = read_text(oil_file), hours_text = read_text(hours_file);
    const auto new_oil = number_in(oil_text), new_hours = number_in(hours_text);
    ASSERT_TRUE(new_oil) << "round " << rounds << ": oil file \"" << oil_text.value_or("(missing)") << '"';
    ASSERT_TRUE(new_hours) << "round " << rounds << ": hours file \"" << hours_text.value_or("(missing)") << '"';
    // The engine only ever runs: a number from an older save would go back.
    ASSERT_LE(*new_oil, oil) << "round " << rounds;
    ASSERT_GE(*new_hours, hours) << "round " << rounds;
    oil = *new_oil;
    hours = *new_hours;
    if (scratch_present()) ++in_a_save;
  }
  RecordProperty("rounds", rounds);
  RecordProperty("kills_in_a_save", in_a_save);
  EXPECT_GT(hours, 10.0) << "no save completed in " << rounds << " rounds";
  EXPECT_GE(in_a_save, WANTED_KILLS_IN_A_SAVE) << "too few kills landed inside a save in " << rounds << " rounds";
}

}  // namespace
