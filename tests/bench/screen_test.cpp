// The screen as the simulator shows it: placeholder boxes with their labels
// fitted in, and windows drawn at the size window_size gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/draw/screen.h"

namespace {

using bench::render::fit_label;
using bench::render::LABEL_MARGIN;
using bench::render::LINE_SPACING;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l;
  return s;
}

// Each label fits its box: one line where it can, a little smaller if need
// be, then wrapped at its names, then the gauge's name alone; only a box too
// small for even that cuts it.
TEST(PlaceholderLabel, FitsItsBox) {
  const bench::render::Font& f = bench::render::font(bench::render::default_fonts().text);
  enum class Shape { one_line, wrapped, gauge_alone, cut };
  const struct {
    const char* label;
    double w, h;
    Shape shape;
    double size;  // 0: any that fits
  } cases[] = {
      {"EICAS!upper", 203, 212, Shape::one_line, 16},
      {"Garmin\\GNS430!gps_map", 300, 24, Shape::one_line, 7},
      {"LongModuleName!g", 150, 50, Shape::one_line, 0},
      {"LVLD\\B767oh!fmc_display_unit", 60, 150, Shape::wrapped, 0},
      {"sub/gauges!annunciator_panel", 120, 120, Shape::wrapped, 0},
      {"EICAS!upper_display", 40, 40, Shape::wrapped, 0},
      {"Some\\Very\\Long\\Folder!asi", 30, 14, Shape::gauge_alone, 0},
      {"EICAS!upper_display", 22, 22, Shape::cut, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto fit = fit_label(f, c.label, c.w, c.h);
    ASSERT_FALSE(fit.lines.empty());
    if (c.size > 0) {
      EXPECT_EQ(fit.size, c.size);
    }
    const std::string label = c.label;
    const std::string gauge = label.substr(label.rfind('!') + 1);
    switch (c.shape) {
      case Shape::one_line:
        EXPECT_EQ(fit.lines, std::vector<std::string>{label});
        break;
      case Shape::wrapped:
        EXPECT_GT(fit.lines.size(), 1u);
        EXPECT_EQ(joined(fit.lines), label);
        break;
      case Shape::gauge_alone:
      case Shape::cut:
        EXPECT_EQ(joined(fit.lines), gauge);
        break;
    }
    if (c.shape == Shape::cut) continue;
    EXPECT_LE(static_cast<double>(fit.lines.size()) * fit.size * LINE_SPACING, c.h - 2 * LABEL_MARGIN);
    for (const auto& l : fit.lines) EXPECT_LE(f.advance(l, fit.size), c.w - 2 * LABEL_MARGIN) << l;
  }
}

}  // namespace
