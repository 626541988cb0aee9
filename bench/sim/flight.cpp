#include "bench/sim/flight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "bench/host/text.h"

namespace bench {

namespace {

std::vector<std::string> tokenize(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw FlightError(where + ": a quoted text has no closing quote");
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      auto end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

std::optional<double> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool safe_relative(const std::filesystem::path& p) {
  if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

Flight::Flight(Cockpit& cockpit, Aircraft& aircraft, Camera& camera, std::filesystem::path sim_dir,
               std::filesystem::path out_dir, std::ostream* log)
    : cockpit_(cockpit),
      aircraft_(aircraft),
      camera_(camera),
      sim_dir_(std::move(sim_dir)),
      out_dir_(std::move(out_dir)),
      log_(log) {
  // The flight keeps tallies instead: a long flight would fill the log.
  Bench::current()->log_element_lists = false;
}

void Flight::drain() {
  Bench& b = *Bench::current();
  for (const LogEntry& e : b.log()) {
    switch (e.kind) {
      case LogEntry::Kind::key_event:
        ++result_.key_events;
        events_since_snapshot_.insert(e.id);
        break;
      case LogEntry::Kind::window_toggle:
        ++result_.window_toggles;
        break;
      case LogEntry::Kind::sound:
        if (result_.sounds[e.text]++ == 0 && log_ != nullptr) {
          // Windows resolves the path from the simulator's folder.
          std::string relative = e.text;
          std::replace(relative.begin(), relative.end(), '\\', '/');
          std::error_code ec;
          const bool found = safe_relative(relative) && std::filesystem::is_regular_file(sim_dir_ / relative, ec);
          *log_ << format_time(static_cast<double>(result_.updates) * Aircraft::UPDATE_SECONDS) << "  sound "
                << e.text << (found ? "" : " (no such file: Windows would play its default sound)") << "\n";
        }
        break;
      default:
        break;
    }
  }
  b.clear_log();
}

FlightResult Flight::run(const std::filesystem::path& script) {
  std::ifstream in(script);
  if (!in) throw FlightError(script.string() + ": cannot be read");
  std::string line;
  int number_of_line = 0;
  while (std::getline(in, line)) {
    ++number_of_line;
    command(line, strprintf("%s:%d", script.string().c_str(), number_of_line));
  }
  drain();
  return result_;
}

void Flight::advance(long updates) {
  for (long i = 0; i < updates; ++i) {
    aircraft_.step();
    cockpit_.update();
    ++result_.updates;
    drain();
  }
}

void Flight::command(const std::string& line, const std::string& where) {
  const auto t = tokenize(line, where);
  if (t.empty()) return;
  const std::string& verb = t[0];
  const auto fail = [&](const std::string& fault) { return FlightError(where + ": " + fault); };
  const auto need = [&](std::size_t n, const char* form) {
    if (t.size() < n) throw fail(std::string("expected ") + form);
  };
  const auto value_of = [&](const std::string& s) {
    auto v = number(s);
    if (!v) throw fail("\"" + s + "\" is not a number");
    return *v;
  };
  const auto variable = [&](const std::string& s) {
    auto token = Aircraft::token(s);
    if (!token) throw fail("\"" + s + "\" is neither a variable name nor a token number");
    return *token;
  };
  const auto duration = [&](const std::string& s) -> long {
    if (s.empty()) throw fail("a time is empty");
    double scale = 0;
    std::string digits = s;
    switch (s.back()) {
      case 's': scale = 1; break;
      case 'm': scale = 60; break;
      case 'h': scale = 3600; break;
      default: break;
    }
    if (scale != 0) digits.pop_back();
    auto v = number(digits);
    if (!v || *v < 0 || *v > 1e7) throw fail("\"" + s + "\" is not a time (12, 2.5s, 3m, 1.5h)");
    return scale == 0 ? std::lround(*v) : std::lround(*v * scale / Aircraft::UPDATE_SECONDS);
  };
  // GAUGE … [in WINDOW]: the gauge in a shown window.
  const auto gauge_of = [&](const std::string& name, std::vector<std::string>& rest) -> CockpitGauge& {
    CockpitWindow* in = nullptr;
    std::string window;
    if (rest.size() >= 2 && rest[rest.size() - 2] == "in") {
      window = rest.back();
      in = cockpit_.window(window);
      if (in == nullptr) throw fail("the panel has no window \"" + window + "\"");
      rest.resize(rest.size() - 2);
    }
    CockpitGauge* g = nullptr;
    if (in != nullptr) {
      if (!cockpit_.shown(*in)) throw fail("window " + window + " is not shown");
      g = cockpit_.find(name, in);
    } else {
      for (auto& w : cockpit_.windows())
        if (cockpit_.shown(w) && (g = cockpit_.find(name, &w)) != nullptr) break;
    }
    if (g == nullptr) throw fail("no shown window holds a gauge \"" + name + "\"");
    return *g;
  };
  // An area number or x,y in gauge pixels -> the area and a point in placed units.
  const auto target = [&](CockpitGauge& g, const std::string& s) -> std::pair<std::optional<std::size_t>, PIXPOINT> {
    Gauge& gauge = *g.gauge;
    const Size placed = gauge.placed_size();
    const Size pixel = gauge.pixel_size().value_or(placed);
    if (const auto comma = s.find(','); comma != std::string::npos) {
      const double x = value_of(s.substr(0, comma)), y = value_of(s.substr(comma + 1));
      const PIXPOINT p{static_cast<int32_t>(std::lround(x * placed.w / std::max(pixel.w, 1))),
                       static_cast<int32_t>(std::lround(y * placed.h / std::max(pixel.h, 1)))};
      return {gauge.area_at(p.x, p.y), p};
    }
    const double n = value_of(s);
    if (n < 1 || n > static_cast<double>(gauge.areas().size()) || n != std::floor(n))
      throw fail(strprintf("gauge %s has child areas 1 to %zu, not %s", gauge.name().c_str(), gauge.areas().size(),
                           s.c_str()));
    const auto index = static_cast<std::size_t>(n) - 1;
    const Box& b = gauge.areas()[index].box;
    return {index, PIXPOINT{b.x + b.w / 2, b.y + b.h / 2}};
  };

  // A condition of expect and run until: "" when it holds, else why not.
  const auto condition = [&](const std::vector<std::string>& c) -> std::string {
    if (c.size() < 2) throw fail("expected a condition");
    drain();
    Bench& b = *Bench::current();
    if (c[0] == "window") {
      if (c.size() != 3) throw fail("expected window ID shown|hidden");
      CockpitWindow* w = cockpit_.window(c[1]);
      if (w == nullptr) throw fail("the panel has no window \"" + c[1] + "\"");
      const bool want = c[2] == "shown";
      if (!want && c[2] != "hidden") throw fail("expected shown or hidden");
      return cockpit_.shown(*w) == want ? "" : "window " + c[1] + " is not " + c[2];
    }
    if (c[0] == "sound") {
      for (const auto& [path, times] : result_.sounds)
        if (path.find(c[1]) != std::string::npos) return "";
      return "no sound with \"" + c[1] + "\" in its path was played";
    }
    if (c[0] == "event") {
      const auto id = static_cast<uint32_t>(value_of(c[1]));
      return events_since_snapshot_.contains(id) ? "" : "event " + c[1] + " was not sent since the last snapshot";
    }
    if (c.size() != 3) throw fail("expected VARIABLE|GAUGE.N OP VALUE");
    double actual = 0;
    if (const auto dot = c[0].find('.'); dot != std::string::npos) {
      std::vector<std::string> none;
      CockpitGauge& g = gauge_of(c[0].substr(0, dot), none);
      const double n = value_of(c[0].substr(dot + 1));
      if (n < 1 || n > static_cast<double>(g.gauge->elements().size()) || n != std::floor(n))
        throw fail("no element " + c[0]);
      actual = g.gauge->elements()[static_cast<std::size_t>(n) - 1].value;
    } else {
      actual = b.get(variable(c[0]));
    }
    const std::string& op = c[1];
    const double want = value_of(c[2]);
    bool ok = false;
    if (op == "<") ok = actual < want;
    else if (op == "<=") ok = actual <= want;
    else if (op == "==") ok = actual == want;
    else if (op == ">=") ok = actual >= want;
    else if (op == ">") ok = actual > want;
    else if (op == "!=") ok = actual != want;
    else throw fail("expected one of < <= == >= > !=");
    return ok ? "" : strprintf("%s is %g, expected %s %s", c[0].c_str(), actual, op.c_str(), c[2].c_str());
  };

  if (verb == "lighting") {
    need(2, "lighting day|dusk|night");
    try {
      camera_.set_lighting(t[1]);
    } catch (const std::invalid_argument& e) {
      throw fail(e.what());
    }
  } else if (verb == "select") {
    need(2, "select N");
    camera_.set_tuning_selection(static_cast<int>(value_of(t[1])));
  } else if (verb == "set") {
    need(3, "set VARIABLE VALUE");
    const uint32_t token = variable(t[1]);
    aircraft_.pin(token);
    Bench::current()->set(token, value_of(t[2]));
  } else if (verb == "release") {
    need(2, "release VARIABLE");
    aircraft_.release(variable(t[1]));
  } else if (verb == "control") {
    need(3, "control NAME VALUE");
    if (!aircraft_.set_control(t[1], value_of(t[2]))) throw fail("the aircraft has no control \"" + t[1] + "\"");
  } else if (verb == "click" || verb == "hold") {
    need(verb == "click" ? 3 : 4, verb == "click" ? "click GAUGE TARGET [in WINDOW]" : "hold GAUGE TARGET TIME [in WINDOW]");
    std::vector<std::string> rest(t.begin() + 2, t.end());
    CockpitGauge& g = gauge_of(t[1], rest);
    if (rest.size() != (verb == "click" ? 1u : 2u)) throw fail("unexpected words after the " + verb);
    const auto [area, point] = target(g, rest[0]);
    if (!area) {
      if (log_ != nullptr) *log_ << where << ": the click on " << t[1] << " hits no area\n";
      return;
    }
    g.gauge->press(*area, point.x, point.y);
    if (verb == "hold") {
      const long updates = duration(rest[1]);
      const bool repeats = (g.gauge->areas()[*area].flags & MOUSE_REPEAT) != 0;
      for (long i = 0; i < updates; ++i) {
        advance(1);
        if (repeats && i + 1 < updates) g.gauge->press(*area, point.x, point.y);
      }
    }
  } else if (verb == "drag") {
    need(4, "drag GAUGE x,y x,y … [in WINDOW]");
    std::vector<std::string> rest(t.begin() + 2, t.end());
    CockpitGauge& g = gauge_of(t[1], rest);
    std::vector<PIXPOINT> points;
    for (const auto& p : rest) {
      if (p.find(',') == std::string::npos) throw fail("drag points are x,y in the gauge's pixels");
      points.push_back(target(g, p).second);
    }
    const auto area = g.gauge->area_at(points[0].x, points[0].y);
    if (!area) throw fail("the drag on " + t[1] + " starts outside every area");
    g.gauge->press(*area, points[0].x, points[0].y);
    const bool follows = (g.gauge->areas()[*area].flags & MOUSE_DRAG) != 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      advance(1);
      if (follows) g.gauge->press(*area, points[i].x, points[i].y);
    }
  } else if (verb == "run") {
    need(2, "run TIME | run until CONDITION [max TIME]");
    if (t[1] != "until") {
      advance(duration(t[1]));
    } else {
      std::vector<std::string> c(t.begin() + 2, t.end());
      long limit = duration("6h");
      if (c.size() >= 2 && c[c.size() - 2] == "max") {
        limit = duration(c.back());
        c.resize(c.size() - 2);
      }
      long n = 0;
      std::string why;
      while (!(why = condition(c)).empty() && n < limit) {
        advance(1);
        ++n;
      }
      if (!why.empty()) {
        result_.failures.push_back(where + ": still not so after the longest wait: " + why);
        if (log_ != nullptr) *log_ << where << ": run until gave up: " << why << "\n";
      }
    }
  } else if (verb == "window") {
    need(3, "window ID show|hide|toggle");
    CockpitWindow* w = cockpit_.window(t[1]);
    if (w == nullptr || !w->config->id) throw fail("the panel has no numbered window \"" + t[1] + "\"");
    const uint32_t id = *w->config->id;
    Bench& b = *Bench::current();
    if (t[2] == "show")
      b.show_window(id, true);
    else if (t[2] == "hide")
      b.show_window(id, false);
    else if (t[2] == "toggle")
      b.show_window(id, !b.shown(id));
    else
      throw fail("expected show, hide or toggle");
  } else if (verb == "file") {
    need(3, "file PATH TEXT");
    const std::filesystem::path relative = t[1];
    if (!safe_relative(relative)) throw fail("file paths are relative to the simulator folder, without ..");
    const auto path = sim_dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << t[2];
    if (!out) throw fail("cannot write " + path.string());
  } else if (verb == "snapshot") {
    need(2, "snapshot NAME [\"caption\"] [window ID|vc SECTION]");
    std::vector<std::string> rest(t.begin() + 2, t.end());
    std::string caption;
    if (!rest.empty() && rest[0] != "window" && rest[0] != "vc") {
      caption = rest[0];
      rest.erase(rest.begin());
    }
    snapshot(t[1], caption, rest, where);
  } else if (verb == "expect") {
    need(3, "expect …");
    const std::string failure = condition(std::vector<std::string>(t.begin() + 1, t.end()));
    if (!failure.empty()) {
      result_.failures.push_back(where + ": " + failure);
      if (log_ != nullptr) *log_ << where << ": expectation failed: " << failure << "\n";
    }
  } else if (verb == "print") {
    need(2, "print \"text\"");
    if (log_ != nullptr) *log_ << format_time(static_cast<double>(result_.updates) * Aircraft::UPDATE_SECONDS) << "  " << t[1] << "\n";
  } else {
    throw fail("unknown command \"" + verb + "\"");
  }
}

void Flight::snapshot(const std::string& name, const std::string& caption, const std::vector<std::string>& target,
                      const std::string& where) {
  const auto fail = [&](const std::string& fault) { return FlightError(where + ": " + fault); };
  const CockpitWindow* window = nullptr;
  if (target.size() == 2 && (target[0] == "window" || target[0] == "vc")) {
    window = cockpit_.window(target[1]);
    if (window == nullptr) throw fail("the panel has no window \"" + target[1] + "\"");
  } else if (!target.empty()) {
    throw fail("expected snapshot NAME [\"caption\"] [window ID|vc SECTION]");
  }
  std::filesystem::create_directories(out_dir_);
  Snapshot s{.name = name,
             .caption = caption,
             .file = out_dir_ / strprintf("%02zu-%s.png", result_.snapshots.size() + 1, name.c_str()),
             .seconds = static_cast<double>(result_.updates) * Aircraft::UPDATE_SECONDS};
  camera_.snapshot(window, s.file);
  if (log_ != nullptr) *log_ << format_time(s.seconds) << "  " << s.file.filename().string() << "  " << caption << "\n";
  result_.snapshots.push_back(std::move(s));
  drain();
  events_since_snapshot_.clear();
}

std::filesystem::path Flight::write_contact_sheet(const std::string& title) {
  result_.contact_sheet = camera_.contact_sheet(result_.snapshots, title, out_dir_ / "contact-sheet.png");
  return result_.contact_sheet;
}

}  // namespace bench
