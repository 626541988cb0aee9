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
draw::Surface draw_view(draw::Renderer& renderer, const std::vector<PlacedWindow>& view, host::Size size, double scale);

// The view drawn frame after frame into one picture, as draw_view draws
// it. A view of one window drawn again at the same scale is drawn onto its
// last frame: only where its gauges paint (Renderer::keep_frames).
class ViewPicture {
 public:
  void draw(draw::Renderer& renderer, const std::vector<PlacedWindow>& view, host::Size size, double scale);
  const draw::Image& picture() const { return *picture_; }
  // Where the last draw may have changed the picture, in its pixels.
  const std::vector<draw::Box>& changed() const { return changed_; }

 private:
  draw::Surface picture_;
  std::vector<draw::Box> changed_;
  const sim::CockpitWindow* window_ = nullptr;  // the one window last drawn
  double scale_ = 0;
};

}  // namespace bench::view
