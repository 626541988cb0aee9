// The labels the artwork draws are legible where the sample aircraft places
// its gauges: no label's box overlaps another label or a scale mark (arc,
// tick, range line) of the same picture, every label is at least 7 pixels
// high at the smallest size the sample panel places its gauge, and every
// legend sits on what it names, nearer to it than to what any other legend
// names. The same holds for the bench's stand-in gauges and the panel
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/artwork/layout.h"
#include "resources/artwork/panel_background.h"
#include "resources/artwork/pictures.h"
#include "resources/bitmap_table.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using testing_support::record_of;

constexpr double MIN_LABEL_PIXELS = 7.0;
constexpr double LABEL_GAP = 1.0;  // gauge pixels that two labels keep apart at least
constexpr double MARK_GAP = 2.0;   // and a label and a mark

// The smallest scale (placed width over the gauge's own width) at which the
// panel configuration places each gauge, by "module!gauge".
std::map<std::string, double> placed_scales(const std::string& path, const std::map<std::string, int>& widths) {
  std::map<std::string, double> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("gauge", 0) != 0) continue;
    const auto eq = line.find('='), comma = line.find(',');
    if (eq == std::string::npos || comma == std::string::npos) continue;
    const std::string name = line.substr(eq + 1, comma - eq - 1);
    std::vector<double> numbers;
    std::stringstream rest(line.substr(comma + 1));
    for (std::string n; std::getline(rest, n, ',');) numbers.push_back(std::stod(n));
    const auto w = widths.find(name);
    if (w == widths.end()) continue;
    const double scale = numbers.size() >= 3 ? numbers[2] / w->second : 1.0;
    auto [it, fresh] = out.emplace(name, scale);
    if (!fresh) it->second = std::min(it->second, scale);
  }
  return out;
}

struct Placement {
  bitmaps::Module module;
  std::string gauge;
  double scale;
};

// Every bitmap a gauge's elements draw, with the gauge's placed scale.
void collect(const bench::host::Gauge& g, bitmaps::Module module, const std::string& name, double scale,
             std::map<std::pair<bitmaps::Module, int32_t>, Placement>& out) {
  auto add = [&](int32_t id) {
    auto [it, fresh] = out.emplace(std::pair{module, id}, Placement{module, name, scale});
    if (!fresh && scale < it->second.scale) it->second = {module, name, scale};
  };
  for (const auto& e : g.elements()) {
    add(e.bitmap_id);
    if (e.kind == ELEMENT_ICON)
      for (uint32_t k = 1; k < record_of<ICON>(e).count; ++k) add(e.bitmap_id + static_cast<int32_t>(k));
    if (e.kind == ELEMENT_MOVING_IMAGE || e.kind == ELEMENT_SPRITE) add(e.bitmap_id + 1);
  }
}

class LabelLayout : public ::testing::Test {
 protected:
  bench::host::Bench bench;
  std::map<std::pair<bitmaps::Module, int32_t>, Placement> placements;

  void SetUp() override {
    const std::string cfg = std::string(SOURCE_DIR) + "/aircraft/zeffo/panel/panel.cfg";
    struct Loaded {
      bitmaps::Module id;
      const char* file;
      const char* prefix;
    };
    for (const Loaded& l : {Loaded{bitmaps::Module::zeffosmall, testing_support::zeffosmall_module, "zeffosmall!"},
                            Loaded{bitmaps::Module::zeffovc, testing_support::zeffovc_module, "zeffoVC!"}}) {
      bench::host::Module& m = bench.load(l.file);
      std::map<std::string, int> widths;
      std::map<std::string, bench::host::Gauge*> gauges;
      for (const char* name : {"alt", "hsi", "asi", "vsi", "rpm", "oil", "magnetic_compass", "com", "left", "right", "oil_level",
                               "amp", "volt", "heater", "primer", "mixture", "ignition", "panelswitch", "fuelleft", "fuelright"}) {
        if (m.gauge(name) == nullptr) continue;
        bench::host::Gauge& g = bench.place(m, name);
        const auto root = bitmaps::find(l.id, g.element(0).bitmap_id);
        ASSERT_TRUE(root.has_value()) << name;
        widths[std::string(l.prefix) + name] = root->width;
        gauges[std::string(l.prefix) + name] = &g;
      }
      for (const auto& [name, scale] : placed_scales(cfg, widths))
        collect(*gauges.at(name), l.id, name, scale, placements);
    }
  }
};

std::string describe(const artwork::Label& l) {
  std::ostringstream s;
  s << '"' << l.text << "\" at " << static_cast<int>(l.cx) << "," << static_cast<int>(l.cy);
  return s.str();
}

TEST_F(LabelLayout, EveryGaugeOfTheSamplePanelIsPlaced) { EXPECT_GE(placements.size(), 90u); }

TEST_F(LabelLayout, LabelsClearOfEachOtherAndOfTheScaleMarks) {
  for (const auto& info : bitmaps::table) {
    const artwork::Layout layout = artwork::layout_of(info);
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
      const auto& a = layout.labels[i];
      for (std::size_t j = i + 1; j < layout.labels.size(); ++j)
        EXPECT_FALSE(artwork::overlap(a, layout.labels[j], LABEL_GAP))
            << info.id << ": " << describe(a) << " and " << describe(layout.labels[j]);
      for (const auto& m : layout.marks)
        EXPECT_FALSE(artwork::overlap(a, m, MARK_GAP))
            << info.id << ": " << describe(a) << " on a mark from " << static_cast<int>(m.x0) << "," << static_cast<int>(m.y0);
    }
  }
}

TEST_F(LabelLayout, LabelsAtLeastSevenPixelsHighWherePlaced) {
  for (const auto& info : bitmaps::table) {
    const auto p = placements.find({info.module, info.id});
    if (p == placements.end()) continue;
    for (const auto& l : artwork::layout_of(info).labels)
      EXPECT_GE(2 * l.half_h * p->second.scale, MIN_LABEL_PIXELS)
          << info.id << " (" << p->second.gauge << " at " << p->second.scale << "): " << describe(l);
  }
}

// Every picture's layout by name, with the smallest scale it is placed at
// (0 where the sample places none of its gauges).
struct Picture {
  std::string name;
  artwork::Layout layout;
  double scale;
};

std::vector<Picture> every_picture(const std::map<std::pair<bitmaps::Module, int32_t>, Placement>& placements) {
  std::vector<Picture> out;
  for (const auto& info : bitmaps::table) {
    const auto p = placements.find({info.module, info.id});
    out.push_back({std::to_string(info.id), artwork::layout_of(info), p == placements.end() ? 0.0 : p->second.scale});
  }
  const std::string cfg = std::string(SOURCE_DIR) + "/aircraft/zeffo/panel/panel.cfg";
  const auto standin_scales = placed_scales(cfg, {{"standin!attitude", 512}, {"standin!turn_coordinator", 512}});
  double standin_scale = 1.0;
  for (const auto& [name, scale] : standin_scales) standin_scale = std::min(standin_scale, scale);
  EXPECT_EQ(standin_scales.size(), 2u) << "the sample places both stand-ins";
  for (const auto& info : standin::bitmaps)
    out.push_back({"standin " + std::to_string(info.id), artwork::layout_of_standin(info), standin_scale});
  const auto window = artwork::first_window(cfg);
  EXPECT_TRUE(window.has_value());
  if (window) {
    artwork::Layout layout;
    artwork::panel_background(window->width, window->height, window->cutouts, &layout);
    out.push_back({"panel picture", layout, 1.0});
  }
  return out;
}

TEST_F(LabelLayout, TheStandInsAndThePanelPictureLabelsClearAndLegible) {
  for (const auto& p : every_picture(placements)) {
    if (p.name.rfind("standin", 0) != 0 && p.name != "panel picture") continue;
    for (std::size_t i = 0; i < p.layout.labels.size(); ++i) {
      const auto& a = p.layout.labels[i];
      EXPECT_GE(2 * a.half_h * p.scale, MIN_LABEL_PIXELS) << p.name << ": " << describe(a);
      for (std::size_t j = i + 1; j < p.layout.labels.size(); ++j)
        EXPECT_FALSE(artwork::overlap(a, p.layout.labels[j], LABEL_GAP)) << p.name << ": " << describe(a) << " and "
                                                                         << describe(p.layout.labels[j]);
      for (const auto& m : p.layout.marks)
        EXPECT_FALSE(artwork::overlap(a, m, MARK_GAP)) << p.name << ": " << describe(a) << " on a mark";
    }
  }
}

TEST_F(LabelLayout, LegendsSitOnWhatTheyName) {
  std::size_t legends = 0;
  for (const auto& p : every_picture(placements)) {
    for (const auto& l : p.layout.labels) {
      if (l.reach <= 0) continue;
      ++legends;
      const double own = artwork::distance(l, l.anchor_x, l.anchor_y);
      EXPECT_LE(own, l.reach) << p.name << ": " << describe(l) << " is " << own << " from what it names";
      for (const auto& other : p.layout.labels) {
        if (other.reach <= 0 || (other.anchor_x == l.anchor_x && other.anchor_y == l.anchor_y)) continue;
        EXPECT_LT(own, artwork::distance(l, other.anchor_x, other.anchor_y))
            << p.name << ": " << describe(l) << " is nearer what \"" << other.text << "\" names";
      }
    }
  }
  EXPECT_GE(legends, 20u) << "the switches', breakers', selector's, radio's, mixture's and dipstick's legends";
}

// The check itself: boxes that share a point overlap, boxes apart do not,
// and a mark counts from its edge, not its centre line.
TEST(LabelOverlap, SeesTouchingBoxesAndMarks) {
  const artwork::Label a{"40", 100, 100, 10, 6, 0}, b{"60", 121, 100, 10, 6, 0}, turned{"N", 100, 100, 10, 2, 90};
  EXPECT_FALSE(artwork::overlap(a, b, 0.5));
  EXPECT_TRUE(artwork::overlap(a, b, 1.5));
  EXPECT_TRUE(artwork::overlap(a, turned, 0));
  const artwork::Mark tick{false, 113, 80, 113, 120, 4, 0, 0, 0, 0};
  EXPECT_TRUE(artwork::overlap(a, tick, 1.5));
  EXPECT_FALSE(artwork::overlap(a, tick, 0.5));
  // A band from 12 o'clock to 3 o'clock about (100, 200), radii 90 to 110.
  const artwork::Mark band{true, 100, 200, 0, 0, 0, 90, 110, -90, 0, };
  EXPECT_TRUE(artwork::overlap(a, band, 0));
  EXPECT_FALSE(artwork::overlap(artwork::Label{"x", 60, 100, 10, 6, 0}, band, 1));
  // A legend's distance to what it names counts from its box's edge.
  EXPECT_EQ(artwork::distance(a, 105, 104), 0);
  EXPECT_DOUBLE_EQ(artwork::distance(a, 113, 100), 3);
  EXPECT_DOUBLE_EQ(artwork::distance(a, 113, 110), 5);
}

}  // namespace
