// Golden pictures of the mouse areas drawn over gauges (render --areas):
// boxes in the colour of their kind, numbered as clicks number them.
// To draw them anew after a deliberate change:
//   ZEFFO_UPDATE_GOLDEN=1 build/native/tests/bench/bench_tests --gtest_filter='*AreasGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bench/draw/areas.h"
#include "tests/bench/draw_support.h"
#include "tests/support/bench_fixture.h"

namespace {

const std::filesystem::path GOLDEN = std::filesystem::path(SOURCE_DIR) / "tests/bench/golden";
constexpr int WIDTH = 256;
constexpr int TOLERANCE = 12;
constexpr double OUTLIERS = 0.003;

// Channels of two pictures of one size: how many pixels differ beyond the
// tolerance.
long differing(cairo_surface_t* picture, cairo_surface_t* png) {
  const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  bench::render::Surface golden(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(golden.get());
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(golden.get());
  long beyond = 0;
  for (int y = 0; y < h; ++y) {
    const unsigned char* a = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    const unsigned char* e = cairo_image_surface_get_data(golden.get()) + y * cairo_image_surface_get_stride(golden.get());
    for (int x = 0; x < w * 4; x += 4) {
      int d = 0;
      for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(a[x + k] - e[x + k]));
      if (d > TOLERANCE) ++beyond;
    }
  }
  return beyond;
}

class AreasGolden : public ::testing::TestWithParam<const char*> {};

// com: handlers, repeating knobs and an area under all the others; right:
// an event area and repeating switches; mixture: a drag; hsi: repeating
// event areas.
TEST_P(AreasGolden, TheAreasLookAsTheyDid) {
  const std::string gauge = GetParam();
  bench::Bench b;
  b.load(ZEFFOSMALL_MODULE);
  bench::Gauge& probe = b.place(gauge);
  const bench::Size pixel = *probe.pixel_size();
  b.remove(probe);
  bench::Gauge& g = b.place(gauge, bench::Size{WIDTH, static_cast<int>(std::lround(WIDTH * pixel.h / double(pixel.w)))});
  g.update();
  bench::render::BitmapStore store({BITMAP_DIR});
  bench::render::Renderer renderer(store);
  const auto picture = renderer.render(g);
  cairo_t* cr = cairo_create(picture.get());
  bench::render::draw_areas(cr, g, 0, 0, g.placed_size().w, g.placed_size().h);
  cairo_destroy(cr);
  cairo_surface_flush(picture.get());

  const auto file = GOLDEN / ("areas-" + gauge + ".png");
  if (std::getenv("ZEFFO_UPDATE_GOLDEN") != nullptr) {
    bench::render::write_png(picture.get(), file);
    GTEST_SKIP() << "drew " << file;
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " is missing; draw it with ZEFFO_UPDATE_GOLDEN=1";
  bench::render::Surface png(cairo_image_surface_create_from_png(file.string().c_str()));
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), cairo_image_surface_get_width(picture.get()));
  ASSERT_EQ(cairo_image_surface_get_height(png.get()), cairo_image_surface_get_height(picture.get()));
  const double pixels = cairo_image_surface_get_width(picture.get()) * cairo_image_surface_get_height(picture.get());
  EXPECT_LE(static_cast<double>(differing(picture.get(), png.get())), OUTLIERS * pixels);
}

INSTANTIATE_TEST_SUITE_P(Gauges, AreasGolden, ::testing::Values("com", "right", "mixture", "hsi"));

// Each kind has its own colour, and the box of an area is drawn in it.
TEST(Areas, EachKindItsColourAtItsBox) {
  const auto differ = [](bench::AreaKind a, bench::AreaKind b) {
    const auto x = bench::render::area_colour(a), y = bench::render::area_colour(b);
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.5;
  };
  using K = bench::AreaKind;
  EXPECT_TRUE(differ(K::event, K::handler));
  EXPECT_TRUE(differ(K::event, K::repeating));
  EXPECT_TRUE(differ(K::event, K::drag));
  EXPECT_TRUE(differ(K::handler, K::repeating));
  EXPECT_TRUE(differ(K::handler, K::drag));
  EXPECT_TRUE(differ(K::repeating, K::drag));

  bench::Bench b;
  b.load(ZEFFOSMALL_MODULE);
  bench::Gauge& heater = b.place("heater");  // one event area over the whole gauge
  testing_support::Canvas canvas(heater.placed_size().w, heater.placed_size().h, 0x000000);
  cairo_t* cr = cairo_create(canvas.surface());
  bench::render::draw_areas(cr, heater, 0, 0, canvas.width(), canvas.height());
  cairo_destroy(cr);
  cairo_surface_flush(canvas.surface());
  const auto blue = bench::render::area_colour(K::event);
  const uint32_t edge = canvas.at(canvas.width() / 2, canvas.height() - 1);
  EXPECT_NEAR(testing_support::blue_of(edge), blue.b * 255 * 0.95, 16) << std::hex << edge;
  EXPECT_LT(testing_support::red_of(edge), 60);
  // Inside, the picture shows through a light fill.
  const uint32_t inside = canvas.at(canvas.width() / 2, canvas.height() / 2);
  EXPECT_NEAR(testing_support::blue_of(inside), blue.b * 255 * 0.2, 16) << std::hex << inside;
}

}  // namespace
