// The simulator folder: the engine-state folder and the two sound files,
// each way they go wrong giving its one finding.
#include "bench/check/sim_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "frame/platform.h"
#include "tests/check/check_support.h"

namespace {

using namespace check_support;
using bench::check::Findings;

// A RIFF/WAVE file: format chunk of `tag` and its fields, then `data` bytes
// (of which `claimed` the data chunk says it holds).
std::string wav(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t data, uint32_t claimed) {
  // Bytes for one sample across the channels, by integer division: 2 channels of 16 bits give 4,
  // while 1 channel of 4 bits gives 4 / 8 = 0. The "compressed" case therefore carries a zero
  // block size and byte rate, and is still expected to be reported by its format tag alone.
  const uint32_t block = channels * bits / 8;
  // The field widths add up to 2 + 2 + 4 + 4 + 2 + 2 = 16, the length written before them below,
  // so a field added here needs that 16 changed too.
  std::string fmt = le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2) + le(bits, 2);
  std::string body =
      "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(claimed, 4) + std::string(data, '\x80');
  // The RIFF size counts the bytes really present, so a false `claimed` shows in the data chunk
  // alone. With 100 data bytes the body is 4 + 8 + 16 + 8 + 100 = 136 bytes, whatever was claimed.
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// googletest builds a new fixture object for each test, so a test may damage `sim` without
// affecting the next one.
class SimFolder : public ::testing::Test {
 protected:
  TempDir sim;
  void SetUp() override {
    fs::create_directories(sim / "Quillfen/marlowen");
    // The sample aircraft's sounds, as make-sounds makes them.
    const std::string command = std::string(MAKE_SOUNDS) + " " + (sim / "Quillfen/sounds").string() + " >/dev/null";
    // A fatal failure in SetUp keeps the test body from running, so a failed sound maker is not
    // mistaken for findings of the check.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Runs the check afresh on the folder as it is now, with its own list of findings. Call it after
  // the folder has been changed.
  std::vector<std::string> check() {
    Findings f;
    bench::check::check_sim_folder(sim.path(), f);
    return lines(f);
  }
};

// The check looks for the very files the modules play.
TEST(SimFolderSounds, AreTheOnesThePanelPlays) {
  EXPECT_EQ(bench::check::panel_sounds(), (std::vector<std::string>{OUT_OF_OIL_SOUND, SWITCH_SOUND}));
}

TEST_F(SimFolder, AsTheSampleAircraftHasItNothingIsWrong) { EXPECT_TRUE(check().empty()) << joined(check()); }

// Each row names one way to spoil a sound folder and the single finding it must give. The count is
// compared as well as the text, so a fault that also sets off a second message fails.
TEST_F(SimFolder, EachFaultGivesItsFinding) {
  const struct {
    const char* what;
    std::function<void(const TempDir&)> spoil;
    std::string file, finding;  // the file relative to the folder, and what follows it
  } cases[] = {
      {"no engine-state folder", [](const TempDir& d) { fs::remove(d / "Quillfen/marlowen"); }, "Quillfen/marlowen",
       "error: the engine-state folder is missing"},
      {"a file in its place",
       [](const TempDir& d) {
         // fs::remove takes away a folder only when it is empty, which SetUp left it. Files added
         // there would need remove_all.
         fs::remove(d / "Quillfen/marlowen");
         write_file(d / "Quillfen/marlowen", "x");
       },
       "Quillfen/marlowen", "error: the engine-state folder is not a folder"},
      {"no switch sound", [](const TempDir& d) { fs::remove(d / "Quillfen/sounds/lightswitch.wav"); },
       "Quillfen/sounds/lightswitch.wav", "error: the sound file is missing: Windows would play its default sound"},
      {"not a wav file", [](const TempDir& d) { write_file(d / "Quillfen/sounds/outofoil.wav", "ID3 an mp3"); },
       "Quillfen/sounds/outofoil.wav", "error: not a RIFF/WAVE file"},
      {"compressed",
       [](const TempDir& d) { write_file(d / "Quillfen/sounds/outofoil.wav", wav(2, 1, 22050, 4, 100, 100)); },
       "Quillfen/sounds/outofoil.wav", "error: not PCM (format tag 0x0002)"},
      {"cut short",
       [](const TempDir& d) { write_file(d / "Quillfen/sounds/outofoil.wav", wav(1, 1, 22050, 16, 100, 4000)); },
       "Quillfen/sounds/outofoil.wav", "error: its data chunk runs past the end of the file (3900 bytes short)"},
      {"silent", [](const TempDir& d) { write_file(d / "Quillfen/sounds/outofoil.wav", wav(1, 1, 22050, 16, 0, 0)); },
       "Quillfen/sounds/outofoil.wav", "error: no sound in it"},
      {"empty chunks without end",
       [](const TempDir& d) {
         // A hundred chunks of eight header bytes and no content make a body of 4 + 800 bytes with
         // a true RIFF size. There is no format or data chunk either, yet the chunk limit must be
         // the finding given.
         std::string body = "WAVE";
         for (int i = 0; i < 100; ++i) body += "JUNK" + le(0, 4);
         write_file(d / "Quillfen/sounds/outofoil.wav", "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body);
       },
       "Quillfen/sounds/outofoil.wav", "error: more than 64 chunks"},
      {"named in another case",
       [](const TempDir& d) { fs::rename(d / "Quillfen/sounds/outofoil.wav", d / "Quillfen/sounds/OutOfOil.WAV"); },
       "Quillfen/sounds/outofoil.wav", "warning: found only as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    // The row spoils a copy, so `sim` stays whole for the rows after it and their order does not
    // matter.
    fs::copy(sim.path(), fresh.path(), fs::copy_options::recursive);
    c.spoil(fresh);
    Findings f;
    bench::check::check_sim_folder(fresh.path(), f);
    const auto found = lines(f);
    const std::string expected = (fresh / c.file).generic_string() + ": " + c.finding;
    ASSERT_EQ(found.size(), 1u) << joined(found);
    // rfind with position 0 tests only the start of the line, which leaves the tail free, such as
    // the name found in another case.
    EXPECT_EQ(found[0].rfind(expected, 0), 0u) << found[0] << "\ndoes not start with\n" << expected;
  }
}

// Found under another case, a FIFO is not opened (it would wait for a
// writer for ever): it is no plain file.
TEST_F(SimFolder, ASoundUnderAnotherCaseIsOpenedOnlyWhenItIsAPlainFile) {
  fs::remove(sim / "Quillfen/sounds/outofoil.wav");
  ASSERT_EQ(mkfifo((sim / "Quillfen/sounds/OutOfOil.WAV").c_str(), 0600), 0);
  const auto found = check();
  // Two findings are due: the warning about the case of the name, then the error about what was
  // found under it.
  ASSERT_EQ(found.size(), 2u) << joined(found);
  EXPECT_NE(found[0].find("warning: found only as "), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("OutOfOil.WAV: error: the sound is not a plain file"), std::string::npos) << found[1];
}

TEST_F(SimFolder, ThePcmFormsWindowsPlaysPass) {
  // Stereo frames take 2 bytes at 8 bits and 4 at 16 bits, so the 400 bytes hold 200 or 100 whole
  // frames, and the claimed length matches. An empty string from wav_fault means no fault.
  for (uint32_t bits : {8u, 16u}) {
    write_file(sim / "Quillfen/sounds/outofoil.wav", wav(1, 2, 44100, bits, 400, 400));
    EXPECT_EQ(bench::check::wav_fault(sim / "Quillfen/sounds/outofoil.wav"), "") << bits;
  }
}

}  // namespace
