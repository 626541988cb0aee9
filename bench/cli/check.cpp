/*
 * Turns the command line into a CheckRequest and returns what run_check makes of it as the exit
 * code. Faults of the command line itself stop the command before any check is run.
 */
#include <iostream>

#include "bench/check/check_command.h"
#include "bench/cli/commands.h"
#include "bench/cli/modules.h"
#include "bench/cli/outputs.h"

namespace bench::cli {

int check(const Options& o) {
  if (o.positional.empty() && !o.sim)
    throw UsageError(o.command, "nothing to check: name modules or a panel configuration, or --sim DIR");
  check::CheckRequest request{
      .modules = o.modules, .default_modules = module_dirs(o), .sim = o.sim, .json = o.format == "json",
      .ignore = o.ignore, .warnings_as_errors = o.warnings_as_errors};
  // A configuration or folder that is not there is a command line to mend,
  // not a finding.
  if (o.sim) check_input_folder(o, "--sim", *o.sim);
  bool panel = false;
  for (const auto& arg : o.positional) {
    // A configuration is kept as a path, any other word goes through find_module.
    if (check::is_panel_config(arg)) check_input_file(o, "PANEL.cfg", arg);
    panel = panel || check::is_panel_config(arg);
    request.files.push_back(check::is_panel_config(arg) ? std::filesystem::path(arg) : find_module(o, arg));
  }
  // Known only after the loop. --sim alone passes, as does --sim with at least one configuration.
  if (o.sim && !o.positional.empty() && !panel)
    throw UsageError(o.command, "--sim goes with a panel configuration, not with modules alone");
  return check::run_check(request, std::cout, std::cerr);
}

}  // namespace bench::cli
