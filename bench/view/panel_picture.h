// The view drawn for the window: at its pixel size exactly as the panel and
// fly commands draw it, or at one of a few other scales (a large or high-DPI
// window, a small one) with every gauge drawn at that size by the same
// renderer, so that it stays sharp. Few scales, because the renderer keeps
// each bitmap scaled once per size.
#pragma once

#include <vector>

#include "bench/draw/render.h"
#include "bench/view/mapping.h"

namespace bench::view {

// The smallest of the scales drawn at that is at least `wanted`.
double picture_scale(double wanted);

// The view's windows over the screen's ground, `size` being the view's size
// at scale 1.
render::Surface draw_view(render::Renderer& renderer, const std::vector<PlacedWindow>& view, Size size, double scale);

}  // namespace bench::view
