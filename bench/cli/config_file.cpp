#include "bench/cli/config_file.h"

#include <cstdio>

#include "bench/host/text.h"
#include "bench/sim/panel_checks.h"

namespace bench::cli {

namespace {

void fail_on_errors(const host::Findings& findings, const std::filesystem::path& file) {
  if (const std::size_t n = findings.errors(); n > 0)
    throw sim::ConfigError(host::strprintf("%s: %zu %s above: nothing is drawn or flown", file.string().c_str(), n,
                                              n == 1 ? "error" : "errors"));
}

}  // namespace

void print_findings(const host::Findings& findings) {
  host::Findings sorted = findings;
  sorted.sort();
  std::fputs(sorted.text().c_str(), stderr);
}

sim::PanelConfig read_config(const std::filesystem::path& file) {
  auto config = sim::read_panel_config(file);
  // Printed here only when they stop the command; else with the cockpit's,
  // in one list by line as check prints them.
  if (config.findings.errors() > 0) print_findings(config.findings);
  fail_on_errors(config.findings, file);
  return config;
}

void report_cockpit(const sim::Cockpit& cockpit) {
  host::Findings all = cockpit.config().findings;
  all.append(cockpit.findings());
  all.append(sim::check_placements(cockpit));
  print_findings(all);
  fail_on_errors(cockpit.findings(), cockpit.config().file);
}

}  // namespace bench::cli
