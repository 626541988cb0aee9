// gauge-bench-view-benchmarks: one frame of the viewer on the sample panel
// at its pixel size and at twice it (scale:1, scale:2) with the inspector
// shown (Variables), as the window
// draws it: events, the update due, the panel drawn and uploaded, the
// inspector, OpenGL (Mesa's software renderer where there is no GPU).
//   ViewerFrameWithUpdate   a frame after an update: the panel drawn anew
//   ViewerFrameUnchanged    a frame with nothing new: the inspector and the
//                           panel's texture only
// Without a display it runs on SDL's offscreen driver.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <random>

#include "bench/view/app.h"

namespace {

struct Viewer {
  std::filesystem::path sim;
  std::unique_ptr<bench::view::App> app;
  explicit Viewer(double scale) {
    std::random_device rd;
    sim = std::filesystem::temp_directory_path() / ("gauge-bench-view-benchmark-" + std::to_string(rd()));
    std::filesystem::create_directories(sim);
    std::filesystem::copy(std::filesystem::path(SAMPLE_AIRCRAFT) / "Quillfen", sim / "Quillfen",
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(sim);
    bench::view::ViewOptions o;
    o.config = std::filesystem::path(SAMPLE_AIRCRAFT) / "panel/panel.cfg";
    o.sim = sim;
    o.modules = {MODULE_DIR};
    o.bitmaps = {BITMAP_DIR};
    o.scale = scale;
    o.mute = true;
    o.frames = 1;  // no pacing to 60 frames a second
    app = std::make_unique<bench::view::App>(o, sim);
    app->state().paused = true;
    for (int i = 0; i < 20; ++i) {  // past the modules' start-up counts
      ++app->state().steps;
      app->frame();
    }
  }
  ~Viewer() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(sim, ec);
  }
};

// The viewer at a scale, kept while the benchmarks ask for that scale (one
// bench hosts the modules at a time).
Viewer& viewer(int scale) {
  static std::unique_ptr<Viewer> v;
  static int at = 0;
  if (!v || at != scale) {
    v.reset();
    v = std::make_unique<Viewer>(scale);
    at = scale;
  }
  return *v;
}

std::string label(int scale) {
  return "the panel at " + std::to_string(scale) + " times its size, inspector shown";
}

void ViewerFrameWithUpdate(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  auto& app = *viewer(scale).app;
  for (auto _ : state) {
    ++app.state().steps;
    app.frame();
    glFinish();  // the software renderer draws when asked to finish
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(label(scale));
}
BENCHMARK(ViewerFrameWithUpdate)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void ViewerFrameUnchanged(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  auto& app = *viewer(scale).app;
  for (auto _ : state) {
    app.frame();
    glFinish();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(label(scale));
}
BENCHMARK(ViewerFrameUnchanged)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
