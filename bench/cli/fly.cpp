#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "bench/check/coverage.h"
#include "bench/cli/commands.h"
#include "bench/cli/drawing.h"
#include "bench/cli/modules.h"
#include "bench/cli/names.h"
#include "bench/cli/outputs.h"
#include "bench/cli/temp_folder.h"
#include "bench/draw/flight_camera.h"
#include "bench/host/text.h"
#include "bench/host/trace.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/panel_checks.h"

namespace cli {

namespace {

// --title, else the script's first comment line, else its file name.
std::string title_of(const Options& o, const std::filesystem::path& script) {
  if (o.title) return *o.title;
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '#') continue;
    auto text = line.substr(line.find_first_not_of("# \t", first) == std::string::npos
                                ? line.size()
                                : line.find_first_not_of("# \t", first));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (!text.empty()) return text;
  }
  return script.filename().string();
}

// The aircraft keeps the files the simulator's folder holds for it beside
// its panel folder (aircraft/zeffo/Quillfen/sounds beside aircraft/zeffo/
// panel): every such sounds folder is copied into the fresh simulator folder.
void copy_sounds(const std::filesystem::path& config_file, const std::filesystem::path& sim) {
  const auto aircraft = std::filesystem::absolute(config_file).parent_path().parent_path();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(aircraft, ec)) {
    const auto sounds = entry.path() / "sounds";
    if (!entry.is_directory() || !std::filesystem::is_directory(sounds, ec)) continue;
    const auto into = sim / entry.path().filename() / "sounds";
    std::filesystem::create_directories(into);
    std::filesystem::copy(sounds, into, std::filesystem::copy_options::recursive |
                                            std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

int fly(const Options& o) {
  const auto config_file = std::filesystem::absolute(o.positional[0]);
  const auto script = std::filesystem::absolute(o.positional[1]);
  check_input_file(o, "PANEL.cfg", config_file);
  check_input_file(o, "SCRIPT", script);
  if (o.sim) check_output_folder(o, "--sim", *o.sim);
  if (o.out) check_output_folder(o, "--out", *o.out);
  if (o.trace) check_output_file(o, "--trace", *o.trace);
  const auto trace_path = o.trace ? std::optional(std::filesystem::absolute(*o.trace)) : std::nullopt;
  const std::string title = title_of(o, script);
  auto config = read_config(config_file);

  // Only now is anything made.
  std::filesystem::path temp;
  if (!o.sim || !o.out) temp = make_temp_folder("gauge-bench-fly");
  const auto sim = o.sim ? std::filesystem::absolute(*o.sim) : temp / "sim";
  const auto out = o.out ? std::filesystem::absolute(*o.out) : temp / "frames";
  std::filesystem::create_directories(sim);
  if (!o.sim) copy_sounds(config_file, sim);
  std::ofstream trace_file;
  if (trace_path) trace_file = open_output(*trace_path);

  // The modules find their sound and engine-state files from the current
  // directory, the simulator's folder.
  const InFolder in_sim(sim, false);
  bench::Bench b;
  bench::Aircraft aircraft(b);
  bench::Cockpit cockpit(b, std::move(config), module_dirs(o));
  for (const auto& w : bench::check_placements(cockpit)) std::fprintf(stderr, "gauge-bench: warning: %s\n", w.c_str());
  bench::render::BitmapStore store(bitmap_dirs(o));
  bench::render::Renderer r(store);
  bench::render::FlightCamera camera(r, cockpit);
  bench::Flight flight(cockpit, aircraft, camera, sim, out, &std::cout);
  std::optional<bench::check::Coverage> coverage;
  if (o.coverage) coverage.emplace(b);
  std::unique_ptr<bench::Trace> trace;
  if (trace_path) {
    trace = std::make_unique<bench::Trace>(trace_file, event_name);
    b.on_log = [&](const bench::LogEntry& e) {
      trace->record(e, static_cast<double>(flight.result().updates) * bench::Aircraft::UPDATE_SECONDS);
    };
  }
  std::printf("flying %s in %s\n", script.string().c_str(), sim.string().c_str());
  std::fflush(stdout);
  const auto result = flight.run(script);
  b.on_log = nullptr;
  trace.reset();
  const auto sheet = flight.write_contact_sheet(title);
  report_missing(r);
  long sounds = 0;
  for (const auto& [path, times] : result.sounds) sounds += times;
  std::printf("%ld updates (%.0f simulated seconds), %ld key events, %ld window toggles, %ld sounds\n", result.updates,
              static_cast<double>(result.updates) * bench::Aircraft::UPDATE_SECONDS, result.key_events,
              result.window_toggles, sounds);
  for (const auto& [path, times] : result.sounds) std::printf("  sound %s: %ld times\n", path.c_str(), times);
  std::printf("frames: %s (%zu pictures)\ncontact sheet: %s\n", out.string().c_str(), result.snapshots.size(),
              sheet.string().c_str());
  if (trace_path) std::printf("trace: %s\n", trace_path->string().c_str());
  if (coverage) std::printf("%s", coverage->text().c_str());
  for (const auto& f : result.failures) std::fprintf(stderr, "gauge-bench: %s\n", f.c_str());
  return result.failures.empty() ? EXIT_OK : EXIT_EXPECTATION;
}

}  // namespace cli
