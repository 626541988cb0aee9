// Golden pictures of the mouse areas drawn over gauges (render --areas):
// boxes in the colour of their kind, numbered as clicks number them.
// To draw them anew after a deliberate change:
//   ZEFFO_UPDATE_GOLDEN=1 build/native/tests/bench/golden_tests --gtest_filter='*AreasGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bench/draw/areas.h"
#include "tests/bench/draw_support.h"
#include "tests/bench/golden_support.h"
#include "tests/support/bench_fixture.h"

namespace {

const std::filesystem::path GOLDEN = std::filesystem::path(SOURCE_DIR) / "tests/bench/golden";
constexpr int WIDTH = 256;

class AreasGolden : public ::testing::TestWithParam<const char*> {};

// com: handlers, repeating knobs and an area under all the others; right:
// an event area and repeating switches; mixture: a drag; hsi: repeating
// event areas.
TEST_P(AreasGolden, TheAreasLookAsTheyDid) {
  const std::string gauge = GetParam();
  bench::host::Bench b;
  b.load(ZEFFOSMALL_MODULE);
  bench::host::Gauge& probe = b.place(gauge);
  const bench::host::Size pixel = *probe.pixel_size();
  b.remove(probe);
  bench::host::Gauge& g = b.place(gauge, bench::host::Size{WIDTH, static_cast<int>(std::lround(WIDTH * pixel.h / double(pixel.w)))});
  g.update();
  bench::draw::BitmapStore store(testing_support::bitmap_dirs());
  bench::draw::Renderer renderer(store);
  const auto picture = renderer.render(g);
  bench::draw::draw_areas(bench::draw::Canvas(*picture), g, 0, 0, g.placed_size().w, g.placed_size().h);

  const auto file = GOLDEN / ("areas-" + gauge + ".png");
  if (std::getenv("ZEFFO_UPDATE_GOLDEN") != nullptr) {
    bench::draw::write_png(*picture, file);
    GTEST_SKIP() << "drew " << file;
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " is missing; draw it with ZEFFO_UPDATE_GOLDEN=1";
  EXPECT_EQ(testing_support::differing_pixels(*picture, *bench::draw::read_png(file)), 0) << gauge;
}

INSTANTIATE_TEST_SUITE_P(Gauges, AreasGolden, ::testing::Values("com", "right", "mixture", "hsi"));

// Each kind has its own colour, and the box of an area is drawn in it.
TEST(Areas, EachKindItsColourAtItsBox) {
  const auto differ = [](bench::host::AreaKind a, bench::host::AreaKind b) {
    const auto x = bench::draw::area_colour(a), y = bench::draw::area_colour(b);
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.5;
  };
  using K = bench::host::AreaKind;
  EXPECT_TRUE(differ(K::event, K::handler));
  EXPECT_TRUE(differ(K::event, K::repeating));
  EXPECT_TRUE(differ(K::event, K::drag));
  EXPECT_TRUE(differ(K::handler, K::repeating));
  EXPECT_TRUE(differ(K::handler, K::drag));
  EXPECT_TRUE(differ(K::repeating, K::drag));

  bench::host::Bench b;
  b.load(ZEFFOSMALL_MODULE);
  bench::host::Gauge& heater = b.place("heater");  // one event area over the whole gauge
  testing_support::Canvas canvas(heater.placed_size().w, heater.placed_size().h, 0x000000);
  bench::draw::draw_areas(bench::draw::Canvas(*canvas.surface()), heater, 0, 0, canvas.width(), canvas.height());
  const auto blue = bench::draw::area_colour(K::event);
  const uint32_t edge = canvas.at(canvas.width() / 2, canvas.height() - 1);
  EXPECT_NEAR(testing_support::blue_of(edge), blue.b * 255 * 0.95, 16) << std::hex << edge;
  EXPECT_LT(testing_support::red_of(edge), 60);
  // Inside, the picture shows through a light fill.
  const uint32_t inside = canvas.at(canvas.width() / 2, canvas.height() / 2);
  EXPECT_NEAR(testing_support::blue_of(inside), blue.b * 255 * 0.2, 16) << std::hex << inside;
}

}  // namespace
