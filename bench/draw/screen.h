// A cockpit's windows drawn as the simulator shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/draw/render.h"
#include "bench/draw/text.h"
#include "bench/sim/cockpit.h"

namespace bench::draw {

// One window at its own size.
Surface draw_window(Renderer& renderer, const sim::CockpitWindow& window);
void draw_window(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& window, double x, double y);
// One window in its box on the screen (Cockpit::shown_box), scaled from its
// own size to the box's: at the size window_size gives it.
void draw_window(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& window, const sim::ScreenBox& box);
Surface draw_shown_window(Renderer& renderer, const sim::Cockpit& cockpit, const sim::CockpitWindow& window);
// The window's placeholders alone (draw_window draws them too).
void draw_placeholders(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& window);
// Every shown window that is not a virtual cockpit in its box, in file
// order over the first.
Surface draw_screen(Renderer& renderer, const sim::Cockpit& cockpit);

// A placeholder's label (module!gauge) in its box of w by h: at the largest
// size up to a sixth of the height that fits, down to the smallest; then
// wrapped at its names; then the gauge's name alone.
inline constexpr double LABEL_LARGEST = 16, LABEL_SMALLEST = 7, LABEL_MARGIN = 2, LINE_SPACING = 1.2;
struct LabelFit {
  double size = 0;
  std::vector<std::string> lines;
};
LabelFit fit_label(const Font& font, std::string_view label, double w, double h);

}  // namespace bench::draw
