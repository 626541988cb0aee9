#include "bench/check/check_command.h"

#include <algorithm>
#include <optional>

#include "bench/check/findings.h"
#include "bench/check/ini_lines.h"
#include "bench/check/module_check.h"
#include "bench/check/panel_check.h"
#include "bench/check/sim_folder.h"

namespace bench::check {

const char* const CHECK_USAGE =
    "usage: gauge-bench check MODULE... [--format text|json]\n"
    "       gauge-bench check PANEL.cfg [--sim DIR] [--modules DIR]... [--format text|json]\n"
    "  Checks gauge modules (their records against what a host relies on) or a panel\n"
    "  configuration (its modules, its windows against what the gauges toggle, where\n"
    "  gauges sit) and with --sim the simulator's folder. One finding a line,\n"
    "  FILE:LINE: error|warning: text; exit 1 when any is an error.\n";

int check_command(const std::vector<std::string>& args, const std::vector<std::filesystem::path>& modules,
                  std::ostream& out, std::ostream& err) {
  std::vector<std::filesystem::path> files, module_dirs;
  std::optional<std::filesystem::path> sim;
  bool json = false;
  const auto bad = [&](const std::string& what) {
    err << "gauge-bench check: " << what << "\n" << CHECK_USAGE;
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "-h" || a == "--help") {
      out << CHECK_USAGE;
      return 0;
    } else if (a == "--format") {
      const auto v = value();
      if (!v || (*v != "text" && *v != "json")) return bad("--format takes text or json");
      json = *v == "json";
    } else if (a == "--sim") {
      const auto v = value();
      if (!v) return bad("--sim needs the simulator's folder");
      sim = *v;
    } else if (a == "--modules") {
      const auto v = value();
      if (!v) return bad("--modules needs a folder");
      std::error_code ec;
      if (!std::filesystem::is_directory(*v, ec)) return bad("--modules " + *v + ": no such folder");
      module_dirs.emplace_back(*v);
    } else if (a.size() > 1 && a[0] == '-') {
      return bad("unknown option " + a);
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty() && !sim) return bad("nothing to check: name modules or a panel configuration");
  const auto is_panel = [](const std::filesystem::path& f) { return lower_case(f.extension().string()) == ".cfg"; };
  if (sim && !files.empty() && std::none_of(files.begin(), files.end(), is_panel))
    return bad("--sim goes with a panel configuration");

  Findings findings;
  for (const auto& f : files) {
    if (!is_panel(f)) {
      check_module(f, findings);
      continue;
    }
    std::vector<std::filesystem::path> dirs = module_dirs;
    if (dirs.empty()) {
      // As the simulator finds them: beside the configuration first.
      dirs.push_back(f.has_parent_path() ? f.parent_path() : std::filesystem::path("."));
      dirs.insert(dirs.end(), modules.begin(), modules.end());
    }
    check_panel(f, dirs, std::nullopt, findings);
  }
  if (sim) check_sim_folder(*sim, findings);
  findings.sort();
  if (json) {
    out << findings.json();
  } else {
    out << findings.text();
    err << "gauge-bench check: " << findings.errors() << (findings.errors() == 1 ? " error, " : " errors, ")
        << findings.warnings() << (findings.warnings() == 1 ? " warning" : " warnings") << "\n";
  }
  return findings.errors() > 0 ? 1 : 0;
}

}  // namespace bench::check
