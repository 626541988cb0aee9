/*
 * Builds a PanelConfig from the lines of read_ini, collecting findings instead of failing.
 * Reader::read sends each line to enter, key or bare; key drops repeats and hands the rest to
 * value, which fills in the window that enter opened last. What depends on the whole file waits
 * for finish: heights and sizes taken from bitmaps, titles and the menu, and last of all the
 * ignore comments, which remove findings already made. The functions at the end look up windows,
 * match ignores and turn a window's settings into a place on a screen.
 */
#include "bench/sim/panel_config.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "bench/host/bmp_header.h"
#include "bench/host/gauge.h"
#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/ini_reader.h"

namespace bench::sim {

namespace {

// Longer lines are cut off by the simulator's line buffer.
constexpr std::size_t MAX_LINE = 200;

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Keeps empty fields, so "1,,2" gives three, and never returns an empty list: "" gives one empty
// field, which is why size can read parts[0] unchecked.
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

// The limits of a million either way let callers cast the result to int.
std::optional<long> parse_int(const std::string& s) {
  try {
    return host::parse_integer_as<long>(s, "", -1000000, 1000000);
  } catch (const host::NumberError&) {
    return std::nullopt;
  }
}

// "<prefix>NN" with at least one digit after the prefix.
bool numbered(const std::string& key, const std::string& prefix) {
  // Expects the key in lower case already. "window00" passes with the prefix "window"; "window"
  // and "window1a" do not.
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The window names of the format; the simulator numbers them itself.
const std::set<std::string> NAMED_IDENTS = {
    "main_panel",        "throttle_panel",      "radio_stack_panel",  "compass_panel",   "minipanel",
    "mini_panel",        "mini_controls_panel", "annunciator_panel",  "annunciator2_panel",
    "ifr_main_panel",    "collective_panel",    "gps_panel",          "overhead_panel",  "fuel_panel",
    "electrical_panel",  "trim_panel",          "landing_gear_panel", "flaps_panel",     "parking_brake_panel",
    "kneeboard_panel",   "autopilot_panel",     "engine_panel",       "lights_panel"};

// Keys of a window section the format has and the bench does not model.
const std::set<std::string> KEPT_KEYS = {"zorder",       "sizeable",          "child_3d",         "alpha_blend",
                                         "type",         "pixel_size",        "window_size_ratio", "file_640",
                                         "file_800",     "file_1600",         "hidden",           "render_3d_window"};

// Sections of the format that hold no window.
const std::set<std::string> OTHER_SECTIONS = {"window titles", "views", "default view", "color", "colors"};

// The state of one pass over a configuration. read has to come before finish, and a Reader serves
// for one file, since the seen sections and keys are not cleared.
struct Reader {
  std::filesystem::path file;
  std::string name;  // file as given, for findings
  PanelConfig config;
  // The window that keys go to, or null under a section that holds none; it points into
  // config.windows.
  PanelWindow* window = nullptr;
  bool skipping = false;  // in a repeated section: the first wins
  // The line that error and warn put on their findings; read sets it before it handles a line.
  int line = 0;
  std::map<std::string, int> sections;  // lower-case name -> line
  std::map<std::string, int> keys_seen;  // lower-case section '\0' key -> line
  struct Title {
    int number;
    std::string key, text;
    int line;
  };
  // Gathered while reading and settled in titles_, because a title may come before the section it
  // names.
  std::vector<Title> titles;
  std::map<std::string, std::string> file_keys;  // window section -> file_1024 etc. (lower key)

  void error(const std::string& code, const std::string& text) { config.findings.error_at(name, line, code, text); }
  void warn(const std::string& code, const std::string& text) { config.findings.warning_at(name, line, code, text); }

  // Clears the window first, so that keys under a repeated, unknown or windowless section cannot
  // land in the window before it.
  void enter(const IniLine& l) {
    window = nullptr;
    skipping = false;
    const std::string lower = host::lower_case(l.section);
    // emplace leaves an existing entry alone, so the map keeps the line of the first section for
    // the message. Names are compared in lower case: [WINDOW00] repeats [Window00].
    if (const auto [at, fresh] = sections.emplace(lower, l.number); !fresh) {
      warn("section-repeated", host::strprintf("section [%s] again (first at line %d): the simulator reads the first, so "
                                         "everything in this one is left out",
                                         l.section.c_str(), at->second));
      skipping = true;
      return;
    }
    if (lower == "window titles") {
      config.titles_line = l.number;
      return;
    }
    const bool is_window = numbered(lower, "window");
    const bool is_vc = numbered(lower, "vcockpit");
    if (!is_window && !is_vc) {
      if (!OTHER_SECTIONS.contains(lower))
        warn("unknown-section", "section [" + l.section + "] is not part of a panel configuration; ignored");
      return;
    }
    PanelWindow w;
    w.section = l.section;
    w.virtual_cockpit = is_vc;
    w.line = l.number;
    // A virtual-cockpit texture is drawn whenever the cockpit is.
    w.visible = is_vc;
    config.windows.push_back(std::move(w));
    // Taken anew after each push_back, since growing the vector may move its windows and leave an
    // older pointer dangling.
    window = &config.windows.back();
  }

  void key(const IniLine& l) {
    if (skipping) return;
    const std::string section = host::lower_case(l.section), key = host::lower_case(l.key);
    // The section name alone would not do: under a header "[]" it is empty too, but then sections
    // already has an entry.
    if (l.section.empty() && sections.empty()) {
      warn("key-outside-section", "\"" + l.key + "\" lies before any section; ignored");
      return;
    }
    // The '\0' keeps section and key apart, so that "ab" with "c" differs from "a" with "bc". A
    // first key counts even when its value turns out to be bad, and a later one does not replace
    // it.
    if (const auto [at, fresh] = keys_seen.emplace(section + '\0' + key, l.number); !fresh) {
      warn("key-repeated", host::strprintf("\"%s\" again in [%s] (first at line %d): the simulator reads the first, so "
                                     "this one is left out",
                                     l.key.c_str(), l.section.c_str(), at->second));
      return;
    }
    if (section == "window titles") {
      // Twelve characters leave at most six digits after "window", so std::stoi cannot overflow.
      if (numbered(key, "window") && key.size() <= 12)
        titles.push_back({std::stoi(key.substr(6)), l.key, l.value, l.number});
      else
        warn("unknown-key", "unknown key \"" + l.key + "\" in [Window Titles]; ignored");
      return;
    }
    // Keys of the other sections end here without a warning of their own; value and all it calls
    // may rely on a window.
    if (window == nullptr) return;
    // Noted before the value is read: picture asks here whether file= was given, and finish
    // whether size_mm was, good value or not.
    window->key_lines.emplace(key, l.number);
    value(l, key);
  }

  void bad_value(const std::string& what) { warn("bad-value", what + "; left out"); }

  // Tries the known keys one after another, with the key in lower case; l.key keeps its spelling
  // for messages. A value that cannot be used is reported and the window keeps what it had.
  void value(const IniLine& l, const std::string& key) {
    const std::string& raw = l.value;
    if (numbered(key, "gauge")) return gauge(l.key, raw);
    if (key == "ident") return ident(raw);
    if (key == "visible" || key == "nomenu") {
      const auto v = parse_int(raw);
      if (!v) return bad_value(l.key + " is \"" + raw + "\", not a number");
      (key == "visible" ? window->visible : window->nomenu) = *v != 0;
      return;
    }
    if (key == "size_mm") return size(raw);
    if (key == "window_pos" || key == "window_size") {
      const auto parts = split(raw, ',');
      // Anything but exactly two fields leaves both numbers empty, so one test covers a wrong
      // count and a bad number.
      const auto x = parts.size() == 2 ? host::read_decimal(parts[0]) : std::nullopt;
      const auto y = parts.size() == 2 ? host::read_decimal(parts[1]) : std::nullopt;
      if (!x || !y) return bad_value(l.key + " must be two numbers, x,y, not \"" + raw + "\"");
      if (key == "window_pos") {
        window->pos_x = *x, window->pos_y = *y, window->has_pos = true;
      } else {
        // Only the size is held to the screen; window_pos takes any two numbers, so a window may
        // be placed partly or wholly off it.
        if (*x <= 0 || *y <= 0 || *x > 1 || *y > 1)
          return bad_value("window_size must be two fractions of the screen above 0 and at most 1, not \"" + raw + "\"");
        window->size_x = *x, window->size_y = *y, window->has_size = true;
      }
      return;
    }
    if (key == "position") {
      const auto v = parse_int(raw);
      if (!v || *v < 0 || *v > 8) return bad_value("position must be a screen position code from 0 to 8, not \"" + raw + "\"");
      window->position = static_cast<int>(*v);
      return;
    }
    if (key == "background_color") {
      const auto parts = split(raw, ',');
      uint32_t rgb = 0;
      bool ok = parts.size() == 3;
      // Packs red into the highest of three bytes: 255,128,0 becomes 0xFF8000. The first bad part
      // ends the loop, and the window's colour is set only after all three have passed.
      for (std::size_t i = 0; ok && i < 3; ++i) {
        const auto c = parse_int(parts[i]);
        ok = c && *c >= 0 && *c <= 255;
        if (ok) rgb = rgb << 8 | static_cast<uint32_t>(*c);
      }
      if (!ok) return bad_value("background_color must be three numbers from 0 to 255, r,g,b, not \"" + raw + "\"");
      window->background = rgb;
      return;
    }
    if (key == "file" || key == "file_1024") {
      file_keys[host::lower_case(window->section) + '\0' + key] = raw;
      return picture(key, raw);
    }
    // Only virtual cockpits have textures; in a plain window these keys go on to the unknown-key
    // warning. Numbered ones are accepted but not kept.
    if (window->virtual_cockpit && (key == "texture" || numbered(key, "texture"))) {
      if (key == "texture") window->texture = raw;
      return;
    }
    if (KEPT_KEYS.contains(key)) return;
    warn("unknown-key", "unknown key \"" + l.key + "\" in [" + window->section + "]; ignored");
  }

  // file= wins over file_1024=, whichever comes first.
  void picture(const std::string& key, const std::string& raw) {
    // This goes by the file= key having been seen, even if its bitmap could not be used.
    if (key == "file_1024" && window->key_lines.contains("file")) return;
    // Only a file beside the configuration: a name, no folder, no way up.
    if (raw.empty() || raw == "." || raw == ".." || raw.find_first_of("/\\:") != std::string::npos) {
      warn("background-outside", key + " \"" + raw +
                                     "\" is not a bitmap beside the configuration: the bench reads none other, so the "
                                     "window is drawn in its background colour");
      return;
    }
    const std::filesystem::path p = file.parent_path() / raw;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
      warn("background-missing",
           key + " \"" + raw + "\" is not beside the configuration: the window is drawn in its background colour");
      // Drops the bitmap an earlier file_1024= may have set, since file= wins over it even when
      // its own is missing.
      window->background_file.clear();
      return;
    }
    if (!host::read_bmp_header(p)) {
      warn("background-unreadable", key + " \"" + raw +
                                        "\" is no BMP file the bench can read: the window is drawn in its background colour");
      window->background_file.clear();
      return;
    }
    window->background_file = p;
  }

  void size(const std::string& raw) {
    const auto parts = split(raw, ',');
    const auto w = parts.size() <= 2 ? parse_int(parts[0]) : std::nullopt;
    // With one number the height is 0 for now, which passes the checks below; the two cases at the
    // end then tell a width alone from a true zero.
    const auto h = parts.size() == 2 ? parse_int(parts[1]) : std::optional<long>(0);
    if (!w || !h || *w < 0 || *h < 0)
      return error("bad-size", "size_mm must be a width, or a width and a height, whole numbers, not \"" + raw + "\"");
    if (*w > host::MAX_PLACED_SIDE || *h > host::MAX_PLACED_SIDE || static_cast<long long>(*w) * *h > host::MAX_PICTURE_PIXELS)
      return error("bad-size", host::strprintf("size_mm is at most %d pixels on a side and %lld pixels in all",
                                         host::MAX_PLACED_SIDE, host::MAX_PICTURE_PIXELS));
    window->width = static_cast<int>(*w);
    window->height = static_cast<int>(*h);
    // "500" leaves the height to finish, while "0", "500,0" and "0,300" all make a window of 0 by
    // 0.
    if (parts.size() == 1 && *w > 0) {
      warn("size-one-number", host::strprintf("size_mm gives only the width (%ld): the height follows the background "
                                        "bitmap's proportions, or is the width without one",
                                        *w));
      window->height = -1;  // settled once the picture is known
    } else if (*w == 0 || *h == 0) {
      warn("size-zero", "size_mm " + raw + ": the window is never drawn (its gauges still run while it is shown)");
      window->width = window->height = 0;
    }
  }

  // Sets the id for numbers only. A name leaves it empty, so PanelConfig::window never finds such
  // a window.
  void ident(const std::string& raw) {
    if (raw.empty()) return bad_value("ident is empty");
    window->ident = raw;
    window->id.reset();
    if (std::isdigit(static_cast<unsigned char>(raw[0])) != 0) {
      const auto v = parse_int(raw);
      if (!v || *v < 0) return warn("bad-value", "ident \"" + raw + "\" is neither a window number nor a name");
      // Looks at the windows opened so far, so the later of two equal idents gets the warning.
      // Both keep the id, and PanelConfig::window returns the first.
      for (const auto& w : config.windows)
        if (&w != window && w.id == static_cast<uint32_t>(*v))
          warn("ident-repeated", host::strprintf("window id %ld is already the ident of [%s] (line %d): a gauge's toggle "
                                           "opens and closes both",
                                           *v, w.section.c_str(), w.line));
      window->id = static_cast<uint32_t>(*v);
    } else if (!NAMED_IDENTS.contains(host::lower_case(raw))) {
      warn("ident-unknown", "ident " + raw + " is no window name of the format (such as MAIN_PANEL or GPS_PANEL) "
                                             "and no number: no gauge can toggle it");
    }
  }

  // module!gauge, x, y, w, h, parameters: empty fields are omitted values, a
  // field that is no number starts the parameter string.
  void gauge(const std::string& key, const std::string& raw) {
    // Without a comma this is npos, and the substr below takes the whole value as the name.
    const auto comma = raw.find(',');
    const std::string named = trim(raw.substr(0, comma));
    const auto bang = named.find('!');
    // Both sides of the '!' have to be there: "!x" and "x!" are refused.
    if (bang == std::string::npos || bang == 0 || bang + 1 == named.size())
      return error("bad-gauge", "expected " + key + "=module!gauge, x, y, w, h, not \"" + raw + "\": the gauge cannot be placed");
    // The placement is built up here and joins the window at the very end, so a return on an error
    // leaves no half-read gauge behind.
    GaugePlacement g{.module = trim(named.substr(0, bang)), .gauge = trim(named.substr(bang + 1)), .line = line, .key = key};
    for (const std::string e : {".gau", ".so", ".dll"})
      if (g.module.size() > e.size() && host::lower_case(g.module.substr(g.module.size() - e.size())) == e)
        g.module.resize(g.module.size() - e.size());
    // split trims every field, so blanks around commas inside the parameters are lost: "a , b"
    // becomes "a,b".
    std::vector<std::string> fields;
    if (comma != std::string::npos) fields = split(raw.substr(comma + 1), ',');
    if (!fields.empty() && fields.back().empty()) fields.pop_back();  // a trailing comma
    std::optional<long> numbers[4];
    std::size_t i = 0;
    // Stops with i at the first field that is no number, or after four. "10,20,Bright,5" stops at
    // 2, so "Bright,5" are the parameters and no size is given; "10,20,,,Bright" reaches 4 with
    // both sizes omitted and "Bright" left over.
    for (; i < fields.size() && i < 4; ++i) {
      if (fields[i].empty()) continue;
      numbers[i] = parse_int(fields[i]);
      if (!numbers[i]) break;
    }
    for (std::size_t j = i; j < fields.size(); ++j) g.parameters += (j == i ? "" : ",") + fields[j];
    // This wording is for a line that ends before it gives any position, such as "gauge00=a!b".
    if (!numbers[0] && !numbers[1] && i <= 2 && fields.size() <= i)
      warn("gauge-guessed", key + " gives no position: the gauge is placed at 0,0");
    else if (!numbers[0] || !numbers[1])
      warn("gauge-guessed", std::string(key) + " gives no " + (!numbers[0] ? "x" : "y") +
                                ": the gauge is placed at 0 there");
    g.x = static_cast<int>(numbers[0].value_or(0));
    g.y = static_cast<int>(numbers[1].value_or(0));
    // Unlike x and y, an omitted width or height stays empty, which is not the same as 0: a 0
    // makes the gauge one of no size below.
    g.w = numbers[2];
    g.h = numbers[3];
    if ((g.w && *g.w < 0) || (g.h && *g.h < 0))
      return error("bad-gauge", "a gauge's width and height cannot be negative: the gauge cannot be placed");
    if ((g.w && *g.w > host::MAX_PLACED_SIDE) || (g.h && *g.h > host::MAX_PLACED_SIDE))
      return error("bad-gauge", host::strprintf("a gauge's width and height are at most %d pixels", host::MAX_PLACED_SIDE));
    // A helper gauge of no size: placed 0 by 0, clicked nowhere.
    if ((g.w && *g.w == 0) || (g.h && *g.h == 0)) g.w = g.h = 0;
    window->gauges.push_back(std::move(g));
  }

  // Called for lines that are neither header, key nor comment. The text is not empty, since a
  // blank line has its own kind, so its first character can be read.
  void bare(const IniLine& l) {
    if (skipping) return;
    if (l.text[0] == '[')
      warn("bare-text", "\"" + l.text + "\" has no closing ']': no section starts here; ignored");
    else
      warn("bare-text", "\"" + l.text + "\" is neither a section, a key=value nor a comment; ignored");
  }

  void read(const IniText& text) {
    for (const IniLine& l : text.lines) {
      line = l.number;
      // Kept before the length is checked, so that a comment on an overlong line can silence the
      // finding about that very line.
      if (!l.ignores.empty()) config.ignores[l.number] = l.ignores;
      if (l.length > MAX_LINE) {
        error("long-line", host::strprintf("the line is %zu characters long, more than the %zu a line may have: the "
                                     "simulator cuts it off, so it is left out",
                                     l.length, MAX_LINE));
        continue;
      }
      switch (l.kind) {
        case IniLine::Kind::blank:
        case IniLine::Kind::comment:
          break;
        case IniLine::Kind::section:
          enter(l);
          break;
        case IniLine::Kind::key:
          key(l);
          break;
        case IniLine::Kind::text:
          bare(l);
          break;
      }
    }
  }

  // To be called once after the last line. Findings made here name their lines themselves, as
  // there is no current line any more.
  void finish() {
    line = 0;
    if (config.windows.empty())
      config.findings.error_at(name, 0, "no-window", "no window: a panel needs a [WindowNN] or [VcockpitNN] section");
    for (auto& w : config.windows) {
      std::optional<host::BmpHeader> picture;
      if (!w.background_file.empty()) picture = host::read_bmp_header(w.background_file);
      // The -1 is from size, for a width given alone. A width of 500 with a bitmap of 1000×400
      // gives 500 * 400 / 1000 = 200; without a bitmap the window is square. At least 1 keeps a
      // very flat bitmap from giving a height of 0.
      if (w.height == -1) {
        w.height = picture && picture->width > 0
                       ? std::max(1, static_cast<int>(std::lround(static_cast<double>(w.width) * picture->height /
                                                                  picture->width)))
                       : w.width;
        // The width passed this limit in size, but a tall, narrow bitmap can carry the height
        // beyond it.
        if (w.height > host::MAX_PLACED_SIDE) w.height = host::MAX_PLACED_SIDE;
      }
      // Asks whether the key was there, not whether it was good: a bad size_mm has its own error,
      // and the bitmap's size does not take its place.
      if (!w.key_lines.contains("size_mm")) {
        if (picture) {
          w.width = std::min(picture->width, host::MAX_PLACED_SIDE);
          w.height = std::min(picture->height, host::MAX_PLACED_SIDE);
        } else {
          config.findings.error_at(name, w.line, "no-size",
                                   "[" + w.section + "] has no size_mm and no background bitmap to take it from");
        }
      }
    }
    titles_();
    // Has to stay last: it removes only findings that are already in the list.
    config.apply_ignores(config.findings);
  }

  // The menu: Window00, Window01, … up to the first number missing.
  void titles_() {
    // Titles may stand in any order in the file; the search for a gap needs them by number.
    std::sort(titles.begin(), titles.end(), [](const Title& a, const Title& b) { return a.number < b.number; });
    int next = 0;
    bool gap = false;
    std::string lost;
    int gap_line = 0;
    for (const Title& t : titles) {
      PanelWindow* w = nullptr;
      // Matched by name, not number: a title Window1 does not find [Window01]. A name occurs once
      // among the windows, as enter leaves out repeated sections.
      for (auto& pw : config.windows)
        if (host::lower_case(pw.section) == host::lower_case(t.key)) w = &pw;
      if (w == nullptr)
        config.findings.warning_at(name, t.line, "title-no-section",
                                   "[Window Titles] names " + t.key + ", but the file has no [" + t.key + "] section");
      // With Window00, Window01 and Window03, next is 2 when 3 comes up, so Window02 is reported
      // as missing. Only the first gap is noted, because nothing after it gets into the menu
      // anyway.
      if (!gap && t.number != next) {
        gap = true;
        gap_line = t.line;
        lost = host::strprintf("Window%02d", next);
      }
      // Moved on before the test for a section, so a title without one still fills its number and
      // opens no gap.
      next = t.number + 1;
      if (w == nullptr) continue;
      w->title = t.text;
      w->title_line = t.line;
      if (gap) {
        // Windows after the gap still get their title, but in_menu is not set for them.
        lost_titles += (lost_titles.empty() ? "" : ", ") + t.key + " (" + t.text + ")";
        continue;
      }
      w->in_menu = !w->nomenu && !w->virtual_cockpit;
    }
    if (gap && !lost_titles.empty())
      config.findings.warning_at(
          name, gap_line, "title-gap",
          "[Window Titles] has no " + lost + ": the simulator's menu stops there, so " + lost_titles +
              " will not appear in it");
    // Windows without a title, or with an empty one, go by their section name.
    for (auto& w : config.windows)
      if (w.title.empty()) w.title = w.section;
  }
  std::string lost_titles;
};

}  // namespace

// Returns the first match in file order, or null. The pointer goes into windows and lasts only as
// long as that list is unchanged.
const PanelWindow* PanelConfig::window(uint32_t id) const {
  for (const auto& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

// The file has to match as well as the line, so findings about other files are never silenced.
bool PanelConfig::ignored(const host::Finding& f) const {
  if (f.file != file.string() || f.code.empty()) return false;
  for (const int at : {f.line, f.line - 1}) {
    const auto i = ignores.find(at);
    if (i != ignores.end() && std::find(i->second.begin(), i->second.end(), f.code) != i->second.end()) return true;
  }
  return false;
}

void PanelConfig::apply_ignores(host::Findings& out) const {
  out.remove_if([&](const host::Finding& f) { return ignored(f); });
}

// A file that cannot be opened gives a configuration without windows and an error finding, not an
// exception.
PanelConfig read_panel_config(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    PanelConfig config{.file = file};
    config.findings.error_at(file.string(), 0, "unreadable", "cannot be read");
    return config;
  }
  return read_panel_config(in, file);
}

// The path is used for messages, for finding bitmaps beside it and for matching ignores; the
// content comes from the stream alone.
PanelConfig read_panel_config(std::istream& in, const std::filesystem::path& file) {
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Reader r{.file = file, .name = file.string(), .config = {.file = file}};
  // Checked after the whole stream was read, since a failure part of the way would otherwise pass
  // for a shorter file.
  if (in.bad()) {
    r.config.findings.error_at(r.name, 0, "unreadable", "cannot be read");
    return std::move(r.config);
  }
  r.read(read_ini(bytes));
  r.finish();
  // A member is not moved by a plain return, so without std::move the whole configuration would be
  // copied.
  return std::move(r.config);
}

// Fractions of the screen win over pixels: window_size over size_mm, and window_pos over the
// position code.
ScreenPlace screen_place(const PanelWindow& w, int screen_w, int screen_h) {
  ScreenPlace p{.w = w.has_size ? w.size_x * screen_w : w.width, .h = w.has_size ? w.size_y * screen_h : w.height};
  if (w.has_pos) {
    p.x = w.pos_x * screen_w;
    p.y = w.pos_y * screen_h;
  } else {
    // 0 1 2 along the top, 3 4 5 across the middle, 6 7 8 along the bottom.
    const int code = w.position.value_or(4);
    // The column times half the free width: code 5 puts a 640×480 window on a 1920×1080 screen at
    // x = 2 * 1280 / 2 = 1280 and, in row 5 / 3 = 1, at y = 600 / 2 = 300. A window larger than
    // the screen gets a negative offset unless it is in the first column or row.
    p.x = (code % 3) * (screen_w - p.w) / 2.0;
    p.y = (code / 3) * (screen_h - p.h) / 2.0;
  }
  return p;
}

// Rounds each of the four numbers by itself, halves away from zero, and keeps both sides at 1 or
// more, so even a window of 0 by 0 gives a box of one pixel.
ScreenBox screen_box(const PanelWindow& w, int screen_w, int screen_h) {
  const ScreenPlace p = screen_place(w, screen_w, screen_h);
  const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
  return {whole(p.x), whole(p.y), std::max(1, whole(p.w)), std::max(1, whole(p.h))};
}

}  // namespace bench::sim
