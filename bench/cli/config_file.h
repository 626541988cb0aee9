// Reading a panel configuration for a command that draws or flies it: every
// finding printed, one a line, as check prints them.
#pragma once

#include <filesystem>

#include "bench/host/findings.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/panel_config.h"

namespace bench::cli {

// Prints the reader's findings to stderr; throws ConfigError when any is an
// error, after printing them all.
sim::PanelConfig read_config(const std::filesystem::path& file);

// The same for a cockpit made from it: what it could not place, then where
// its gauges sit.
void report_cockpit(const sim::Cockpit& cockpit);

// Each finding a line on stderr.
void print_findings(const host::Findings& findings);

}  // namespace bench::cli
