/*
 * Turns what the user types for a variable, event, failure key or tuning selection into a number,
 * and numbers back into names for messages. The lookups answer with a Lookup that holds either the
 * number or an error text, so the caller decides how to report it. Variables, events and failure
 * keys are resolved by the aircraft, tuning selections by the table here. The label functions
 * build on the name functions, which give an empty string for a number without a name.
 */
#include "bench/cli/names.h"

#include <cctype>

#include "bench/host/numbers.h"
#include "bench/host/suggest.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::cli {

namespace {

// The characters of a frequency the host's tuning selection highlights.
const std::vector<NamedNumber> SELECTIONS = {
    {4, "com_mhz", "the communication radio's whole megahertz"},
    {5, "com_khz", "the communication radio's decimals"},
    {6, "nav_mhz", "the navigation receiver's whole megahertz"},
    {7, "nav_khz", "the navigation receiver's decimals"},
};

// A plain number (decimal or 0x hexadecimal); names are tried first.
std::optional<uint32_t> number_of(std::string_view text) {
  // The first character must be a digit, so "-4", "+4" and " 4" count as unknown names rather than
  // numbers.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) != 0)) return std::nullopt;
  try {
    return host::parse_integer_as<uint32_t>(text, "");
  } catch (const host::NumberError&) {
    // The parser's own message is dropped: by_table reports a bad number in the same words as an
    // unknown name.
    return std::nullopt;
  }
}

// Names match exactly, case included. A number is passed on even when the table lacks it ("9"
// gives 9), so the caller must check the range.
Lookup by_table(std::string_view text, const std::vector<NamedNumber>& table, const char* what) {
  for (const auto& n : table)
    if (text == n.name) return {n.number, ""};
  if (auto n = number_of(text)) return {n, ""};
  return {std::nullopt, host::strprintf("\"%.*s\" is neither a %s name nor a number", static_cast<int>(text.size()),
                                         text.data(), what)};
}

std::string name_in(uint32_t number, const std::vector<NamedNumber>& table) {
  for (const auto& n : table)
    if (n.number == number) return n.name;
  return "";
}

// long long holds every uint32_t as well as a negative selection id, so either prints unchanged.
std::string label(const std::string& name, long long number) {
  return name.empty() ? std::to_string(number) : name + " (" + std::to_string(number) + ")";
}

}  // namespace

const std::vector<NamedNumber>& selections() { return SELECTIONS; }

// Each run of other characters becomes one underscore, with none kept at either end: "(NAV) MHz -
// down" gives nav_mhz_down. Text without a letter or digit gives an empty string.
std::string identifier(std::string_view text) {
  std::string out;
  for (char c : text) {
    // isalnum and tolower are undefined for negative values, which a plain char can hold.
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
  if (auto token = sim::Aircraft::token(std::string(text))) return {token, ""};
  return {std::nullopt, host::strprintf("\"%.*s\" is neither a variable name nor a token number",
                                         static_cast<int>(text.size()), text.data()) +
                            host::did_you_mean(text, sim::Aircraft::variable_names())};
}

Lookup event(std::string_view text) {
  if (auto id = sim::Aircraft::event(std::string(text))) return {id, ""};
  return {std::nullopt, host::strprintf("\"%.*s\" is neither an event name nor an event number",
                                         static_cast<int>(text.size()), text.data()) +
                            host::did_you_mean(text, sim::Aircraft::event_names())};
}

Lookup failure_key(std::string_view text) {
  const auto key = sim::Aircraft::failure(std::string(text));
  if (!key)
    return {std::nullopt, host::strprintf("\"%.*s\" is neither a failure key name nor a number",
                                           static_cast<int>(text.size()), text.data()) +
                              host::did_you_mean(text, sim::Aircraft::failure_names())};
  // The aircraft may resolve a number that its failure list does not hold, so a key without a name
  // is refused here.
  if (failure_name(*key).empty())
    return {std::nullopt, host::strprintf("the host has no failure key %u (gauge-bench aircraft lists them)", *key)};
  return {key, ""};
}

Lookup selection(std::string_view text) {
  auto l = by_table(text, SELECTIONS, "tuning selection");
  // 0 has no table entry but is let through as "none": "nav_khz" gives 7, "0" gives 0, "3" is an
  // error.
  if (l.number && *l.number != 0 && name_in(*l.number, SELECTIONS).empty())
    return {std::nullopt,
            host::strprintf("the host has no tuning selection %u (0 for none; gauge-bench aircraft lists them)", *l.number)};
  return l;
}

std::string variable_name(uint32_t token) {
  for (const auto& v : sim::Aircraft::variables())
    if (v.token == token) return v.name;
  return "";
}

// The aircraft's spelling goes through identifier, so what is printed has the form used on the
// command line.
std::string event_name(uint32_t id) {
  for (const auto& e : sim::Aircraft::events())
    if (e.id == id) return identifier(e.name);
  return "";
}

std::string failure_name(uint32_t key) {
  for (const auto& f : sim::Aircraft::failures())
    if (f.key == key) return f.name;
  return "";
}
// A negative id is caught before the cast, which would turn -1 into 4294967295.
std::string selection_name(int32_t id) { return id < 0 ? "" : name_in(static_cast<uint32_t>(id), SELECTIONS); }

std::string variable_label(uint32_t token) { return label(variable_name(token), token); }
std::string event_label(uint32_t id) { return label(event_name(id), id); }
std::string failure_label(uint32_t key) { return label(failure_name(key), key); }
std::string selection_label(int32_t id) { return label(selection_name(id), id); }

}  // namespace bench::cli
