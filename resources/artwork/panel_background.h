// The sample aircraft's panel: painted sheet metal with a cut-out for each
// gauge, a bevelled bezel round each round instrument, blank plates where the
// era's panel has instruments this one has not, and screws.
#pragma once

#include <string>
#include <vector>

#include "resources/artwork/image.h"

namespace artwork {

struct Cutout {
  std::string gauge;  // the gauge's name, without its module
  double x, y, w, h;
};

Image panel_background(int width, int height, const std::vector<Cutout>& cutouts);

}  // namespace artwork
