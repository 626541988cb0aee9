// A bash completion script made from the command and option tables, so that
// it always knows what this gauge-bench takes: every option of every command,
// and after an option what its value is (a folder, a file, a name, a word).
#include <cstdio>
#include <set>
#include <string>

#include "bench/cli/commands.h"
#include "bench/cli/modules.h"
#include "bench/cli/names.h"
#include "bench/sim/aircraft.h"
#if BENCH_VIEW
#include "bench/view/view_options.h"
#endif

namespace bench::cli {

namespace {

std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& w : list) out += (out.empty() ? "" : " ") + w;
  return out;
}

// An option, as the tables give it: its name and its value's form.
struct Form {
  std::string name;
  std::string value;  // "" for a flag
};

std::vector<Form> forms_of(const Command& c) {
  std::vector<Form> out;
#if BENCH_VIEW
  if (std::string_view(c.name) == "view") {
    for (const auto& s : view::view_option_descriptions()) out.push_back({s.name, s.value != nullptr ? s.value : ""});
    return out;
  }
#endif
  for (Opt o : c.options) out.push_back({description(o).name, description(o).value != nullptr ? description(o).value : ""});
  return out;
}

// What completes a value of this form, as a compgen argument; "" for none.
std::string value_words(const std::string& form) {
  if (form == "DIR") return "-d";
  if (form == "FILE") return "-f";
  if (form == "VARIABLE=VALUE") {
    std::vector<std::string> names;
    for (const auto& v : sim::Aircraft::variables()) names.push_back(std::string(v.name) + "=");
    return "-W '" + words(names) + "'";
  }
  if (form == "KEY") return "-W '" + words(sim::Aircraft::failure_names()) + "'";
  if (form == "SELECTION") {
    std::vector<std::string> names = {"0"};
    for (const auto& s : selections()) names.emplace_back(s.name);
    return "-W '" + words(names) + "'";
  }
  if (form.find('|') != std::string::npos) {
    std::string list = form;
    for (char& ch : list) ch = ch == '|' ? ' ' : ch;
    return "-W '" + list + "'";
  }
  return "";
}

// The gauges of the build's modules, for render's first word; none when
// they do not load.
std::vector<std::string> gauge_names() {
  std::vector<std::string> out;
  try {
    host::Bench b;
    Options o;
    load_every_module(b, module_dirs(o));
    for (const auto& m : b.modules())
      for (GAUGEHDR* g : m->gauges()) out.emplace_back(g->name);
  } catch (const std::exception&) {
  }
  return out;
}

std::string bash_script() {
  std::vector<std::string> names;
  for (const auto& c : commands()) names.emplace_back(c.name);

  std::string s =
      "# bash completion for gauge-bench: source <(gauge-bench completion bash)\n"
      "_gauge_bench() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local command=${COMP_WORDS[1]}\n"
      "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
      "    COMPREPLY=($(compgen -W '" + words(names) + " --help --version' -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case $prev in\n";
  // Each option that takes a value once, by the form of its value.
  std::set<std::string> seen;
  for (const auto& c : commands())
    for (const Form& f : forms_of(c)) {
      if (f.value.empty() || !seen.insert(f.name).second) continue;
      const std::string w = value_words(f.value);
      if (w.empty())
        s += "    " + f.name + ") return ;;\n";
      else
        s += "    " + f.name + ")" + (f.value == "VARIABLE=VALUE" ? " compopt -o nospace 2>/dev/null;" : "") +
             " COMPREPLY=($(compgen " + w + " -- \"$cur\")); return ;;\n";
    }
  s +=
      "  esac\n"
      "  local options=\n"
      "  case $command in\n";
  for (const auto& c : commands()) {
    std::vector<std::string> opts;
    for (const Form& f : forms_of(c)) opts.push_back(f.name);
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
      "    render) if [ \"$COMP_CWORD\" -eq 2 ]; then COMPREPLY=($(compgen -W '" + words(gauge_names()) +
      "' -- \"$cur\")); else COMPREPLY=($(compgen -f -- \"$cur\")); fi ;;\n"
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

}  // namespace bench::cli
