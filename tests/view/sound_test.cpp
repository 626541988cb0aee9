// The viewer's sounds through SDL's dummy audio driver: a file is looked at
// before SDL reads it whole.
#include "bench/view/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

std::string le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A PCM wav header whose data chunk claims `data` bytes, those bytes a hole.
void sparse_wav(const fs::path& file, uint32_t data) {
  const std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  std::ofstream(file, std::ios::binary) << "RIFF" << le(36 + data, 4) << "WAVEfmt " << le(16, 4) << fmt << "data"
                                        << le(data, 4);
  fs::resize_file(file, 44 + std::uintmax_t{data});
}

TEST(Sound, AFileLargerThanASoundOrNoPlainFileIsNotRead) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bench::view::Sound sound(false);
  ASSERT_TRUE(sound.open()) << sound.problem();
  const fs::path dir = fs::temp_directory_path() / ("gauge-bench-sound-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  sparse_wav(dir / "short.wav", 4410);
  EXPECT_EQ(sound.play(dir / "short.wav"), "");
  sparse_wav(dir / "huge.wav", 200u << 20);
  EXPECT_NE(sound.play(dir / "huge.wav").find("huge.wav: larger than the 16 MiB a sound may have"), std::string::npos);
  ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  EXPECT_NE(sound.play(dir / "fifo.wav").find("fifo.wav: not a plain file"), std::string::npos);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
