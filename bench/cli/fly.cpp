/*
 * Flies a script through a panel in three stages. First the paths, configuration, cockpit, watched
 * names and script are checked, with no folder made yet. Then the folders are made, the trace and
 * CSV files opened and their hooks attached, and the flight runs with the simulator's folder as
 * current directory. Last the recorders are closed in a set order and the contact sheet and
 * summary written. The bench is shared by aircraft, cockpit and recorders, and the order in which
 * the locals are declared matters, since some refer to others.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "bench/check/coverage.h"
#include "bench/cli/commands.h"
#include "bench/cli/config_file.h"
#include "bench/cli/modules.h"
#include "bench/cli/names.h"
#include "bench/cli/outputs.h"
#include "bench/cli/temp_folder.h"
#include "bench/cli/trace_file.h"
#include "bench/host/output_file.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/module_lookup.h"
#include "bench/sim/flight.h"
#include "bench/sim/flight_trace.h"
#include "bench/sim/panel_checks.h"
#include "bench/sim/text_camera.h"
#include "bench/sim/watch.h"
#include "bench/cli/drawing.h"
#include "bench/draw/flight_camera.h"

namespace bench::cli {

namespace {

// The aircraft keeps the files the simulator's folder holds for it beside
// its panel folder (aircraft/zeffo/Quillfen/sounds beside aircraft/zeffo/
// panel): every such sounds folder is copied into the fresh simulator folder.
void copy_sounds(const std::filesystem::path& config_file, const std::filesystem::path& sim) {
  // Made absolute first: a bare "PANEL.cfg" has no parent folder to go up from.
  const auto aircraft = std::filesystem::absolute(config_file).parent_path().parent_path();
  std::error_code ec;
  // With ec a folder that cannot be listed gives an empty loop, so nothing is copied. A failure of
  // the copying itself throws.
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
  // Absolute from the start, as the current directory changes for the flight and a relative path
  // would then lead elsewhere.
  const auto config_file = std::filesystem::absolute(o.positional[0]);
  const auto script = std::filesystem::absolute(o.positional[1]);
  check_input_file(o, "PANEL.cfg", config_file);
  check_input_file(o, "SCRIPT", script);
  if (o.sim) check_output_folder(o, "--sim", *o.sim);
  if (o.out) check_output_folder(o, "--out", *o.out);
  if (o.trace) check_output_file(o, "--trace", *o.trace);
  if (o.trace_all) check_output_file(o, "--trace-all", *o.trace_all);
  if (o.csv) check_output_file(o, "--csv", *o.csv);
  // True when exactly one of the two is given.
  if (o.csv.has_value() != !o.watch.empty()) throw UsageError(o.command, "--watch and --csv go together: --watch NAME[,NAME...] --csv FILE");
  const auto trace_path = o.trace ? std::optional(std::filesystem::absolute(*o.trace)) : std::nullopt;
  const auto trace_all_path = o.trace_all ? std::optional(std::filesystem::absolute(*o.trace_all)) : std::nullopt;
  auto config = read_config(config_file);

  // Named now, made only once the script has been read whole.
  const auto temp = !o.sim || !o.out ? temp_folder_name("gauge-bench-fly") : std::filesystem::path();
  // temp is empty only when both folders are given, and then neither branch uses it.
  const auto sim = o.sim ? std::filesystem::absolute(*o.sim) : temp / "sim";
  const auto out = o.out ? std::filesystem::absolute(*o.out) : temp / "frames";

  host::Bench b;
  sim::Aircraft aircraft(b);
  sim::Cockpit cockpit(b, std::move(config), sim::panel_module_dirs(config_file, o.modules, module_dirs(o)));
  // Throws when the cockpit has errors, so a faulty panel stops here.
  report_cockpit(cockpit);
  {
    // Comes after the cockpit is made, when b has the panel's modules to list. The trace files are
    // held against these inputs before anything is opened for writing.
    auto inputs = loaded_modules(b);
    inputs.push_back({"PANEL.cfg", config_file});
    inputs.push_back({"SCRIPT", script});
    std::vector<NamedFile> outputs;
    if (o.trace) outputs.push_back({"--trace", *o.trace});
    if (o.trace_all) outputs.push_back({"--trace-all", *o.trace_all});
    check_outputs_apart(o, inputs, outputs);
  }
  draw::BitmapStore store(bitmap_dirs(o));
  draw::Renderer r(store);
  draw::FlightCamera pictures(r, cockpit);
  sim::TextCamera texts(cockpit);
  // Both cameras exist, the flight uses one. The cast gives the two branches a common type; the
  // summary later compares addresses to tell which one it was.
  sim::Camera& camera = o.no_draw ? static_cast<sim::Camera&>(texts) : pictures;
  sim::Flight flight(cockpit, aircraft, camera, sim, out, &std::cout);
  std::optional<check::Coverage> coverage;
  if (o.coverage) coverage.emplace(b);
  std::vector<sim::WatchTarget> watched;
  // Names are resolved before the flight, so a misspelt one is a usage error and not an empty
  // column.
  for (const auto& name : o.watch) try {
      watched.push_back(sim::watch_target(cockpit, name));
    } catch (const std::invalid_argument& e) {
      throw UsageError(o.command, std::string("--watch: ") + e.what());
    }
  // Declared ahead of the hook, which holds it by reference. It stays null until the script is
  // loaded, and the hook does nothing until then.
  std::unique_ptr<TraceFile> trace;
  if (trace_path)
    flight.trace_switch = [&](bool on) {
      if (!trace) return;
      // Finished before the switch, so that what was begun is closed under the old setting.
      trace->trace().finish();
      trace->trace().on = on;
    };
  try {
    flight.load(script);
  } catch (const sim::ScriptError& e) {
    // One line for each fault the script has, not just the first.
    for (const auto& fault : e.faults()) std::fprintf(stderr, "gauge-bench fly: %s\n", host::printable(fault).c_str());
    return EXIT_BAD_INPUT;
  }

  if (!temp.empty()) make_named_temp_folder(temp);
  // With --out the temporary folder holds only the simulator folder no one
  // asked for: it goes when the flight ends, however it ends. Without --out
  // it holds the pictures, and stays.
  struct RemovedAtEnd {
    std::filesystem::path folder;
    ~RemovedAtEnd() {
      // Errors are dropped: a destructor that throws, perhaps while another exception is under
      // way, would end the program.
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  } const removed{!o.sim && o.out ? temp : std::filesystem::path()};
  // Makes one level only: temp exists by now, but a --sim folder needs its parent to be there. One
  // that exists already is left as it is.
  std::filesystem::create_directory(sim);
  if (!o.sim) copy_sounds(config_file, sim);
  flight.check_outputs();
  if (trace_path)
    trace = std::make_unique<TraceFile>(
        b, *trace_path, [&] { return static_cast<double>(flight.result().updates) * sim::Aircraft::UPDATE_SECONDS; });
  // After the --trace file, and gone before it: it calls that file's hooks too.
  std::unique_ptr<sim::FlightTrace> whole;
  // A person reads a .txt file; any other name gets the compact form.
  if (trace_all_path)
    whole = std::make_unique<sim::FlightTrace>(
        b, cockpit, *trace_all_path,
        trace_all_path->extension() == ".txt" ? sim::TraceForm::text : sim::TraceForm::compact);
  // Declared before csv, which writes to its stream, so that csv is destroyed first.
  std::unique_ptr<host::OutputFile> csv_file;
  std::optional<sim::WatchCsv> csv;
  if (o.csv) {
    csv_file = std::make_unique<host::OutputFile>(std::filesystem::absolute(*o.csv));
    csv.emplace(cockpit, watched, csv_file->stream(), o.csv_every);
    // A hook already set is kept and called first; replacing it would cut off whoever set it.
    auto before = std::move(cockpit.on_update);
    cockpit.on_update = [&csv, &flight, before = std::move(before)] {
      if (before) before();
      // The flight counts the update after the cockpit's.
      csv->updated(flight.result().updates + 1);
    };
  }

  std::printf("flying %s in %s\n", script.string().c_str(), sim.string().c_str());
  // Shown before the flight starts, ahead of what the flight prints through std::cout.
  std::fflush(stdout);
  {
    // The modules find their sound and engine-state files from the current
    // directory, the simulator's folder.
    const InFolder in_sim(sim, false);
    flight.fly();
  }
  if (whole) whole->finish();
  whole.reset();
  if (csv) {
    // The hook refers to csv and must go before csv is emptied. csv in turn goes before the
    // commit, which is reached only when the flight did not throw.
    cockpit.on_update = nullptr;
    csv.reset();
    csv_file->commit();
  }
  if (trace) trace->close();
  const auto& result = flight.result();
  const std::string title = o.title                         ? *o.title
                            : !flight.first_comment().empty() ? flight.first_comment()
                                                              : script.filename().string();
  // Comes back empty when no snapshot was taken, which the summary tests below.
  const auto sheet = flight.write_contact_sheet(title);
  report_missing(r);
  // Adds up the plays, not the files: one sound played twice and another three times make 5.
  long sounds = 0;
  for (const auto& [path, times] : result.sounds) sounds += times;
  std::printf("%ld updates (%.0f simulated seconds), %ld key events, %ld window toggles, %ld sounds\n", result.updates,
              static_cast<double>(result.updates) * sim::Aircraft::UPDATE_SECONDS, result.key_events,
              result.window_toggles, sounds);
  for (const auto& [path, times] : result.sounds) std::printf("  sound %s: %ld times\n", path.c_str(), times);
  if (sheet.empty())
    std::printf("no snapshot taken: no pictures\n");
  else
    std::printf("frames: %s (%zu %s)\ncontact sheet: %s, titled \"%s\"\n", out.string().c_str(),
                result.snapshots.size(),
                &camera == &texts ? (result.snapshots.size() == 1 ? "snapshot text" : "snapshot texts")
                                  : (result.snapshots.size() == 1 ? "picture" : "pictures"),
                sheet.string().c_str(),
                title.c_str());
  if (trace_path) std::printf("trace: %s\n", trace_path->string().c_str());
  if (trace_all_path) std::printf("whole trace: %s\n", trace_all_path->string().c_str());
  if (o.csv) std::printf("watched values: %s\n", o.csv->string().c_str());
  if (coverage) std::printf("%s", coverage->text().c_str());
  // Failed expectations are listed after the outputs are written, so a failed flight still leaves
  // its pictures and traces to look at.
  for (const auto& f : result.failures) std::fprintf(stderr, "gauge-bench: %s\n", host::printable(f).c_str());
  // Any result but FLIGHT_OK becomes the one code for an unmet expectation.
  return result.exit_code() == sim::FLIGHT_OK ? EXIT_OK : EXIT_EXPECTATION;
}

}  // namespace bench::cli
