// A bash completion script made from the command and option tables, so that
// it always knows what this gauge-bench takes.
#include <cstdio>
#include <string>

#include "bench/cli/commands.h"
#include "bench/cli/names.h"
#include "bench/sim/aircraft.h"

namespace cli {

namespace {

std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& w : list) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string bash_script() {
  std::vector<std::string> names, variables, failures, selection_names;
  for (const auto& c : commands()) names.emplace_back(c.name);
  for (const auto& v : bench::Aircraft::variables()) variables.push_back(std::string(v.name) + "=");
  for (const auto& f : bench::Aircraft::failures()) failures.emplace_back(f.name);
  for (const auto& s : selections()) selection_names.emplace_back(s.name);

  std::string s =
      "# bash completion for gauge-bench: source <(gauge-bench completion bash)\n"
      "_gauge_bench() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local command=${COMP_WORDS[1]}\n"
      "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
      "    COMPREPLY=($(compgen -W '" + words(names) + " --help --version' -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case $prev in\n"
      "    --modules|--bitmaps|--out|--sim) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
      "    --trace) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      "    --lighting) COMPREPLY=($(compgen -W 'day dusk night' -- \"$cur\")); return ;;\n"
      "    --format) COMPREPLY=($(compgen -W 'text json' -- \"$cur\")); return ;;\n"
      "    --set) compopt -o nospace 2>/dev/null; COMPREPLY=($(compgen -W '" + words(variables) +
      "' -- \"$cur\")); return ;;\n"
      "    --fail) COMPREPLY=($(compgen -W '" + words(failures) + "' -- \"$cur\")); return ;;\n"
      "    --select) COMPREPLY=($(compgen -W '0 " + words(selection_names) + "' -- \"$cur\")); return ;;\n"
      "    --size|--updates|--window|--title) return ;;\n"
      "  esac\n"
      "  local options=\n"
      "  case $command in\n";
  for (const auto& c : commands()) {
    std::vector<std::string> opts;
    for (Opt o : c.options) opts.emplace_back(spec(o).name);
    opts.emplace_back("--help");
    s += "    " + std::string(c.name) + ") options='" + words(opts) + "' ;;\n";
  }
  s +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case $command in\n"
      "    help) COMPREPLY=($(compgen -W '" + words(names) + "' -- \"$cur\")) ;;\n"
      "    completion) COMPREPLY=($(compgen -W 'bash' -- \"$cur\")) ;;\n"
      "    aircraft) ;;\n"
      "    *) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
      "  esac\n"
      "}\n"
      "complete -o filenames -F _gauge_bench gauge-bench\n";
  return s;
}

}  // namespace

int completion(const Options& o) {
  if (o.positional[0] != "bash")
    throw UsageError("completion", "no completion for the shell \"" + o.positional[0] + "\" (only bash)");
  std::fputs(bash_script().c_str(), stdout);
  return EXIT_OK;
}

}  // namespace cli
