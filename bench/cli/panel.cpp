/*
 * Draws the windows of a panel configuration, one PNG for each, into the --out folder. Paths and
 * window names are checked first; then the cockpit is built on a Bench it shares with the
 * aircraft, and the outputs and variables are checked against what that loaded. Only then are
 * variables and failures set, the updates run, with a trace if asked for, and the pictures drawn
 * and saved.
 */
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/cli/commands.h"
#include "bench/cli/drawing.h"
#include "bench/cli/modules.h"
#include "bench/cli/names.h"
#include "bench/cli/outputs.h"
#include "bench/draw/areas.h"
#include "bench/draw/screen.h"
#include "bench/host/text.h"
#include "bench/cli/trace_file.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/module_lookup.h"
#include "bench/sim/panel_checks.h"

namespace bench::cli {

namespace {

// Without --window every window is chosen. The check of the outputs and the drawing loop both ask
// here, so they agree on which pictures are written.
bool chosen(const Options& o, const sim::PanelWindow& w) {
  if (o.windows.empty()) return true;
  return std::any_of(o.windows.begin(), o.windows.end(),
                     [&](const std::string& id) { return id == w.ident || id == w.section; });
}

// Every --window must match an ident or a section exactly; otherwise a mistyped one would just
// leave its picture out.
void check_windows(const Options& o, const sim::PanelConfig& config) {
  for (const auto& id : o.windows) {
    const bool there = std::any_of(config.windows.begin(), config.windows.end(),
                                   [&](const sim::PanelWindow& w) { return id == w.ident || id == w.section; });
    if (there) continue;
    std::string list;
    // A window without an ident shows its section alone, as in "MAIN [Window00], [Window01]".
    for (const auto& w : config.windows) list += (list.empty() ? "" : ", ") + w.ident + (w.ident.empty() ? "" : " ") + "[" + w.section + "]";
    throw UsageError(o.command, "--window: \"" + id + "\" is no window of " + config.file.string() + " (it has " +
                                    list + ")");
  }
}

}  // namespace

int render_panel(const Options& o) {
  const std::filesystem::path config_file = o.positional[0];
  check_input_file(o, "PANEL.cfg", config_file);
  if (o.trace) check_output_file(o, "--trace", *o.trace);
  auto config = read_config(config_file);
  check_windows(o, config);
  // A picture for each window: never strewn over the current folder.
  if (!o.out) throw std::runtime_error("where do the pictures go? give --out DIR (made if its parent exists)");
  const std::filesystem::path out = *o.out;
  check_output_folder(o, "--out", out);
  // The aircraft and the cockpit are built on b, so it is declared first and destroyed last.
  host::Bench b;
  sim::Aircraft aircraft(b);
  // config is moved from here: check_windows has to come before, and later code reaches the
  // windows through the cockpit.
  sim::Cockpit cockpit(b, std::move(config), sim::panel_module_dirs(config_file, o.modules, module_dirs(o)));
  report_cockpit(cockpit);
  {
    // The modules are known only once the cockpit has loaded them, and this check must still come
    // before the trace file or any picture is written.
    auto inputs = loaded_modules(b);
    inputs.push_back({"PANEL.cfg", config_file});
    std::vector<NamedFile> outputs;
    if (o.trace) outputs.push_back({"--trace", *o.trace});
    for (const auto& w : cockpit.windows())
      if (chosen(o, *w.config)) outputs.push_back({"the picture of [" + w.config->section + "]", out / (w.config->section + ".png")});
    check_outputs_apart(o, inputs, outputs);
  }
  check_variables(o, b);

  draw::BitmapStore store(bitmap_dirs(o));
  draw::Renderer r(store);
  // Each window is drawn once and written: no layers are kept for a next
  // frame, so that only one window's picture is held at a time.
  r.keep_layers = false;
  r.lighting = draw::parse_lighting(o.lighting);
  r.tuning_selection = o.select;
  // Done before the loop, so that the first update already runs with the given variables and
  // failures.
  for (auto [token, v] : o.sets) {
    aircraft.pin(token);
    b.set(token, v);
  }
  for (uint32_t key : o.failures) b.set_failure(key);

  // Declared outside the block because the trace's clock reads it by reference. It is 0 during the
  // first update and 4 during the fifth, which gives 4 * UPDATE_SECONDS.
  long update = 0;
  {
    // The trace lives only in this block: it is closed after the last update, before any drawing
    // starts.
    std::unique_ptr<TraceFile> trace;
    if (o.trace)
      trace = std::make_unique<TraceFile>(
          b, *o.trace, [&] { return static_cast<double>(update) * sim::Aircraft::UPDATE_SECONDS; });
    for (update = 0; update < o.updates; ++update) {
      // The aircraft moves first, so the gauges are updated with this step's values and not the
      // last one's.
      aircraft.step();
      cockpit.update();
    }
    if (trace) trace->close();
  }

  // Makes the last folder only, whose parent check_output_folder has tested, and does nothing when
  // it already exists.
  std::filesystem::create_directory(out);
  for (const auto& w : cockpit.windows()) {
    const auto& pw = *w.config;
    if (!chosen(o, pw)) continue;
    if (!pw.drawn()) {
      std::printf("[%s]  %s: size_mm 0,0, never drawn\n", pw.section.c_str(), pw.title.c_str());
      continue;
    }
    // As the screen shows it: at the size window_size gives it.
    auto picture = draw::draw_shown_window(r, cockpit, w);
    const int shown_w = picture->width(), shown_h = picture->height();
    // The areas are laid out in the window's own size and the picture has the shown size, so the
    // canvas is scaled: an 800x600 window shown at 400x300 gets 0.5 both ways.
    if (o.areas)
      draw::draw_window_areas(
          draw::Canvas(*picture).scaled(static_cast<double>(shown_w) / pw.width,
                                                 static_cast<double>(shown_h) / pw.height),
          w, 0, 0);
    const auto file = out / (pw.section + ".png");
    draw::save_png(*picture, file);
    std::string size = host::strprintf("%dx%d", shown_w, shown_h);
    // The window's own size is added only when it differs from the size shown.
    if (shown_w != pw.width || shown_h != pw.height)
      size += host::strprintf(": its %dx%d at window_size %g, %g of the %dx%d screen", pw.width, pw.height, pw.size_x,
                               pw.size_y, cockpit.screen_size().w, cockpit.screen_size().h);
    std::printf("%s  %s (%s)\n", file.string().c_str(), pw.title.c_str(), size.c_str());
  }
  report_missing(r);
  if (o.trace) std::printf("trace: %s\n", o.trace->string().c_str());
  return EXIT_OK;
}

}  // namespace bench::cli
