// The bench refuses what is not a gauge module with one clear line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

namespace fs = std::filesystem;

// file is a path, or the word text for a file the test writes itself. fault is a part of the
// expected message, not the whole of it.
struct BadModule {
  std::string file;
  std::string fault;
  friend void PrintTo(const BadModule& c, std::ostream* os) { *os << c.fault; }
};

#if defined(_WIN32)
// Without symbol sizes the bench sees a list run on where it meets what is
// not a gauge of the module.
constexpr const char* NO_END_FAULT = "gauge 2 points outside the module";
#else
// Here the list itself is reported as lacking its end, not the bad entry that follows it.
constexpr const char* NO_END_FAULT = "no null end";
#endif

class LoadingFails : public ::testing::TestWithParam<BadModule> {};

// Test cases run in parallel processes: each file name is drawn afresh.
fs::path scratch_file(const std::string& name, const std::string& content) {
  const fs::path p = fs::temp_directory_path() / ("gauge-bench-" + std::to_string(std::random_device{}()) + "-" + name);
  // The stream is a temporary, closed at the end of this statement, so the content is written out
  // before the path is returned.
  std::ofstream(p) << content;
  return p;
}

TEST_P(LoadingFails, WithTheFileAndTheFault) {
  std::string file = GetParam().file;
  // The random path is not known when the cases are listed, so the word is swapped for it here.
  // The local copy is then used for the load and for the prefix check on the message.
  if (file == "text") file = scratch_file("not-a-module.gau", "this is a text file\n").string();
  bench::host::Bench b;
  try {
    b.load(file);
    // FAIL records the failure and returns from the test. The handler below sees only a LoadError,
    // so any other exception also fails the test.
    FAIL() << "loaded " << file;
  } catch (const bench::host::LoadError& e) {
    const std::string message = e.what();
    // A search from position 0 backwards can match only at the very beginning, so the message must
    // open with the file name and a colon.
    EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // A refused module must leave no entry behind in the bench.
  EXPECT_TRUE(b.modules().empty());
}

// For a wrong number the message gives the value found and the one wanted, such as 0x14 against
// 0x13, so changing either wording or value in the bench means changing these cases.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadingFails,
    ::testing::Values(BadModule{FIXTURE_DIR "/missing.gau", "no such module file"},
                      BadModule{"text", "not a loadable module"},
                      BadModule{FIXTURE_DIR "/broken_no_linkage" FIXTURE_SUFFIX, "no Linkage export"},
                      BadModule{FIXTURE_DIR "/broken_wrong_id" FIXTURE_SUFFIX, "module id 0x14, expected 0x13"},
                      BadModule{FIXTURE_DIR "/broken_wrong_version" FIXTURE_SUFFIX, "linkage version 0x800, expected 0x900"},
                      BadModule{FIXTURE_DIR "/broken_no_null_end" FIXTURE_SUFFIX, NO_END_FAULT}));

// Adjacent string literals join, so CRAFTED("mouse_kind") becomes the directory,
// /crafted_mouse_kind and the suffix in one string. The argument must therefore be a literal.
#define CRAFTED(name) FIXTURE_DIR "/crafted_" name FIXTURE_SUFFIX

// Every pointer the bench follows from a module, broken one at a time.
const BadModule POINTER_FAULTS[] = {
#if !defined(_WIN32)
        BadModule{CRAFTED("absolute_linkage"), "Linkage points outside the module"},
#endif
        BadModule{CRAFTED("read_only_import_table"), "ImportTable lies in read-only memory"},
        BadModule{CRAFTED("gauge_outside"), "gauge 1 points outside the module"},
        BadModule{CRAFTED("gauge_misaligned"), "gauge 1 is misaligned"},
        BadModule{CRAFTED("name_outside"), "gauge 1: its name lies outside the module"},
        BadModule{CRAFTED("update_in_data"), "gauge 1 (crafted): its update routine is not code of the module"},
        BadModule{CRAFTED("root_outside"), "gauge 1 (crafted): element 1 points outside the module"},
        BadModule{CRAFTED("child_outside"), "gauge 1 (crafted): element 2 points outside the module"},
        BadModule{CRAFTED("looping_chain"), "gauge 1 (crafted): element 2 is one met before: the element chain loops"},
        BadModule{CRAFTED("read_only_element"), "gauge 1 (crafted): element 2 lies in read-only memory"},
        BadModule{CRAFTED("callback_in_data"), "gauge 1 (crafted): element 2: its callback is not code of the module"},
        BadModule{CRAFTED("table_outside"), "gauge 1 (crafted): element 2: its nonlinearity table runs outside the module"},
        BadModule{CRAFTED("table_too_long"), "gauge 1 (crafted): element 2: a nonlinearity table of 100000 entries"},
        BadModule{CRAFTED("failures_outside"), "gauge 1 (crafted): element 3: its failure list runs outside the module"},
        BadModule{CRAFTED("highlights_outside"), "gauge 1 (crafted): element 3: its highlight list runs outside the module"},
        BadModule{CRAFTED("mouse_outside"), "gauge 1 (crafted): mouse area 1 lies outside the module"},
        BadModule{CRAFTED("mouse_kind"), "gauge 1 (crafted): mouse area 2 is of unknown kind 9"},
        BadModule{CRAFTED("handler_in_data"), "gauge 1 (crafted): mouse area 2: its handler is not code of the module"}};
// A second instantiation runs the same LoadingFails test on these cases, and the prefix Pointers
// keeps their names apart from those under Faults.
INSTANTIATE_TEST_SUITE_P(Pointers, LoadingFails, ::testing::ValuesIn(POINTER_FAULTS));

// A path as the platform's shell takes it.
std::string shell_path(const fs::path& p) { return fs::path(p).make_preferred().string(); }

// The program's exit code: Windows' shell returns it as it stands, a POSIX
// shell as a wait status.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
#if defined(_WIN32)
  return status;
#else
  // A wait status packs the exit code together with the way the process ended. A process ended by
  // a signal has no code, and -1 cannot be confused with one, as codes run from 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(BenchProgram, ExitsNonZeroWithOneLineForABadModule) {
  // The file is made empty just to get a fresh path. The shell then opens it for the redirected
  // error output.
  const fs::path out = scratch_file("stderr.txt", "");
  EXPECT_EQ(run(shell_path(GAUGE_BENCH) + " inspect " + shell_path(FIXTURE_DIR "/broken_wrong_id" FIXTURE_SUFFIX) + " 2>" +
                shell_path(out)),
            2);
  std::ifstream in(out);
  std::string line, rest;
  std::getline(in, line);
  EXPECT_NE(line.find("broken_wrong_id" FIXTURE_SUFFIX ": module id 0x14"), std::string::npos) << line;
  // A second read must fail, which shows that the program printed one line and no more.
  EXPECT_FALSE(std::getline(in, rest));
}

TEST(BenchProgram, InspectsBothModules) {
  const fs::path out = scratch_file("stdout.txt", "");
  ASSERT_EQ(run(shell_path(GAUGE_BENCH) + " inspect " + shell_path(ZEFFOSMALL_MODULE) + " " + shell_path(ZEFFOVC_MODULE) +
                " >" + shell_path(out)),
            0);
  std::ifstream in(out);
  // The extra parentheses round the first iterator make this a variable. Without them the line
  // would declare a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The text stops after the size, so whatever the program prints behind it on that line may
  // change without failing the test.
  EXPECT_NE(text.find("gauge asi (512x512"), std::string::npos) << text;
  EXPECT_NE(text.find("gauge fuelright (93x410"), std::string::npos) << text;
}

TEST(Reloading, GivesTheModuleFreshState) {
  bench::host::Bench b;
  b.set(TOKEN_AIRSPEED, 100);
  {
    // The inner block ends this reference together with the module it names, so nothing below can
    // use it after the unload.
    auto& m = b.load(testing_support::zeffosmall_module);
    b.place("asi").update();
    b.unload(m);
  }
  auto& m = b.load(testing_support::zeffosmall_module);
  // The second load must have its import table filled again, with the functions of the same bench.
  EXPECT_EQ(m.import_table().entries[0].pointer, b.functions());
  auto& asi = b.place("asi");
  asi.update();
  // The 100 was set once, before the first load: the bench's variables outlast the module, and the
  // newly loaded gauge reads them.
  EXPECT_EQ(asi.element(1).value, 100.0);
}

// Every module-wide variable starts again from its initial value: both
// switches on, nothing staged for the service window, the engine counted as
// running and the sump at 200 until the tachometer first reports.
TEST(Reloading, RestoresTheModuleWideState) {
  bench::host::Bench b;
  const auto changed_state = [&] {
    auto& right = b.place("right");
    right.click_area(1);  // master switch off
    right.click_area(5);  // starter switch off
    auto& oil_level = b.place("oil_level");
    oil_level.click_area(4);  // oil bottle: 1000 staged
    oil_level.click_area(2);  // OK: into the sump
    oil_level.click_area(0);  // dipstick out
    auto& rpm = b.place("rpm");
    // Setting the variable is not enough by itself: the module notes the stopped engine when the
    // rpm gauge updates, so the update must follow.
    b.set(TOKEN_ENGINE_RUNNING, 0);  // engine stopped
    rpm.update();
  };
  // No rpm gauge is placed here. The bench's running variable is still 0 after the reload, so
  // updating one would mark the engine as stopped and hide the initial state.
  const auto observe = [&] {
    auto& right = b.place("right");
    auto& oil = b.place("oil");
    auto& oil_level = b.place("oil_level");
    oil_level.click_area(0);  // dipstick out
    right.update();
    oil.update();
    oil_level.update();
    // The order is that of the expected lists below: master switch, starter switch, oil gauge,
    // service window.
    return std::vector<double>{right.element(2).value, right.element(6).value, oil.element(1).value,
                               oil_level.element(2).value};
  };
  auto* m = &b.load(testing_support::zeffosmall_module);
  changed_state();
  // This first reading proves that the clicks took effect. Without it the second could match the
  // initial values even if nothing had ever changed.
  const std::vector<double> changed = observe();
  EXPECT_EQ(changed, (std::vector<double>{1.0, 1.0, 0.0, 10.0})) << "off, off, stopped, a full sump staged";
  b.unload(*m);
  b.load(testing_support::zeffosmall_module);
  // The same bench serves both readings and keeps its variables, so the difference comes from the
  // module's own state.
  EXPECT_EQ(observe(), (std::vector<double>{0.0, 0.0, 40.0, 0.0})) << "on, on, running on 200, nothing staged";
}

}  // namespace
