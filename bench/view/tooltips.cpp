#include "bench/view/tooltips.h"

#include <algorithm>
#include <iterator>

namespace bench::view {

namespace {

struct Tooltip {
  uint32_t id;
  const char* text;
};

// By id, for the lookup.
constexpr Tooltip TOOLTIPS[] = {
    {41021, "Primer"},
    {42753, "Communication radio"},
    {42772, "Navigation frequency knob"},
    {43778, "Airspeed"},
    {43783, "Altimeter"},
    {43787, "Electrical meter"},
    {43802, "Cabin heat"},
    {43814, "Fuel quantity"},
    {43823, "Tachometer and engine hours"},
    {43834, "Altimeter setting knob"},
    {43845, "Ignition: magnetos and starter"},
    {43854, "Oil pressure and temperature"},
    {43883, "Mixture"},
    {43890, "Navigation receiver"},
    {43891, "Course selector"},
    {43894, "Vertical speed"},
    {43895, "Magnetic compass"},
};

}  // namespace

const char* tooltip_text(uint32_t id) {
  const auto* it = std::lower_bound(std::begin(TOOLTIPS), std::end(TOOLTIPS), id,
                                    [](const Tooltip& t, uint32_t v) { return t.id < v; });
  return it != std::end(TOOLTIPS) && it->id == id ? it->text : nullptr;
}

std::string tooltip_line(uint32_t id) {
  if (id == 0) return "";
  const std::string number = "tooltip " + std::to_string(id);
  const char* text = tooltip_text(id);
  return text != nullptr ? std::string(text) + " (" + number + ")" : number;
}

}  // namespace bench::view
