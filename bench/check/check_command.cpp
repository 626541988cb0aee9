/*
 * Sorts the requested files into panel configurations and modules, runs the matching check on each
 * and then the simulator folder's, all adding to one set of findings. That set is filtered, made
 * stricter and sorted before it is written. The exit code comes from what is left.
 */
#include "bench/check/check_command.h"

#include "bench/check/findings.h"
#include <algorithm>

#include "bench/host/text.h"
#include "bench/sim/ini_reader.h"
#include "bench/sim/module_lookup.h"
#include "bench/check/module_check.h"
#include "bench/check/panel_check.h"
#include "bench/check/sim_folder.h"

namespace bench::check {

bool is_panel_config(const std::filesystem::path& file) { return host::lower_case(file.extension().string()) == ".cfg"; }

int run_check(const CheckRequest& request, std::ostream& out, std::ostream& err) {
  host::Findings findings;
  for (const auto& f : request.files) {
    if (!is_panel_config(f)) {
      check_module(f, findings);
      continue;
    }
    check_panel(f, sim::panel_module_dirs(f, request.modules, request.default_modules), std::nullopt, findings);
  }
  if (request.sim) check_sim_folder(*request.sim, findings);
  // Removed before anything is counted, so an ignored error no longer makes the command return 1.
  findings.remove_if([&](const host::Finding& f) {
    return std::find(request.ignore.begin(), request.ignore.end(), f.code) != request.ignore.end();
  });
  if (request.warnings_as_errors) {
    // Rebuilt from altered copies: two warnings become 2 errors and 0 warnings, and the command
    // returns 1.
    host::Findings strict;
    for (host::Finding f : findings.all()) {
      f.severity = host::Severity::error;
      strict.add(std::move(f));
    }
    findings = std::move(strict);
  }
  findings.sort();
  if (request.json) {
    out << findings.json();
  } else {
    out << findings.text();
    err << "gauge-bench check: " << findings.errors() << (findings.errors() == 1 ? " error, " : " errors, ")
        << findings.warnings() << (findings.warnings() == 1 ? " warning" : " warnings") << "\n";
  }
  return findings.errors() > 0 ? 1 : 0;
}

}  // namespace bench::check
