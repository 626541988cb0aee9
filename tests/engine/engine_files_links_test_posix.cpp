// Links and special files where the engine-state files and their scratch
// files belong: a save never writes through a link nor into a file that
// happens to lie at the scratch path, and a load never waits on a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "tests/engine/engine_fixture.h"

namespace {

using engine_testing::EngineTest;
using engine_testing::hours_file;
using engine_testing::oil_file;
using engine_testing::read_text;
using engine_testing::write_text;
namespace fs = std::filesystem;

const char* const oil_scratch = "Quillfen/marlowen/zeffooil.cfg.new";
const char* const hours_scratch = "Quillfen/marlowen/zeffoengine.cfg.new";

class EngineFilesPlanted : public EngineTest {
 protected:
  // Lets the heater load both files and save once.
  void load_and_save(const std::string& oil_text, const std::string& hours_text) {
    auto& heater = load_state(oil_text, hours_text);
    update(heater, 290);
  }
};

struct PlantedCase {
  const char* name;
  // Puts something at the scratch path that is not a fresh file; "outside"
  // is a file outside the state folder holding "outside".
  void (*plant)(const char* scratch);
  friend void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }
};

// Run with the scratch path of each file in turn.
class ScratchPlanted : public EngineFilesPlanted, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(ScratchPlanted, TheSaveReplacesTheFileAndLeavesWhatWasPlantedAlone) {
  make_folder();
  write_text("outside", "outside");
  GetParam().plant(oil_scratch);
  GetParam().plant(hours_scratch);
  // Whatever was planted must not make the save block: a watchdog ends it.
  auto saved = std::async(std::launch::async, [&] { load_and_save("500", "10.5"); });
  if (saved.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    // Gives the stuck writer a reader so that the test can end.
    for (const char* scratch : {oil_scratch, hours_scratch}) {
      const int fd = open(scratch, O_RDONLY | O_NONBLOCK);
      if (fd >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(fd);
      }
    }
    saved.wait();
    FAIL() << "the save waited on what was planted at the scratch path";
  }
  EXPECT_EQ(read_text("outside"), "outside");
  EXPECT_EQ(read_text(oil_file), "500");
  EXPECT_EQ(read_text(hours_file), "10.5");
  EXPECT_FALSE(fs::is_symlink(oil_file));
  EXPECT_FALSE(fs::exists(fs::symlink_status(oil_scratch)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(hours_scratch)));
}

INSTANTIATE_TEST_SUITE_P(
    Things, ScratchPlanted,
    ::testing::Values(PlantedCase{"a link to a file outside", [](const char* s) { fs::create_symlink("../../outside", s); }},
                      PlantedCase{"a link to a file that is not there yet",
                                  [](const char* s) { fs::create_symlink("../../elsewhere", s); }},
                      PlantedCase{"a hard link to a file outside", [](const char* s) { fs::create_hard_link("outside", s); }},
                      PlantedCase{"a FIFO", [](const char* s) { ASSERT_EQ(mkfifo(s, 0600), 0); }},
                      PlantedCase{"a stale file nobody may write", [](const char* s) {
                        write_text(s, "stale");
                        fs::permissions(s, fs::perms::owner_read);
                      }}),
    [](const ::testing::TestParamInfo<PlantedCase>& p) {
      std::string name = p.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(EngineFilesPlanted, NothingIsCreatedThroughALinkThatLeadsNowhere) {
  make_folder();
  fs::create_symlink("../../created", oil_file);
  write_text(hours_file, "10");
  auto& heater = bench.place("heater");
  update(heater, 10);
  EXPECT_FALSE(fs::exists(fs::symlink_status("created")));
  EXPECT_TRUE(fs::is_symlink(oil_file));
}

// A FIFO has no writer: opening it to read would wait for one forever.
TEST_F(EngineFilesPlanted, AFifoIsNotReadAndTheLoadDoesNotWaitOnIt) {
  make_folder();
  ASSERT_EQ(mkfifo(oil_file, 0600), 0);
  write_text(hours_file, "1234.5");
  auto& heater = bench.place("heater");
  auto& rpm = bench.place("rpm");
  auto loaded = std::async(std::launch::async, [&] { update(heater, 10); });
  if (loaded.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    const int fd = open(oil_file, O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    loaded.wait();
    FAIL() << "the load waited on the FIFO";
  }
  rpm.update();
  EXPECT_NEAR(rpm.element(1).y, -4.5, 0.01) << "the hours file is loaded all the same";
  struct stat st {};
  ASSERT_EQ(lstat(oil_file, &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left where it is";
}

}  // namespace

// The file itself a hard link to one outside, the scratch path blocked: the
// save may not fall back to rewriting the file in place, which would write
// the outside one; that save is given up instead.
TEST_F(EngineFilesPlanted, AFileWithAnotherNameIsNeverRewrittenInPlace) {
  make_folder();
  write_text("outside", " 400 \r\n");
  fs::create_hard_link("outside", oil_file);
  write_text(hours_file, "10.50");
  // A folder with something in it at the scratch path: no scratch file.
  fs::create_directories(fs::path(oil_scratch) / "blocked");
  auto& heater = bench.place("heater");
  update(heater, 300);  // loaded at the 10th update, saved at the 300th
  EXPECT_EQ(read_text("outside"), " 400 \r\n");
  EXPECT_EQ(fs::hard_link_count(oil_file), 2u);
  EXPECT_EQ(read_text(hours_file), "10.5") << "the other file is saved as ever";
}
