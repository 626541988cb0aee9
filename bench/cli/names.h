// The names the command line takes and prints for the host's numbers:
// variables and events (the simulated aircraft's), failure keys and tuning
// selections (the bench's own). Everywhere a number is taken, its name is
// taken too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench::cli {

struct NamedNumber {
  uint32_t number;
  const char* name;
  const char* meaning;
};

// The tuning selections the bench's host makes (the failure keys it fails
// are the aircraft's: Aircraft::failures()).
const std::vector<NamedNumber>& selections();

// An event's name as the command line writes it: "nav MHz down" is
// nav_mhz_down.
std::string identifier(std::string_view text);

// By name or number; an error text (for "--set: ...") when neither.
struct Lookup {
  std::optional<uint32_t> number;
  std::string error;
};
Lookup variable(std::string_view text);
Lookup event(std::string_view text);
Lookup failure_key(std::string_view text);
Lookup selection(std::string_view text);

// "" when the number has no name.
std::string variable_name(uint32_t token);
std::string event_name(uint32_t id);
std::string failure_name(uint32_t key);
std::string selection_name(int32_t id);

// "airspeed (61)", "61" when unnamed.
std::string variable_label(uint32_t token);
std::string event_label(uint32_t id);
std::string failure_label(uint32_t key);
std::string selection_label(int32_t id);

}  // namespace bench::cli
