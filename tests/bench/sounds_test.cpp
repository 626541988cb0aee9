// The sample aircraft's sound files are what make-sounds makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;

// A file that can't be opened gives an empty vector, so a missing sound shows up in the size
// checks below.
std::vector<uint8_t> bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: bytes 22 56 00 00 (hex) give 0x5622, 22050. The caller makes sure that at + 3 is
// inside b.
uint32_t u32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(SoundFiles, TheAircraftsSoundsAreTheToolsPcmWaves) {
  TempDir dir;
  std::string command = MAKE_SOUNDS;
  command += " " + dir.path().string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"lightswitch.wav", "outofoil.wav"}) {
    SCOPED_TRACE(name);
    const auto made = bytes_of(dir / name);
    const auto kept = bytes_of(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/Quillfen/sounds" / name);
    ASSERT_GE(made.size(), 44u);
    EXPECT_EQ(std::string(made.begin(), made.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(made.begin() + 8, made.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(made, 24), 22050u);
    // The data size at offset 40 must cover everything after the 44-byte header, so no chunk may
    // follow the samples.
    EXPECT_EQ(u32(made, 40), made.size() - 44);
    // Fatal, because the loop and the header comparison index kept by made's size.
    ASSERT_EQ(made.size(), kept.size());
    // The same samples, give or take the last bit of another maths library.
    int worst = 0;
    for (std::size_t i = 44; i + 1 < made.size(); i += 2) {
      // The cast restores the sign: FF FF becomes -1, one step from 0 rather than 65535.
      const int a = static_cast<int16_t>(made[i] | made[i + 1] << 8);
      const int b = static_cast<int16_t>(kept[i] | kept[i + 1] << 8);
      worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LE(worst, 1);
    EXPECT_TRUE(std::equal(made.begin(), made.begin() + 44, kept.begin())) << "the header";
  }
}

}  // namespace
