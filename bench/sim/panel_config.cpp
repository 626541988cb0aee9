#include "bench/sim/panel_config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "bench/host/numbers.h"
#include "bench/host/text.h"

namespace bench {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    out.push_back(trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

constexpr int MAX_WINDOW_SIDE = 16384;

std::optional<long> parse_int(const std::string& s) {
  try {
    return parse_integer_as<long>(s, "", -1000000, 1000000);
  } catch (const NumberError&) {
    return std::nullopt;
  }
}

std::optional<double> parse_number(const std::string& s) { return read_decimal(s); }

// "<prefix>NN" with at least one digit after the prefix.
bool numbered(const std::string& key, const std::string& prefix) {
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

struct Parser {
  std::filesystem::path file;
  int line = 0;
  PanelConfig config;
  std::map<std::string, std::string> titles;  // lower-case section name -> title
  std::map<std::string, std::pair<int, std::string>> title_entries;  // line, key as written
  std::string current;                        // lower-case section name
  // Lines of the keys seen so far, by lower-case section and key: a second
  // gaugeNN would place a second gauge where the first was meant.
  std::map<std::pair<std::string, std::string>, int> keys;
  PanelWindow* window = nullptr;
  std::optional<ConfigError> error;

  std::string where() const { return strprintf("%s:%d", file.string().c_str(), line); }
  void fail(const std::string& fault) {
    if (!error) error.emplace(where() + ": " + fault);
  }
  void warn(const std::string& what) { config.warnings.push_back(where() + ": " + what); }

  void enter(const std::string& section) {
    current = lower(section);
    window = nullptr;
    const bool is_window = numbered(current, "window");
    const bool is_vc = numbered(current, "vcockpit");
    if (!is_window && !is_vc) {
      if (current != "window titles") warn("section [" + section + "] is not used by the bench; ignored");
      return;
    }
    for (auto& w : config.windows)
      if (lower(w.section) == current) {
        window = &w;
        return;
      }
    PanelWindow w;
    w.section = section;
    w.virtual_cockpit = is_vc;
    w.line = line;
    // A virtual-cockpit texture is drawn whenever the cockpit is.
    w.visible = is_vc;
    config.windows.push_back(std::move(w));
    window = &config.windows.back();
  }

  void value(const std::string& section, const std::string& name, const std::string& raw) {
    if (lower(section) != current) enter(section);
    const std::string key = lower(name);
    if (const auto [seen, first] = keys.try_emplace({current, key}, line); !first)
      return fail(strprintf("\"%s\" is given twice in [%s]; the first is at line %d", name.c_str(), section.c_str(),
                            seen->second));
    if (current == "window titles") {
      if (numbered(key, "window"))
        titles[key] = raw, title_entries[key] = {line, name};
      else
        warn("unknown key \"" + name + "\" in [Window Titles]; ignored");
      return;
    }
    if (window == nullptr) return;
    if (numbered(key, "gauge")) return gauge(name, raw);
    if (key == "ident") return ident(raw);
    if (key == "visible") {
      if (raw != "0" && raw != "1") return fail("visible must be 0 or 1, not \"" + raw + "\"");
      window->visible = raw == "1";
      return;
    }
    if (key == "size_mm") {
      const auto parts = split(raw, ',');
      const auto w = parts.size() == 2 ? parse_int(parts[0]) : std::nullopt;
      const auto h = parts.size() == 2 ? parse_int(parts[1]) : std::nullopt;
      // As large as a picture the bench draws may be.
      if (!w || !h || *w <= 0 || *h <= 0 || *w > MAX_WINDOW_SIDE || *h > MAX_WINDOW_SIDE)
        return fail(strprintf("size_mm must be two positive whole numbers of at most %d, width,height, not \"%s\"",
                              MAX_WINDOW_SIDE, raw.c_str()));
      window->width = static_cast<int>(*w);
      window->height = static_cast<int>(*h);
      return;
    }
    if (key == "window_pos") {
      const auto parts = split(raw, ',');
      const auto x = parts.size() == 2 ? parse_number(parts[0]) : std::nullopt;
      const auto y = parts.size() == 2 ? parse_number(parts[1]) : std::nullopt;
      if (!x || !y) return fail("window_pos must be two numbers, x,y, not \"" + raw + "\"");
      window->pos_x = *x;
      window->pos_y = *y;
      window->has_pos = true;
      return;
    }
    if (key == "background_color") {
      const auto parts = split(raw, ',');
      uint32_t rgb = 0;
      bool ok = parts.size() == 3;
      for (std::size_t i = 0; ok && i < 3; ++i) {
        const auto c = parse_int(parts[i]);
        ok = c && *c >= 0 && *c <= 255;
        if (ok) rgb = rgb << 8 | static_cast<uint32_t>(*c);
      }
      if (!ok) return fail("background_color must be three numbers from 0 to 255, r,g,b, not \"" + raw + "\"");
      window->background = rgb;
      return;
    }
    if (key == "file") {
      // Only a file beside the configuration: a name, no folder, no way up.
      if (raw.empty() || raw == "." || raw == ".." || raw.find_first_of("/\\:") != std::string::npos)
        return fail("file must name a bitmap beside the configuration, not \"" + raw + "\"");
      const std::filesystem::path picture = file.parent_path() / raw;
      if (!std::filesystem::is_regular_file(picture)) return fail("file \"" + raw + "\" is not beside the configuration");
      window->background_file = picture;
      return;
    }
    if (key == "texture" && window->virtual_cockpit) {
      window->texture = raw;
      return;
    }
    warn("unknown key \"" + name + "\" in [" + window->section + "]; ignored");
  }

  void ident(const std::string& raw) {
    if (raw.empty()) return fail("ident is empty");
    window->ident = raw;
    window->id.reset();
    if (std::isdigit(static_cast<unsigned char>(raw[0])) != 0) {
      const auto v = parse_int(raw);
      if (!v || *v < 0) return fail("ident \"" + raw + "\" is neither a window number nor a name");
      for (const auto& w : config.windows)
        if (&w != window && w.id == static_cast<uint32_t>(*v))
          return fail(strprintf("window id %ld is already the ident of [%s]", *v, w.section.c_str()));
      window->id = static_cast<uint32_t>(*v);
    }
  }

  void gauge(const std::string& name, const std::string& raw) {
    const auto parts = split(raw, ',');
    const auto bang = parts[0].find('!');
    const auto syntax = [&] {
      fail("expected " + name + "=module!gauge, x, y[, w[, h]], not \"" + raw + "\"");
    };
    if (parts.size() < 3 || parts.size() > 5 || bang == std::string::npos || bang == 0 || bang + 1 == parts[0].size())
      return syntax();
    GaugePlacement g;
    g.module = trim(parts[0].substr(0, bang));
    g.gauge = trim(parts[0].substr(bang + 1));
    for (const char* ext : {".gau", ".so", ".dll"}) {
      const std::string e = ext;
      if (lower(g.module).size() > e.size() && lower(g.module).compare(g.module.size() - e.size(), e.size(), e) == 0)
        g.module.resize(g.module.size() - e.size());
    }
    std::vector<long> numbers;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const auto v = parse_int(parts[i]);
      if (!v) return syntax();
      numbers.push_back(*v);
    }
    g.x = static_cast<int>(numbers[0]);
    g.y = static_cast<int>(numbers[1]);
    if (numbers.size() > 2) g.w = static_cast<int>(numbers[2]);
    if (numbers.size() > 3) g.h = static_cast<int>(numbers[3]);
    if ((g.w && *g.w <= 0) || (g.h && *g.h <= 0)) return fail("a gauge's width and height must be positive");
    g.line = line;
    g.key = name;
    window->gauges.push_back(std::move(g));
  }
};

// The INI form as the simulator reads it, one line at a time: "[section]",
// "key=value" (or "key: value"), comments from ';' or '#' at the start and
// from " ;" inside a line. A line that is none of these is malformed,
// indented lines included: nothing continues a key on the next line. The
// first fault's line number, or 0.
int parse_lines(std::istream& in, Parser& p) {
  constexpr std::size_t MAX_LINE = 200;
  std::string section, text;
  while (std::getline(in, text)) {
    ++p.line;
    if (p.line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > MAX_LINE) {
      p.fail("the line is longer than the 200 characters a line may have");
      return 0;
    }
    const bool indented = !text.empty() && (text[0] == ' ' || text[0] == '\t');
    std::string line = trim(text);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (indented) {
      p.fail("an indented line: a line may not start with a space or a tab (nothing continues the line above)");
      return 0;
    }
    for (std::size_t at = 1; at < line.size(); ++at)
      if (line[at] == ';' && (line[at - 1] == ' ' || line[at - 1] == '\t')) {
        line = trim(line.substr(0, at));
        break;
      }
    if (line[0] == '[') {
      const auto close = line.find(']');
      if (close == std::string::npos) return p.line;
      section = trim(line.substr(1, close - 1));
      continue;
    }
    const auto sep = line.find_first_of("=:");
    if (sep == std::string::npos || sep == 0) return p.line;
    p.value(section, trim(line.substr(0, sep)), trim(line.substr(sep + 1)));
    if (p.error) return 0;
  }
  return 0;
}

}  // namespace

const PanelWindow* PanelConfig::window(uint32_t id) const {
  for (const auto& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

PanelConfig read_panel_config(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ConfigError(file.string() + ": cannot be read");
  Parser p{.file = file, .config = {.file = file}};
  const int result = parse_lines(in, p);
  if (p.error) throw *p.error;
  if (result > 0)
    throw ConfigError(strprintf("%s:%d: malformed line: expected [section], key=value or a comment",
                                file.string().c_str(), result));
  if (p.config.windows.empty())
    throw ConfigError(file.string() + ": no window: a panel needs a [WindowNN] or [VcockpitNN] section");
  for (const auto& [key, entry] : p.title_entries)
    if (std::none_of(p.config.windows.begin(), p.config.windows.end(),
                     [&](const PanelWindow& w) { return lower(w.section) == key; }))
      p.config.warnings.push_back(strprintf("%s:%d: [Window Titles] names %s, but the file has no [%s] section",
                                            file.string().c_str(), entry.first, entry.second.c_str(),
                                            entry.second.c_str()));
  for (auto& w : p.config.windows) {
    if (w.width <= 0 || w.height <= 0)
      throw ConfigError(strprintf("%s:%d: [%s] has no size_mm", file.string().c_str(), w.line, w.section.c_str()));
    if (auto t = p.titles.find(lower(w.section)); t != p.titles.end()) w.title = t->second;
    if (w.title.empty()) w.title = w.section;
  }
  return std::move(p.config);
}

}  // namespace bench
