/*
 * Holds the one table of commands and looks commands up in it. A row joins the words a user types
 * and the help texts to the options the command takes, the number of its arguments and the
 * function that runs it. The completion script is built from the same rows, so a new command or
 * option is offered there once it is entered here. The table is built at program start and not
 * changed afterwards, so references and pointers into it stay good while the program runs.
 */
#include "bench/cli/commands.h"

#include <cstdint>

namespace bench::cli {

namespace {

using enum Opt;

// The two numbers in a row are the fewest and the most arguments, SIZE_MAX meaning no upper limit.
// Functions rely on them: compare() and fly() read positional[0] and positional[1] without looking
// at the size, so the bounds have to be enforced before run is called. check allows 0 because
// --sim alone is enough, and tests for "neither" itself. The view row has no run function but an
// own_words one, so a caller must look at own_words before calling run.
const std::vector<Command> COMMANDS = {
    {"inspect", "MODULE... [GAUGE]", "lists a module's gauges: elements, mouse areas, windows, events, selections",
     "MODULE is a module file or a module's name, looked up in the --modules\n"
     "folders; a last argument that names no module is a gauge. For each gauge\n"
     "(or GAUGE alone): its size, its elements in chain order (N as a flight\n"
     "script's GAUGE.N takes it), its mouse areas as a tree with the child areas\n"
     "numbered as 'click GAUGE N' takes them, the windows it toggles and the\n"
     "events it sends, and the tuning selections its strings highlight. What it\n"
     "toggles and sends is found by pressing every area five times and updating,\n"
     "against the simulated aircraft, in a temporary folder.\n",
     {format, modules}, 1, SIZE_MAX, inspect},
    {"check", "MODULE... | PANEL.cfg", "finds what will go wrong in the simulator: module records, panel, folder",
     "MODULE is a module file or a module's name, looked up in the --modules\n"
     "folders: its records against what a host relies on (element chains, bitmaps,\n"
     "pivots, boxes, tables, failure lists, mouse areas, text buffers). PANEL.cfg:\n"
     "the modules it names (beside it, else in the --modules folders), then the\n"
     "configuration: every window its gauges toggle when each area is clicked,\n"
     "windows nothing opens, where gauges sit, duplicate and unknown keys,\n"
     "virtual cockpits. --sim DIR: the simulator folder's engine-state folder and\n"
     "sound files. One finding a line, FILE:LINE: error|warning: text [code];\n"
     "exit 1 when any is an error. A comment \"// gauge-bench: ignore CODE\" in\n"
     "the configuration, on the line or the one before, silences that line's.\n",
     {format, sim, modules, ignore, warnings_as_errors}, 0, SIZE_MAX, check},
    {"render", "GAUGE OUT.png", "draws one gauge to a PNG file",
     "The gauge is looked up in every module of the --modules folders.\n",
     {size, set, fail, updates, lighting, select, areas, modules, bitmaps}, 2, 2, render_gauge},
    {"panel", "PANEL.cfg", "draws the windows of a panel configuration, one PNG file each",
     "Each window is drawn to <section>.png in --out (default: the current folder),\n"
     "after --updates updates of the simulated aircraft and every shown gauge.\n",
     {window, out, updates, lighting, set, fail, select, areas, trace, modules, bitmaps}, 1, 1, render_panel},
    {"fly", "PANEL.cfg SCRIPT", "flies a flight script through a panel and draws its snapshots",
     "Without --sim the flight runs in a fresh temporary simulator folder holding\n"
     "the aircraft's sound files (found beside the configuration's folder, as\n"
     "aircraft/zeffo/Quillfen/sounds is beside aircraft/zeffo/panel); without\n"
     "--out the pictures go to a frames folder beside it. The contact sheet is\n"
     "titled from --title, else the script's first comment line, else its name.\n"
     "'gauge-bench aircraft' lists the variables, events and controls a script\n"
     "names. --trace-all writes the whole trace that 'gauge-bench compare' reads:\n"
     "compact, or text for a FILE ending in .txt ('gauge-bench print-trace' prints\n"
     "either as text).\n"
     ,
     {out, sim, title, trace, trace_all, no_draw, coverage, watch, csv, csv_every, modules, bitmaps}, 2, 2, fly},
    {"compare", "TRACE_A TRACE_B", "compares two whole traces of a flight (fly --trace-all), update by update",
     "Host calls (key events, window toggles, sounds, element-list calls), texts\n"
     "and drawn flags must be equal; numbers a and b agree when |a - b| <=\n"
     "X * max(|a|, |b|, 1). Prints the first differences, each with its update, and\n"
     "a summary. Exit 1 when any update differs beyond the tolerance. Either trace\n"
     "may be compact or text.\n",
     {tolerance}, 2, 2, compare},
    {"print-trace", "TRACE", "prints a whole trace of a flight (fly --trace-all) as text",
     "fly --trace-all writes the compact form unless the file's name ends in .txt;\n"
     "this prints either form as the text form holds it, one record a line (the\n"
     "records are described in bench/sim/flight_trace.h): the same bytes a .txt\n"
     "trace of that flight holds.\n",
     {}, 1, 1, print_trace},

#if BENCH_VIEW
    {"view", "PANEL.cfg", "shows the live panel in a window", "", {}, 0, SIZE_MAX, nullptr, view},
#endif
    {"aircraft", "", "lists the names the bench knows: events, variables, controls, failures, selections", "", {}, 0,
     0, aircraft},
    {"completion", "bash", "prints a bash completion script",
     "Load it with: source <(gauge-bench completion bash)\n", {}, 1, 1, completion},
    {"help", "[COMMAND]", "prints the commands, or one command's usage", "", {}, 0, 1, help},
};

}  // namespace

// Rows come in the order of the table, which is also the order of the names in the completion
// script. Not for use while another file's static objects are being built, as the table may not
// exist yet.
const std::vector<Command>& commands() { return COMMANDS; }

// The pointer leads into the table itself: the caller neither owns nor frees it.
const Command* find_command(std::string_view name) {
  // Compares the characters, not the pointers, and the whole name: "insp" does not find inspect,
  // nor does "Inspect". Were a name entered twice, the first row would win.
  for (const auto& c : COMMANDS)
    if (name == c.name) return &c;
  // An unknown or empty name ends here, and so does "view" in a build without BENCH_VIEW, which
  // has no such row. Callers must test for null.
  return nullptr;
}

}  // namespace bench::cli
