// A cockpit's windows drawn as the simulator shows them.
#pragma once

#include "bench/draw/render.h"
#include "bench/sim/cockpit.h"

namespace bench::render {

// One window at its own size.
Surface draw_window(Renderer& renderer, const CockpitWindow& window);
void draw_window(const Canvas& canvas, Renderer& renderer, const CockpitWindow& window, double x, double y);
// Every shown window that is not a virtual cockpit, at its window_pos
// (centred without one), in file order over the first.
Surface draw_screen(Renderer& renderer, const Cockpit& cockpit);

}  // namespace bench::render
