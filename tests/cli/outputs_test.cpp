// Where the bench writes: what lies at an output's name (a hard link to a
// file elsewhere, a FIFO) is replaced, never written through or waited on;
// a symbolic link there is refused; an output that is an input, or another output, is refused
// before anything is written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/program.h"

namespace {

using cli_testing::read_file;
using cli_testing::run_bench;
using cli_testing::Scratch;
namespace fs = std::filesystem;

const std::string SMALL_PANEL =
    "; one window, one gauge\r\n[Window Titles]\r\nWindow00=Main\r\n\r\n[Window00]\r\nvisible=1\r\nsize_mm=400,300\r\n"
    "gauge00=zeffosmall!asi,  0,0,200,200\r\n";

struct Target {
  const char* name;
  std::vector<std::string> args;  // in a folder holding small.cfg and a.flight
  const char* file;               // the output, relative to that folder
};

const Target TARGETS[] = {
    {"FlySnapshot", {"fly", "small.cfg", "a.flight", "--sim", "s", "--out", "o"}, "o/01-a.png"},
    {"FlyContactSheet", {"fly", "small.cfg", "a.flight", "--sim", "s", "--out", "o"}, "o/contact-sheet.png"},
    {"FlyTextSnapshot", {"fly", "small.cfg", "a.flight", "--sim", "s", "--out", "o", "--no-draw"}, "o/01-a.txt"},
    {"FlyTrace", {"fly", "small.cfg", "a.flight", "--sim", "s", "--out", "o", "--trace", "t.txt"}, "t.txt"},
    {"FlyWholeTrace", {"fly", "small.cfg", "a.flight", "--sim", "s", "--out", "o", "--trace-all", "w.txt"}, "w.txt"},
    {"PanelPicture", {"panel", "small.cfg", "--out", "o"}, "o/Window00.png"},
    {"PanelTrace", {"panel", "small.cfg", "--out", "o", "--trace", "t.txt"}, "t.txt"},
    {"ViewRecording", {"view", "small.cfg", "--frames", "1", "--mute", "--record", "r.flight"}, "r.flight"},
    {"ViewScreenshot", {"view", "small.cfg", "--frames", "1", "--mute", "--screenshot", "shot.png"}, "shot.png"},
};

// The viewer draws off screen for --frames: no X server is needed. The
// system's GL and SDL libraries keep memory to the end; not ours to find.
void draw_off_screen() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
}

enum class Plant { hard_link, fifo, link_out, dangling_link };
const Plant PLANTS[] = {Plant::hard_link, Plant::fifo, Plant::link_out, Plant::dangling_link};
std::string plant_name(Plant p) {
  switch (p) {
    case Plant::hard_link: return "HardLink";
    case Plant::fifo: return "Fifo";
    case Plant::link_out: return "LinkOut";
    case Plant::dangling_link: return "DanglingLink";
  }
  return "";
}

class PlantedOutputs : public ::testing::TestWithParam<std::tuple<Target, Plant>> {};

TEST_P(PlantedOutputs, AreReplacedNeverWrittenThroughOrWaitedOn) {
  const auto& [target, plant] = GetParam();
  draw_off_screen();
  Scratch cwd, outside;
  std::ofstream(cwd / "small.cfg", std::ios::binary) << SMALL_PANEL;
  std::ofstream(cwd / "a.flight") << "run 2\nsnapshot a\n";
  const fs::path at = cwd / target.file;
  fs::create_directories(at.parent_path());
  const fs::path victim = outside / "victim";
  std::ofstream(victim) << "not yours\n";
  switch (plant) {
    case Plant::hard_link: fs::create_hard_link(victim, at); break;
    case Plant::fifo: ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); break;
    case Plant::link_out: fs::create_symlink(victim, at); break;
    case Plant::dangling_link: fs::create_symlink(outside / "made", at); break;
  }
  const auto r = run_bench(target.args, cwd.path());
  EXPECT_EQ(read_file(victim), "not yours\n");
  EXPECT_FALSE(fs::exists(outside / "made"));
  if (plant == Plant::link_out || plant == Plant::dangling_link) {
    // A link is neither followed nor replaced: the run says so.
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(target.file + std::string(": cannot be written (it is a symbolic link, not followed)")),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at)));
  } else {
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at))) << "the output is a file of its own now";
    EXPECT_EQ(fs::hard_link_count(at), 1u);
    EXPECT_GT(fs::file_size(at), 0u);
  }
  // No fresh file is left beside it.
  for (const auto& e : fs::directory_iterator(at.parent_path()))
    EXPECT_FALSE(e.path().filename().string().ends_with(".part")) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Outputs, PlantedOutputs, ::testing::Combine(::testing::ValuesIn(TARGETS), ::testing::ValuesIn(PLANTS)),
                         [](const auto& case_info) {
                           return std::string(std::get<0>(case_info.param).name) + plant_name(std::get<1>(case_info.param));
                         });

// The recording is written whole under its own name: a link or FIFO at the
// name beside it is neither followed nor waited on.
TEST(ViewRecording, LeavesFilesBesideItsNameAlone) {
  draw_off_screen();
  for (const bool fifo : {false, true}) {
    Scratch cwd, outside;
    std::ofstream(cwd / "small.cfg", std::ios::binary) << SMALL_PANEL;
    std::ofstream(outside / "victim") << "not yours\n";
    if (fifo)
      ASSERT_EQ(mkfifo((cwd / "r.flight.part").c_str(), 0600), 0);
    else
      fs::create_symlink(outside / "victim", cwd / "r.flight.part");
    const auto r = run_bench({"view", "small.cfg", "--frames", "1", "--mute", "--record", "r.flight"}, cwd.path());
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(read_file(outside / "victim"), "not yours\n");
    EXPECT_NE(read_file(cwd / "r.flight").find("snapshot viewer-end"), std::string::npos) << read_file(cwd / "r.flight");
  }
}

struct Clash {
  const char* name;
  std::vector<std::string> args;  // in a folder holding small.cfg and a.flight; MODULE is the loaded module
  const char* message;
  const char* tail = "";  // after the folder the viewer tells the file by
};

const Clash CLASHES[] = {
    {"TraceOnThePanel", {"fly", "small.cfg", "a.flight", "--sim", "s", "--trace", "small.cfg"},
     "--trace: \"small.cfg\" is PANEL.cfg, which this run reads"},
    {"WholeTraceOnTheScript", {"fly", "small.cfg", "a.flight", "--sim", "s", "--trace-all", "a.flight"},
     "--trace-all: \"a.flight\" is SCRIPT, which this run reads"},
    {"TraceThroughAHardLinkToTheScript", {"fly", "small.cfg", "a.flight", "--sim", "s", "--trace", "hard.flight"},
     "--trace: \"hard.flight\" is SCRIPT, which this run reads"},
    {"TraceOnTheModule", {"fly", "small.cfg", "a.flight", "--sim", "s", "--modules", "m", "--trace", "m/zeffosmall.so"},
     "--trace: \"m/zeffosmall.so\" is the module zeffosmall, which this run reads"},
    {"BothTracesOnOneFile", {"fly", "small.cfg", "a.flight", "--sim", "s", "--trace", "x.txt", "--trace-all", "./x.txt"},
     "--trace-all: \"./x.txt\" is the file --trace writes"},
    {"PanelTraceOnThePanel", {"panel", "small.cfg", "--trace", "small.cfg", "--out", "pictures"},
     "--trace: \"small.cfg\" is PANEL.cfg, which this run reads"},
    {"RecordingOnThePanel", {"view", "small.cfg", "--frames", "1", "--mute", "--record", "small.cfg"},
     "--record: \"", "\" is PANEL.cfg, which the viewer reads"},
    {"RecordingOnTheModule",
     {"view", "small.cfg", "--frames", "1", "--mute", "--modules", "m", "--record", "m/zeffosmall.so"},
     "--record: \"", "m/zeffosmall.so\" is the module zeffosmall, which the viewer reads"},
    {"RecordingOnTheScreenshot",
     {"view", "small.cfg", "--frames", "1", "--mute", "--screenshot", "x.txt", "--record", "x.txt"},
     "--record: \"", "x.txt\" is the file --screenshot writes"},
    {"PanelTraceOnItsPicture", {"panel", "small.cfg", "--out", "o", "--trace", "o/Window00.png"},
     "the picture of [Window00]: \"o/Window00.png\" is the file --trace writes"},
};

class OutputsOntoInputs : public ::testing::TestWithParam<Clash> {};

TEST_P(OutputsOntoInputs, AreRefusedBeforeAnythingIsWritten) {
  const auto& clash = GetParam();
  draw_off_screen();
  Scratch cwd;
  std::ofstream(cwd / "small.cfg", std::ios::binary) << SMALL_PANEL;
  std::ofstream(cwd / "a.flight") << "run 2\nsnapshot a\n";
  fs::create_hard_link(cwd / "a.flight", cwd / "hard.flight");
  fs::create_directories(cwd / "m");
  fs::create_directories(cwd / "o");
  fs::copy(fs::path(ZEFFOSMALL_MODULE), cwd / "m/zeffosmall.so");
  fs::copy(fs::path(ZEFFOSMALL_MODULE).parent_path() / "zeffosmall", cwd / "m/zeffosmall", fs::copy_options::recursive);
  const std::string module_bytes = read_file(cwd / "m/zeffosmall.so");
  const auto r = run_bench(clash.args, cwd.path());
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  const auto at = r.err.find(clash.message);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_NE(r.err.find(clash.tail, at), std::string::npos) << r.err;
  EXPECT_EQ(read_file(cwd / "small.cfg"), SMALL_PANEL);
  EXPECT_EQ(read_file(cwd / "a.flight"), "run 2\nsnapshot a\n");
  EXPECT_TRUE(read_file(cwd / "m/zeffosmall.so") == module_bytes);
  EXPECT_FALSE(fs::exists(cwd / "x.txt"));
  EXPECT_FALSE(fs::exists(cwd / "r.flight"));
  EXPECT_FALSE(fs::exists(cwd / "o/Window00.png"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputsOntoInputs, ::testing::ValuesIn(CLASHES),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace

namespace {

// The contact sheet is held to the picture limits before the first update,
// as the other outputs are, not after the whole flight.
TEST(ContactSheet, TooManySnapshotsForOneSheetAreRefusedBeforeFlying) {
  Scratch cwd;
  std::ofstream(cwd / "small.cfg", std::ios::binary) << SMALL_PANEL;
  std::string script;
  for (int i = 0; i < 200; ++i) script += "snapshot s" + std::to_string(i) + "\n";
  std::ofstream(cwd / "many.flight") << script;
  const auto r = run_bench({"fly", "small.cfg", "many.flight", "--sim", "s", "--out", "o"}, cwd.path());
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write the contact sheet: a contact sheet of 200 snapshots would be 1760x"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("(at most 164 snapshots)"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(cwd / "o/01-s0.png")) << "no picture before the refusal";
}

}  // namespace

namespace {

// Without --sim but with --out, the temporary folder holds nothing the user
// asked for: none is left behind.
TEST(Fly, WithOutButWithoutSimLeavesNoTemporaryFolder) {
  Scratch cwd;
  std::ofstream(cwd / "small.cfg", std::ios::binary) << SMALL_PANEL;
  std::ofstream(cwd / "a.flight") << "run 2\nsnapshot a\n";
  const auto r = run_bench({"fly", "small.cfg", "a.flight", "--out", "o"}, cwd.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string flying = "flying " + (cwd / "a.flight").string() + " in ";
  const auto at = r.out.find(flying);
  ASSERT_NE(at, std::string::npos) << r.out;
  const fs::path sim = r.out.substr(at + flying.size(), r.out.find('\n', at) - at - flying.size());
  EXPECT_EQ(sim.parent_path().parent_path(), fs::temp_directory_path()) << sim;
  EXPECT_FALSE(fs::exists(sim.parent_path())) << sim.parent_path() << " was left behind";
  EXPECT_TRUE(fs::is_regular_file(cwd / "o/01-a.png"));
}

}  // namespace

namespace {

// Eight windows of the largest size, from a few hundred bytes of text: each
// is drawn and written on its own, not all held at once (that took more than
// a gigabyte). Memory, unlike time, does not depend on how busy the machine is.
TEST(Panel, DrawsAndWritesOneWindowAtATime) {
  Scratch cwd;
  std::string config = "; eight of the largest windows\r\n[Window Titles]\r\n";
  for (int i = 0; i < 8; ++i) config += "Window0" + std::to_string(i) + "=W" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 8; ++i)
    config += "\r\n[Window0" + std::to_string(i) + "]\r\nvisible=1\r\nsize_mm=4096,8192\r\ngauge00=zeffosmall!asi, 0,0,4096,4096\r\n";
  std::ofstream(cwd / "big.cfg", std::ios::binary) << config;
  const auto r = run_bench({"panel", "big.cfg", "--out", "o"}, cwd.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(cwd / "o/Window07.png"));
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  const long window_kb = 4096L * 8192 * 4 / 1024;  // one window's picture
  EXPECT_LT(usage.ru_maxrss, 4 * window_kb) << "the panel command's peak memory, in KiB";
}

}  // namespace
