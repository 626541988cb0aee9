// A host process killed at any moment of a save leaves each engine-state
// file with its old number or its new one, never an empty or partial text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "frame/host_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine_testing;

// The child: the host, saving every 401 heater updates with the engine running.
[[noreturn]] void run_host() {
  try {
    bench::Bench b;
    b.load(testing_support::zeffosmall_module);
    auto& rpm = b.place("rpm");
    auto& heater = b.place("heater");
    b.set(TOKEN_ENGINE_RUNNING, 1);
    for (;;) {
      rpm.update();
      heater.update();
    }
  } catch (...) {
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

TEST(EngineFilesKill, EveryFileHoldsTheOldOrTheNewNumber) {
  InScratchDirectory directory;
  fs::create_directories(state_folder);
  write_text(oil_file, "900");
  write_text(hours_file, "10");
  double oil = 900, hours = 10;
  std::mt19937 random(std::random_device{}());
  constexpr int WANTED_KILLS_IN_A_SAVE = 15;
  constexpr int MAX_ROUNDS = 1500;
  int in_a_save = 0, rounds = 0;
  for (; rounds < MAX_ROUNDS && in_a_save < WANTED_KILLS_IN_A_SAVE; ++rounds) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) run_host();
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the host ended by itself in round " << rounds;

    const auto oil_text = read_text(oil_file), hours_text = read_text(hours_file);
    const auto new_oil = number_in(oil_text), new_hours = number_in(hours_text);
    ASSERT_TRUE(new_oil) << "round " << rounds << ": oil file \"" << oil_text.value_or("(missing)") << '"';
    ASSERT_TRUE(new_hours) << "round " << rounds << ": hours file \"" << hours_text.value_or("(missing)") << '"';
    // The engine only ever runs: a number from an older save would go back.
    ASSERT_LE(*new_oil, oil) << "round " << rounds;
    ASSERT_GE(*new_hours, hours) << "round " << rounds;
    oil = *new_oil;
    hours = *new_hours;
    std::error_code ec;
    if (fs::exists("Quillfen/marlowen/zeffooil.cfg.new", ec) || fs::exists("Quillfen/marlowen/zeffoengine.cfg.new", ec))
      ++in_a_save;
  }
  RecordProperty("rounds", rounds);
  RecordProperty("kills_in_a_save", in_a_save);
  EXPECT_GT(hours, 10.0) << "no save completed in " << rounds << " rounds";
  EXPECT_GE(in_a_save, 5) << "too few kills landed inside a save to tell";
}

}  // namespace
