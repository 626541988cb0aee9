#include "bench/cli/names.h"

#include <cctype>

#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace cli {

namespace {

// Which failure a key stands for is the host's; these are the bench's.
const std::vector<NamedNumber> FAILURE_KEYS = {
    {3, "pitot_static", "the pitot-static system: airspeed, altimeter and vertical speed keep their reading"},
    {6, "airspeed_indicator", "the airspeed indicator keeps its reading"},
    {7, "altimeter", "the altimeter keeps its reading"},
    {9, "com_radio", "the communication radio: its texts and lamp and the navigation frequency go dark"},
    {12, "magnetic_compass", "the compass card keeps its reading"},
    {13, "nav_receiver", "the navigation receiver's needles and card show zero"},
    {14, "nav_indicator", "the navigation indicator's needles and card show zero"},
    {19, "vertical_speed_indicator", "the vertical speed indicator keeps its reading"},
    {20, "avionics", "the avionics: radio texts go dark, navigation needles show zero"},
    {21, "electrical", "the electrical system: as avionics"},
};

// The characters of a frequency the host's tuning selection highlights.
const std::vector<NamedNumber> SELECTIONS = {
    {4, "com_mhz", "the communication radio's whole megahertz"},
    {5, "com_khz", "the communication radio's decimals"},
    {6, "nav_mhz", "the navigation receiver's whole megahertz"},
    {7, "nav_khz", "the navigation receiver's decimals"},
};

// A plain number (decimal or 0x hexadecimal); names are tried first.
std::optional<uint32_t> number_of(std::string_view text) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) != 0)) return std::nullopt;
  try {
    return bench::parse_integer_as<uint32_t>(text, "");
  } catch (const bench::NumberError&) {
    return std::nullopt;
  }
}

Lookup by_table(std::string_view text, const std::vector<NamedNumber>& table, const char* what) {
  for (const auto& n : table)
    if (text == n.name) return {n.number, ""};
  if (auto n = number_of(text)) return {n, ""};
  return {std::nullopt, bench::strprintf("\"%.*s\" is neither a %s name nor a number", static_cast<int>(text.size()),
                                         text.data(), what)};
}

std::string name_in(uint32_t number, const std::vector<NamedNumber>& table) {
  for (const auto& n : table)
    if (n.number == number) return n.name;
  return "";
}

std::string label(const std::string& name, long long number) {
  return name.empty() ? std::to_string(number) : name + " (" + std::to_string(number) + ")";
}

}  // namespace

const std::vector<NamedNumber>& failure_keys() { return FAILURE_KEYS; }
const std::vector<NamedNumber>& selections() { return SELECTIONS; }

std::string identifier(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0)
      out += static_cast<char>(std::tolower(u));
    else if (!out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

Lookup variable(std::string_view text) {
  for (const auto& v : bench::Aircraft::variables())
    if (text == v.name) return {v.token, ""};
  if (auto n = number_of(text)) return {n, ""};
  return {std::nullopt, bench::strprintf("\"%.*s\" is neither a variable name nor a token number",
                                         static_cast<int>(text.size()), text.data())};
}

Lookup event(std::string_view text) {
  std::vector<uint32_t> found;
  for (const auto& e : bench::Aircraft::events())
    if (identifier(e.name) == text || text == e.name) found.push_back(e.id);
  if (found.size() == 1) return {found[0], ""};
  if (found.size() > 1) {
    std::string ids;
    for (uint32_t id : found) ids += (ids.empty() ? "" : " and ") + std::to_string(id);
    return {std::nullopt, bench::strprintf("\"%.*s\" names events %s: give the number", static_cast<int>(text.size()),
                                           text.data(), ids.c_str())};
  }
  if (auto n = number_of(text)) return {n, ""};
  return {std::nullopt, bench::strprintf("\"%.*s\" is neither an event name nor an event number",
                                         static_cast<int>(text.size()), text.data())};
}

Lookup failure_key(std::string_view text) {
  auto l = by_table(text, FAILURE_KEYS, "failure key");
  if (l.number && name_in(*l.number, FAILURE_KEYS).empty())
    return {std::nullopt, bench::strprintf("the host has no failure key %u (gauge-bench aircraft lists them)", *l.number)};
  return l;
}

Lookup selection(std::string_view text) {
  auto l = by_table(text, SELECTIONS, "tuning selection");
  if (l.number && *l.number != 0 && name_in(*l.number, SELECTIONS).empty())
    return {std::nullopt,
            bench::strprintf("the host has no tuning selection %u (0 for none; gauge-bench aircraft lists them)", *l.number)};
  return l;
}

std::string variable_name(uint32_t token) {
  for (const auto& v : bench::Aircraft::variables())
    if (v.token == token) return v.name;
  return "";
}

std::string event_name(uint32_t id) {
  for (const auto& e : bench::Aircraft::events())
    if (e.id == id) return identifier(e.name);
  return "";
}

std::string failure_name(uint32_t key) { return name_in(key, FAILURE_KEYS); }
std::string selection_name(int32_t id) { return id < 0 ? "" : name_in(static_cast<uint32_t>(id), SELECTIONS); }

std::string variable_label(uint32_t token) { return label(variable_name(token), token); }
std::string event_label(uint32_t id) { return label(event_name(id), id); }
std::string failure_label(uint32_t key) { return label(failure_name(key), key); }
std::string selection_label(int32_t id) { return label(selection_name(id), id); }

}  // namespace cli
