// make-sounds: writes the sample aircraft's two sound files, 16-bit mono PCM
// wav at 22050 Hz, the same bytes on every run:
//   lightswitch.wav  a short mechanical click
//   outofoil.wav     a warning tone, two falling beeps twice
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// Low byte first, as wav wants: 0x1234 goes out as 34 12. put32 sends its low half first and so
// keeps the same order.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void put_text(std::vector<uint8_t>& b, const char* s) {
  for (; *s != 0; ++s) b.push_back(static_cast<uint8_t>(*s));
}

// Builds the whole file in memory, a 44-byte header and then two bytes a sample. The click's 1323
// samples give a data_size of 2646 and a file of 2690 bytes; the RIFF size field holds 2682,
// leaving out the file's first 8 bytes.
bool write_wav(const std::filesystem::path& file, const std::vector<double>& samples) {
  std::vector<uint8_t> b;
  const auto data_size = static_cast<uint32_t>(samples.size() * 2);
  put_text(b, "RIFF");
  put32(b, 36 + data_size);
  put_text(b, "WAVE");
  put_text(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, RATE);
  put32(b, RATE * 2);
  put16(b, 2);
  put16(b, 16);
  put_text(b, "data");
  put32(b, data_size);
  for (double s : samples) {
    // A sample past full scale is clipped, not wrapped round to the other sign: 1.2 becomes 32767
    // and -1.2 becomes -32767.
    const long v = std::lround(std::fmax(-1.0, std::fmin(1.0, s)) * 32767.0);
    put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

// A toggle's snap: a burst of noise and a ringing 2.4 kHz body, 60 ms.
std::vector<double> click() {
  std::vector<double> s(RATE * 60 / 1000);
  uint32_t seed = 12345;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // The fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same noise on every
    // run.
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    s[i] = 0.7 * noise * std::exp(-t * 900.0) + 0.45 * std::sin(2 * PI * 2400.0 * t) * std::exp(-t * 120.0);
  }
  return s;
}

// Two falling beeps (880 then 660 Hz, 180 ms each), twice, 1.2 s in all.
std::vector<double> warning() {
  std::vector<double> s;
  const double beep = 0.18, gap = 0.06, pause = 0.24;
  const auto tone = [&](double hz) {
    const auto n = static_cast<std::size_t>(beep * RATE);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / RATE;
      // A 10 ms ramp at both ends, so that the tone does not start or stop with a click: 0 at t =
      // 0, half at 5 ms, full from 10 ms.
      const double fade = std::fmin(1.0, std::fmin(t, beep - t) / 0.01);
      // Dividing by 1.25, the sum of the two amplitudes, keeps the peak within 0.6.
      s.push_back(0.6 * fade * (std::sin(2 * PI * hz * t) + 0.25 * std::sin(2 * PI * 3 * hz * t)) / 1.25);
    }
  };
  const auto silence = [&](double seconds) { s.insert(s.end(), static_cast<std::size_t>(seconds * RATE), 0.0); };
  for (int i = 0; i < 2; ++i) {
    tone(880);
    silence(gap);
    tone(660);
    silence(pause);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sounds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A folder that cannot be made is not reported here: the writes into it then fail and give the
  // message.
  std::filesystem::create_directories(dir, ec);
  bool ok = write_wav(dir / "lightswitch.wav", click());
  // write_wav stands before ok, so the second file is tried even when the first failed.
  ok = write_wav(dir / "outofoil.wav", warning()) && ok;
  if (!ok) {
    std::fprintf(stderr, "make-sounds: cannot write into %s\n", dir.string().c_str());
    return 1;
  }
  std::printf("%s\n%s\n", (dir / "lightswitch.wav").string().c_str(), (dir / "outofoil.wav").string().c_str());
  return 0;
}
