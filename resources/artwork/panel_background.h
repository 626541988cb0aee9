// The sample aircraft's panel: painted sheet metal with a cut-out for each
// gauge, a bevelled bezel round each round instrument, blank plates where the
// era's panel has instruments this one has not, and screws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resources/artwork/image.h"
#include "resources/artwork/layout.h"

namespace artwork {

struct Cutout {
  std::string gauge;  // the gauge's name, without its module
  double x, y, w, h;
};

struct PanelWindow {
  int width = 0, height = 0;
  std::vector<Cutout> cutouts;
};

// The first window of a panel configuration: its size_mm and its gauges'
// boxes; nullopt if the file cannot be read, a size of 0 if it gives none.
std::optional<PanelWindow> first_window(const std::string& config);

// The picture, and what its labels and marks occupy when `layout` is given.
Image panel_background(int width, int height, const std::vector<Cutout>& cutouts, Layout* layout = nullptr);

}  // namespace artwork
