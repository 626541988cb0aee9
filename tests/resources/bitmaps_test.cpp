// Every generated bitmap file, read back: header, size and depth as the table
// gives them, and the colour rules the host's drawing relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "resources/bitmap_table.h"
#include "tests/resources/bmp_file.h"

namespace {

using bitmaps::BitmapInfo;
using bitmaps::Module;

// Its largest channel is 1, so outside the ids in mask() a pixel of this colour falls through to
// the near-black failure in the colour test.
constexpr uint32_t WINDOW = 0x010101;

// The name holds the id alone, without the module, which is why an id may not repeat between
// modules.
std::string path_of(int32_t id) { return (std::filesystem::path(BITMAP_DIR) / (std::to_string(id) + ".bmp")).string(); }

bool all_black(int32_t id) { return id == 200 || id == 321 || id == 1510 || id == 1530 || id == 1720; }
bool all_window(int32_t id) { return id == 721 || id == 731 || id == 111 || id == 121; }
// The all-window ids must stay included here: the colour test counts a window pixel only when
// mask() holds, so dropping one would turn each of its pixels into a failure.
bool mask(int32_t id) { return all_window(id) || id == 231 || id == 331 || id == 831 || id == 1131 || id == 1301; }

// Takes the largest of the three channels: 0x102030 gives 0x30.
int max_channel(uint32_t c) { return static_cast<int>(std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF})); }

TEST(BitmapTable, HoldsEachModulesBitmapsByDepth) {
  struct Count {
    Module module;
    int bits;
    int expected;
  };
  const Count counts[] = {{Module::zeffosmall, 16, 59}, {Module::zeffosmall, 24, 35}, {Module::zeffosmall, 8, 4},
                          {Module::zeffovc, 16, 2},     {Module::zeffovc, 24, 1},     {Module::zeffovc, 8, 2}};
  for (const auto& c : counts) {
    // Module and depth must both match; the rows add up to 98 bitmaps for zeffosmall and 5 for
    // zeffovc.
    const auto n = std::count_if(bitmaps::table.begin(), bitmaps::table.end(),
                                 [&](const BitmapInfo& b) { return b.module == c.module && b.bits_per_pixel == c.bits; });
    EXPECT_EQ(n, c.expected) << (c.module == Module::zeffovc ? "zeffoVC " : "zeffosmall ") << c.bits << " bits";
  }
}

// Both modules' files share one folder, so no id may occur twice.
TEST(BitmapTable, IdsAreUniqueAcrossBothModules) {
  std::set<int32_t> ids;
  for (const auto& b : bitmaps::table) EXPECT_TRUE(ids.insert(b.id).second) << b.id;
}

TEST(BitmapFiles, ImagesNamedButNotCarriedAreNotWritten) {
  for (int32_t id : {322, 1522, 1542}) {
    EXPECT_FALSE(bitmaps::find(Module::zeffosmall, id).has_value()) << id;
    EXPECT_FALSE(std::filesystem::exists(path_of(id))) << id;
  }
}

TEST(BitmapFiles, FolderHoldsExactlyTheTablesFiles) {
  // Comparing two sets catches both a table entry without a file and a leftover file without an
  // entry. Files with another extension are ignored.
  std::set<std::string> expected, found;
  for (const auto& b : bitmaps::table) expected.insert(std::to_string(b.id) + ".bmp");
  for (const auto& entry : std::filesystem::directory_iterator(BITMAP_DIR))
    if (entry.path().extension() == ".bmp") found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
}

class BitmapFile : public ::testing::TestWithParam<BitmapInfo> {};

TEST_P(BitmapFile, HeaderMatchesTheTable) {
  const auto& b = GetParam();
  const bmp::File f = bmp::read(path_of(b.id));
  // Stops here on a fault, since read() may have returned before filling in the fields compared
  // below.
  ASSERT_EQ(f.fault, "") << b.id;
  EXPECT_EQ(f.width, b.width);
  EXPECT_EQ(f.height, b.height);
  EXPECT_EQ(f.bits_per_pixel, b.bits_per_pixel);
  EXPECT_EQ(f.compression, 0u) << "BI_RGB";
  // An 8-bit file must carry the full 256 entries, which puts its pixels at 54 + 4 * 256 = 1078;
  // the other depths start at 54. The two checks differ in source: palette_entries comes from the
  // pixel offset, colours_used from the header's own field.
  const uint32_t palette = b.bits_per_pixel == 8 ? 256 : 0;
  EXPECT_EQ(f.palette_entries, palette);
  EXPECT_EQ(f.colours_used, palette);
}

TEST_P(BitmapFile, FollowsTheColourRules) {
  const auto& b = GetParam();
  const bmp::File f = bmp::read(path_of(b.id));
  ASSERT_EQ(f.fault, "") << b.id;
  size_t black = 0, window = 0, visible = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint32_t c = f.at(x, y);
      // The order matters: pure black is taken first, then the window colour in masks, and what
      // remains must have a channel of at least 8. Cutting to 5 bits drops the low three, so 8
      // becomes 1 but 7 becomes 0 and would turn black.
      if (c == 0) ++black;
      else if (c == WINDOW && mask(b.id)) ++window;
      else if (max_channel(c) >= 8) ++visible;  // survives 5 bits per channel
      else ADD_FAILURE() << b.id << ": near-black pixel " << std::hex << c << std::dec << " at " << x << "," << y;
      // One report per file is enough; otherwise a wrong image would add a failure for each bad
      // pixel.
      if (::testing::Test::HasFailure()) return;
    }
  const size_t all = f.pixels.size();
  if (all_black(b.id)) {
    EXPECT_EQ(black, all) << b.id << " must be entirely black";
  } else if (all_window(b.id)) {
    EXPECT_EQ(window, all) << b.id << " must be entirely the window colour";
  } else {
    // A mask needs at least one window pixel but may be black elsewhere; any other picture needs
    // at least one pixel that is neither black nor near black.
    if (mask(b.id)) {
      EXPECT_GT(window, 0u) << b.id << " has no window";
    } else {
      EXPECT_GT(visible, 0u) << b.id << " shows nothing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, BitmapFile, ::testing::ValuesIn(bitmaps::table.begin(), bitmaps::table.end()),
                         [](const ::testing::TestParamInfo<BitmapInfo>& p) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores; the module and id give names such as zeffosmall_200.
                           return (p.param.module == Module::zeffovc ? "zeffoVC_" : "zeffosmall_") + std::to_string(p.param.id);
                         });

}  // namespace
