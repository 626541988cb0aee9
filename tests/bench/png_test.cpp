// PNG files of the bench's pictures: the rows deflated in bands side by
// side come back as the same pixels, through stb_image and through zlib
// (which checks the stream's checksum), in the same bytes whatever the
// number of threads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/draw/png.h"
#include "tests/bench/golden_support.h"

namespace {

using bench::draw::Format;

std::vector<uint8_t> bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t get32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The IDAT chunks' data joined: the zlib stream.
std::vector<uint8_t> zlib_stream(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> z;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const uint32_t size = get32(&png[at]);
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
      z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + size);
    at += 12 + size;
  }
  return z;
}

// A picture with runs, noise and (with alpha) every kind of coverage.
bench::draw::Surface sample(Format format, int w, int h) {
  auto s = bench::draw::make_surface(format, w, h);
  std::mt19937 random(static_cast<unsigned>(w * 1000 + h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (x / 8 + y / 5) % 3 == 0 ? 0x00304050u : random() & 0x00FFFFFFu;
      if (format == Format::argb32) {
        const uint32_t a = (x + y) % 4 == 0 ? 0 : (x + y) % 4 == 1 ? 255 : random() & 0xFF;
        v = a << 24 | bench::draw::times(v, a);
      }
      s->row32(y)[x] = v;
    }
  return s;
}

class PngFiles : public testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("zeffo-png-" + std::to_string(std::random_device{}()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// Heights about the band's size: one band, one row short of it, exactly
// it, one row into the next, several bands.
TEST_F(PngFiles, BandsComeBackAsTheSamePixelsInTheSameBytes) {
  const int band = bench::draw::PNG_SETTINGS.band_rows;
  for (const Format format : {Format::rgb24, Format::argb32})
    for (const int h : {1, band - 1, band, band + 1, 3 * band + 7}) {
      SCOPED_TRACE(testing::Message() << (format == Format::rgb24 ? "RGB" : "RGBA") << ", " << h << " rows");
      const auto picture = sample(format, 37, h);
      std::vector<std::vector<uint8_t>> files;
      for (const int threads : {1, 3, 8}) {
        auto settings = bench::draw::PNG_SETTINGS;
        settings.threads = threads;
        const auto file = dir / ("t" + std::to_string(threads) + ".png");
        bench::draw::write_png(*picture, file, settings);
        files.push_back(bytes_of(file));
        EXPECT_EQ(testing_support::differing_pixels(*picture, *bench::draw::read_png(file)), 0) << threads;
      }
      EXPECT_EQ(files[0], files[1]);
      EXPECT_EQ(files[0], files[2]);
      // The stream inflates whole, its checksum right, to a filter byte and
      // the row's bytes for every row.
      const std::vector<uint8_t> z = zlib_stream(files[0]);
      const std::size_t rows = static_cast<std::size_t>(h) * (1 + 37 * (format == Format::rgb24 ? 3 : 4));
      std::vector<uint8_t> raw(rows + 1);
      uLongf size = static_cast<uLongf>(raw.size());
      EXPECT_EQ(uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())), Z_OK);
      EXPECT_EQ(size, rows);
    }
}

// The filters the settings offer give the same pixels.
TEST_F(PngFiles, EachFilterGivesTheSamePixels) {
  const auto picture = sample(Format::rgb24, 50, 90);
  for (const int filter : {0, 2}) {
    auto settings = bench::draw::PNG_SETTINGS;
    settings.filter = filter;
    const auto file = dir / "f.png";
    bench::draw::write_png(*picture, file, settings);
    EXPECT_EQ(testing_support::differing_pixels(*picture, *bench::draw::read_png(file)), 0) << filter;
  }
}

}  // namespace
