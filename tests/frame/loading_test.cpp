// The bench refuses what is not a gauge module with one clear line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/bench_fixture.h"

namespace {

namespace fs = std::filesystem;

struct BadModule {
  std::string file;
  std::string fault;
  friend void PrintTo(const BadModule& c, std::ostream* os) { *os << c.fault; }
};

class LoadingFails : public ::testing::TestWithParam<BadModule> {};

fs::path scratch_file(const std::string& name, const std::string& content) {
  const fs::path p = fs::temp_directory_path() / ("gauge-bench-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(p) << content;
  return p;
}

TEST_P(LoadingFails, WithTheFileAndTheFault) {
  std::string file = GetParam().file;
  if (file == "text") file = scratch_file("not-a-module.gau", "this is a text file\n").string();
  bench::Bench b;
  try {
    b.load(file);
    FAIL() << "loaded " << file;
  } catch (const bench::LoadError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  EXPECT_TRUE(b.modules().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoadingFails,
    ::testing::Values(BadModule{FIXTURE_DIR "/missing.gau", "no such module file"},
                      BadModule{"text", "not a loadable module"},
                      BadModule{FIXTURE_DIR "/broken_no_linkage.so", "no Linkage export"},
                      BadModule{FIXTURE_DIR "/broken_wrong_id.so", "module id 0x14, expected 0x13"},
                      BadModule{FIXTURE_DIR "/broken_wrong_version.so", "linkage version 0x800, expected 0x900"},
                      BadModule{FIXTURE_DIR "/broken_no_null_end.so", "no null end"}));

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BenchProgram, ExitsNonZeroWithOneLineForABadModule) {
  const fs::path out = scratch_file("stderr.txt", "");
  EXPECT_EQ(run(std::string(GAUGE_BENCH) + " inspect " + FIXTURE_DIR "/broken_wrong_id.so 2>" + out.string()), 1);
  std::ifstream in(out);
  std::string line, rest;
  std::getline(in, line);
  EXPECT_NE(line.find("broken_wrong_id.so: module id 0x14"), std::string::npos) << line;
  EXPECT_FALSE(std::getline(in, rest));
}

TEST(BenchProgram, InspectsBothModules) {
  const fs::path out = scratch_file("stdout.txt", "");
  ASSERT_EQ(run(std::string(GAUGE_BENCH) + " inspect " + ZEFFOSMALL_MODULE + " " + ZEFFOVC_MODULE + " >" +
                out.string()),
            0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("gauge asi (512x512"), std::string::npos) << text;
  EXPECT_NE(text.find("gauge fuelright (93x410"), std::string::npos) << text;
}

TEST(Reloading, GivesTheModuleFreshState) {
  bench::Bench b;
  b.set(61, 100);
  {
    auto& m = b.load(testing_support::zeffosmall_module);
    b.place("asi").update();
    b.unload(m);
  }
  auto& m = b.load(testing_support::zeffosmall_module);
  EXPECT_EQ(m.import_table().entries[0].pointer, b.functions());
  auto& asi = b.place("asi");
  asi.update();
  EXPECT_EQ(asi.element(1).value, 100.0);
}

}  // namespace
