// Reading the modules' kind of bitmap: uncompressed BITMAPINFOHEADER files
// of 8, 16 (5-5-5) and 24 bits per pixel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;
using bench::draw::BitmapError;
using bench::draw::read_bmp;

// Appends the low 16 bits of v with the low byte first, the order a BMP file stores its numbers
// in: 0x0201 becomes 01 02. Higher bits are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}
// The low half goes first, so the four bytes come out in little-endian order too: 54 becomes 36 00
// 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A bitmap file built from its parts. Nothing here checks the header against the rows, so a test
// can describe more pixels than it stores, or a depth the reader refuses.
struct Bmp {
  // A negative height marks rows stored from the top down, a positive one from the bottom up.
  int32_t width = 2, height = 2;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::vector<uint8_t>> rows;  // stored order, unpadded

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> b = {'B', 'M'};
    // Pixels follow the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry: three colours put them at 54 + 12 = 66.
    const auto data_at = static_cast<uint32_t>(54 + palette.size() * 4);
    // The file size stays 0, so a bitmap that reads well here also shows that the reader does not
    // rely on that field.
    put32(b, 0);
    put32(b, 0);
    put32(b, data_at);
    put32(b, 40);
    // The cast keeps the bit pattern of a negative number, so a height of -1 is stored as FF FF FF
    // FF.
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, bpp);
    put32(b, compression);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(palette.size()));
    put32(b, 0);
    // Written low byte first, 0x00RRGGBB lands as blue, green, red, 0, which is the order of a
    // palette entry.
    for (uint32_t c : palette) put32(b, c);
    for (const auto& r : rows) {
      b.insert(b.end(), r.begin(), r.end());
      // Each stored row is filled up to a multiple of four bytes: one of 6 bytes gets two zeros,
      // one of 8 gets none.
      for (std::size_t pad = r.size(); pad % 4 != 0; ++pad) b.push_back(0);
    }
    return b;
  }
};

class Bitmaps : public ::testing::Test {
 protected:
  TempDir dir;
  // Each call replaces the same file. The stream is a temporary, so it is flushed and closed at
  // the end of the statement, before a test reads the path.
  std::filesystem::path write(const std::vector<uint8_t>& bytes) {
    const auto file = dir / "test.bmp";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  // Packs one pixel as 0xRRGGBB. Row 0 is the top of the picture and rows have no padding; x and y
  // must lie inside it.
  static uint32_t rgb(const Pixels& p, int x, int y) {
    const uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    return static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
  }
};

TEST_F(Bitmaps, TwentyFourBitsBottomUpRoundTrip) {
  // Three pixels make rows of 9 bytes, so the padding is exercised too, and the two odd pixels in
  // opposite corners would expose a flipped picture.
  Pixels p = solid(3, 2, 0x102030);
  paint(p, 2, 0, 1, 1, 0xFF0000);
  paint(p, 0, 1, 1, 1, 0x010101);
  bench::draw::write_bmp(dir / "rt.bmp", p);
  const Pixels back = read_bmp(dir / "rt.bmp");
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.rgb, p.rgb);
}

TEST_F(Bitmaps, SixteenBitsAreFiveFiveFive) {
  // Bottom-up: the first stored row is the bottom one.
  Bmp b{.width = 2, .height = 2, .bpp = 16};
  // Low byte first, 00 7C is 0x7C00 (the five red bits), 1F 00 is 0x001F (the five blue ones) and
  // FF 7F is 0x7FFF (all fifteen).
  b.rows = {{0x00, 0x7C, 0x1F, 0x00}, {0x00, 0x00, 0xFF, 0x7F}};  // red, blue / black, white
  const Pixels p = read_bmp(write(b.bytes()));
  EXPECT_EQ(rgb(p, 0, 1), 0xFF0000u);
  EXPECT_EQ(rgb(p, 1, 1), 0x0000FFu);
  EXPECT_EQ(rgb(p, 0, 0), 0x000000u) << "pure black stays pure black";
  EXPECT_EQ(rgb(p, 1, 0), 0xFFFFFFu);
}

TEST_F(Bitmaps, EightBitsUseThePalette) {
  Bmp b{.width = 3, .height = -1, .bpp = 8};  // top-down
  b.palette = {0x000000, 0x010101, 0x336699};
  b.rows = {{2, 1, 0}};
  const Pixels p = read_bmp(write(b.bytes()));
  EXPECT_EQ(rgb(p, 0, 0), 0x336699u);
  EXPECT_EQ(rgb(p, 1, 0), 0x010101u);
  EXPECT_EQ(rgb(p, 2, 0), 0x000000u);
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  // A part of the expected message, not the whole of it.
  const char* fault;
};

TEST_F(Bitmaps, BadFilesAreRefusedWithTheirFault) {
  Bmp rle{.bpp = 8, .compression = 1, .palette = {0}, .rows = {{0, 0}, {0, 0}}};
  Bmp deep{.bpp = 32, .rows = {std::vector<uint8_t>(8), std::vector<uint8_t>(8)}};
  // The header keeps the default height of 2, but only one row is stored.
  Bmp short_rows{.bpp = 24, .rows = {std::vector<uint8_t>(6)}};
  // The palette has two entries, so index 5 has no colour.
  Bmp beyond{.width = 1, .height = 1, .bpp = 8, .palette = {0, 0}, .rows = {{5}}};
  const std::vector<BadCase> cases = {
      {"not a bitmap", {'P', 'N', 'G', 0}, "not a BMP file"},
      {"compressed", rle.bytes(), "BI_RGB only"},
      {"32 bits", deep.bytes(), "8, 16 and 24 bits"},
      {"cut short", short_rows.bytes(), "cut short"},
      {"palette index", beyond.bytes(), "beyond the palette"},
  };
  for (const auto& c : cases) {
    const auto file = write(c.bytes);
    try {
      read_bmp(file);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was read";
    } catch (const BitmapError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << "names the file";
    }
  }
  EXPECT_THROW(read_bmp(dir / "absent.bmp"), BitmapError);
}

// Bytes this process has read from files so far (Linux's own count).
long long bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  // Each line is a name and a number, so the pair is read in one step.
  while (io >> key >> value)
    if (key == "rchar:") return value;
  // Reached when the file cannot be opened or has no such line; the caller asserts against it.
  return -1;
}

// Only what the header says is read: a panel may name any file as its
// background, one of gigabytes too. A FIFO is not opened (it would wait
// for a writer).
TEST_F(Bitmaps, OnlyWhatTheHeaderSaysIsRead) {
  bench::draw::write_bmp(dir / "tail.bmp", solid(2, 2, 0x336699));
  const auto picture = std::filesystem::file_size(dir / "tail.bmp");
  std::filesystem::resize_file(dir / "tail.bmp", picture + (std::uintmax_t{256} << 20));  // a hole of 256 MiB after it
  const long long before = bytes_read();
  ASSERT_GE(before, 0);
  const Pixels p = read_bmp(dir / "tail.bmp");
  EXPECT_LT(bytes_read() - before, 1 << 20);
  EXPECT_EQ(rgb(p, 1, 1), 0x336699u);
  ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
  EXPECT_THROW(read_bmp(dir / "fifo.bmp"), BitmapError);
}

TEST_F(Bitmaps, TheStoreFindsFilesByModuleAndIdAndRemembersMissingOnes) {
  std::filesystem::create_directories(dir / "zeffoVC");
  bench::draw::write_bmp(dir / "zeffoVC" / "100.bmp", solid(2, 2, 0x00FF00));
  bench::draw::write_bmp(dir / "100.bmp", solid(4, 4, 0xFF0000));
  // zeffosmall has no folder of its own here, so its 100 falls back to the 4x4 bitmap lying
  // directly in the search folder.
  bench::draw::BitmapStore store({dir.path()});
  ASSERT_NE(store.find("zeffoVC", 100), nullptr);
  EXPECT_EQ(store.find("zeffoVC", 100)->width(), 2) << "the module's own folder first";
  ASSERT_NE(store.find("zeffosmall", 100), nullptr);
  EXPECT_EQ(store.find("zeffosmall", 100)->width(), 4);
  EXPECT_EQ(store.find("zeffosmall", 999), nullptr);
}

TEST_F(Bitmaps, TheArtworkIsReadable) {
  bench::draw::BitmapStore store({BITMAP_DIR});
  for (int32_t id : {100, 111, 220, 231, 330, 1510, 5000}) {
    const std::string module = id < 200 ? "zeffoVC" : "zeffosmall";
    EXPECT_NE(store.find(module, id), nullptr) << id;
  }
}

}  // namespace
