// The bench's layers as the table "The bench's layers" gives them,
// held against every include of every source under bench/: a file may
// include its own layer, the layers its row names (with what those may use
// in turn), the folders outside bench/ its row names, a file beside it by
// its bare name, and the host interface (frame/interface/, by bare name). The table is read from docs/layers.md itself, so the rule and the
// test cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What every layer may include: the host interface, at the foot of the
// picture of the layers in docs/layers.md, by the bare names of its files.
const fs::path INTERFACE_DIR = "frame/interface";

// Google Benchmark programs belong to the layer whose row holds the benchmarks.
const std::string BENCHMARK_HEADER = "benchmark/benchmark.h";

struct LayerRules {
  std::map<std::string, std::set<std::string>> layers;   // layer: the layers it may include, itself among them
  std::map<std::string, std::set<std::string>> folders;  // layer: the folders outside bench/ it may include
  std::string benchmarks;                                // the layer that holds the benchmarks
};

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return out;
}

// The `name/` spans of a cell, without the slash.
std::vector<std::string> folder_names(const std::string& cell) {
  static const std::regex FOLDER("`([a-z_]+)/`");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), FOLDER); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// The table under the heading "The bench's layers": "| `bench/host/` | holds |
// may use |" rows. A row's "may use" names layers as `sim/` ("`draw/` and
// below" is draw and what it may use), folders outside bench/ as `frame/`,
// or says "every layer".
LayerRules read_layer_table(const fs::path& readme) {
  std::istringstream text(read_file(readme));
  std::string line;
  while (std::getline(text, line) && line.find("The bench's layers") == std::string::npos) {
  }
  if (!text) throw std::runtime_error(readme.string() + ": no heading \"The bench's layers\"");
  static const std::regex ROW(R"(^\|\s*`bench/([a-z_]+)/`\s*\|)");
  std::map<std::string, std::string> may_use;
  LayerRules rules;
  bool in_table = false;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (std::regex_search(line, m, ROW)) {
      const auto c = cells(line);
      if (c.size() < 3) throw std::runtime_error(readme.string() + ": a layer row without three cells: " + line);
      may_use[m[1]] = c[2];
      if (c[1].find("benchmarks") != std::string::npos) rules.benchmarks = m[1];
      in_table = true;
    } else if (in_table && !line.starts_with("|")) {
      break;
    }
  }
  if (may_use.empty()) throw std::runtime_error(readme.string() + ": the layers' heading has no table of layers");
  for (const auto& [layer, cell] : may_use) {
    auto& allowed = rules.layers[layer];
    allowed.insert(layer);
    if (cell.find("every layer") != std::string::npos) {
      for (const auto& [other, unused] : may_use) allowed.insert(other);
      continue;
    }
    for (const auto& name : folder_names(cell)) (may_use.contains(name) ? allowed : rules.folders[layer]).insert(name);
  }
  // What a layer may use, it may use with all that that layer may use.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [layer, allowed] : rules.layers)
      for (const auto& used : std::set<std::string>(allowed))
        for (const auto& further : rules.layers[used]) grew |= allowed.insert(further).second;
  }
  return rules;
}

struct Include {
  fs::path file;        // relative to the root
  std::string target;   // as written
  bool angled = false;  // <...>
};

bool is_source(const fs::path& file) {
  static const std::set<std::string> EXTENSIONS = {".c", ".cc", ".cpp", ".h", ".hpp", ".in"};
  return EXTENSIONS.contains(file.extension().string());
}

// Every #include line of every source under root/bench, in path order.
std::vector<Include> bench_includes(const fs::path& root) {
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / "bench"))
    if (entry.is_regular_file() && is_source(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Include> out;
  for (const auto& file : files) {
    std::istringstream text(read_file(file));
    std::string line;
    std::smatch m;
    while (std::getline(text, line))
      if (std::regex_search(line, m, INCLUDE)) out.push_back({fs::relative(file, root), m[2], m[1] == "<"});
  }
  return out;
}

std::set<std::string> interface_headers(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(root / INTERFACE_DIR))
    if (entry.is_regular_file()) out.insert(entry.path().filename().string());
  if (out.empty()) throw std::runtime_error((root / INTERFACE_DIR).string() + ": no host interface");
  return out;
}

// "file: include: why" for each include the table does not allow.
std::vector<std::string> layer_faults(const fs::path& root) {
  const LayerRules rules = read_layer_table(root / "docs/layers.md");
  const std::set<std::string> interface = interface_headers(root);
  std::vector<std::string> faults;
  std::set<std::string> unknown_layers;
  for (const auto& inc : bench_includes(root)) {
    // bench/<layer>/…/file
    const std::vector<fs::path> parts(inc.file.begin(), inc.file.end());
    const std::string layer = parts.size() > 2 ? parts[1].string() : "";
    const std::string where = inc.file.generic_string() + ": " + inc.target + ": ";
    if (!rules.layers.contains(layer)) {
      if (unknown_layers.insert(layer).second)
        faults.push_back(where + "bench/" + layer + (layer.empty() ? "" : "/") + " is no layer of the table");
      continue;
    }
    if (inc.angled) {
      if (inc.target == BENCHMARK_HEADER && layer != rules.benchmarks)
        faults.push_back(where + "a benchmark outside bench/" + rules.benchmarks + "/, where the benchmarks are");
      continue;
    }
    const fs::path written(inc.target);
    const std::vector<fs::path> target(written.begin(), written.end());
    if (target.size() < 2) {
      if (!interface.contains(inc.target) && !fs::exists(root / inc.file.parent_path() / written))
        faults.push_back(where + "neither beside it nor the host interface");
      continue;
    }
    const std::string top = target[0].string();
    if (top == "bench") {
      const std::string used = target[1].string();
      if (!rules.layers.at(layer).contains(used))
        faults.push_back(where + "bench/" + layer + "/ may not use bench/" + used + "/");
    } else if (fs::is_directory(root / top)) {
      const auto folders = rules.folders.find(layer);
      const bool named = folders != rules.folders.end() && folders->second.contains(top);
      if (!named)
        faults.push_back(where + "bench/" + layer + "/ may not use " + top + "/ beyond the host interface");
    }
    // Anything else is a library's.
  }
  return faults;
}

TEST(Layers, NoIncludeUnderBenchPointsUpTheLayerTable) {
  for (const auto& f : layer_faults(SOURCE_DIR)) ADD_FAILURE() << f;
}

// A small tree of its own (tests/layers/fixture) with one include of each
// kind the table forbids, and allowed ones beside them.
TEST(Layers, TheFixturesPlantedIncludesAreFound) {
  const std::vector<std::string> expected = {
      "bench/check/checks.cpp: frame/platform.h: bench/check/ may not use frame/ beyond the host interface",
      "bench/host/bench.cpp: bench/sim/cockpit.h: bench/host/ may not use bench/sim/",
      "bench/notes/notes.h: bench/host/bench.h: bench/notes/ is no layer of the table",
      "bench/sim/cockpit.h: platform.h: neither beside it nor the host interface",
      "bench/view/window.cpp: bench/check/checks.h: bench/view/ may not use bench/check/",
      "bench/view/window_benchmark.cpp: benchmark/benchmark.h: a benchmark outside bench/tools/, where the "
      "benchmarks are",
  };
  EXPECT_EQ(layer_faults(FIXTURE_DIR), expected);
}

}  // namespace
