/*
 * Looks up a tooltip's text by binary search in a fixed table and formats it for display.
 * tooltip_line() builds on tooltip_text() and falls back to the bare number when that returns
 * null.
 */
#include "bench/view/tooltips.h"

#include <algorithm>
#include <iterator>

#include "host_ids.h"

namespace bench::view {

namespace {

// The text is a string literal, so a pointer handed out by tooltip_text() stays valid for the
// whole run.
struct Tooltip {
  uint32_t id;
  const char* text;
};

// By id, for the lookup.
constexpr Tooltip TOOLTIPS[] = {
    {TOOLTIP_PRIMER, "Primer"},
    {TOOLTIP_COM_RADIO, "Communication radio"},
    {TOOLTIP_NAV_FREQUENCY_KNOB, "Navigation frequency knob"},
    {TOOLTIP_AIRSPEED, "Airspeed"},
    {TOOLTIP_ALTIMETER, "Altimeter"},
    {TOOLTIP_ELECTRICAL_METER, "Electrical meter"},
    {TOOLTIP_CABIN_HEAT, "Cabin heat"},
    {TOOLTIP_FUEL_QUANTITY, "Fuel quantity"},
    {TOOLTIP_TACHOMETER, "Tachometer and engine hours"},
    {TOOLTIP_ALTIMETER_SETTING_KNOB, "Altimeter setting knob"},
    {TOOLTIP_IGNITION, "Ignition: magnetos and starter"},
    {TOOLTIP_OIL, "Oil pressure and temperature"},
    {TOOLTIP_MIXTURE, "Mixture"},
    {TOOLTIP_NAV_RECEIVER, "Navigation receiver"},
    {TOOLTIP_COURSE_SELECTOR, "Course selector"},
    {TOOLTIP_VERTICAL_SPEED, "Vertical speed"},
    {TOOLTIP_MAGNETIC_COMPASS, "Magnetic compass"},
};

}  // namespace

const char* tooltip_text(uint32_t id) {
  // The table must stay in ascending id order, or the search misses entries. It lands on the first
  // id not below the one asked for: with ids 10, 20 and 30, asking for 25 lands on 30, hence the
  // equality test.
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
