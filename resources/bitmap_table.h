// Every bitmap the two modules carry: id (by its name in bitmap_ids.h), size
// and depth. The artwork generator draws from it, the build makes each
// module's resources from it and the resource tests check the modules
// against it. The build reads each row's name (and "+ n" of an icon's
// further picture) from its line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "resources/bitmap_ids.h"

namespace bitmaps {

enum class Module { zeffosmall, zeffovc };

struct BitmapInfo {
  Module module;
  int32_t id;
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;
};

inline constexpr std::array<BitmapInfo, 103> table{{
    {Module::zeffosmall, OIL_DIPSTICK, 124, 122, 24},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 1, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 2, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 3, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 4, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 5, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 6, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 7, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 8, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 9, 124, 122, 16},  // oil_level
    {Module::zeffosmall, OIL_DIPSTICK + 10, 124, 122, 16},  // oil_level
    {Module::zeffosmall, ALT_DIAL, 512, 512, 16},  // alt
    {Module::zeffosmall, ALT_HUNDREDS_NEEDLE, 279, 38, 16},  // alt
    {Module::zeffosmall, ALT_THOUSANDS_NEEDLE, 190, 39, 16},  // alt
    {Module::zeffosmall, ALT_TEN_THOUSANDS_NEEDLE, 214, 40, 16},  // alt
    {Module::zeffosmall, ALT_PRESSURE_STRIP, 61, 1003, 16},  // alt
    {Module::zeffosmall, ALT_PRESSURE_MASK, 57, 79, 24},  // alt
    {Module::zeffosmall, HSI_FACE, 512, 512, 24},  // hsi
    {Module::zeffosmall, HSI_COURSE_NEEDLE, 242, 7, 24},  // hsi
    {Module::zeffosmall, HSI_TO_FROM_FLAG, 85, 36, 16},  // hsi
    {Module::zeffosmall, HSI_TO_FROM_FLAG + 1, 85, 36, 16},  // hsi
    {Module::zeffosmall, HSI_TO_FROM_FLAG + 2, 85, 36, 16},  // hsi
    {Module::zeffosmall, HSI_GS_FLAG, 85, 36, 16},  // hsi
    {Module::zeffosmall, HSI_GS_FLAG + 1, 2, 2, 8},  // hsi
    {Module::zeffosmall, HSI_CARD, 512, 512, 16},  // hsi
    {Module::zeffosmall, HSI_CARD_MASK, 512, 512, 24},  // hsi
    {Module::zeffosmall, HSI_BEZEL, 512, 512, 24},  // hsi
    {Module::zeffosmall, HSI_KNOB, 80, 85, 16},  // hsi
    {Module::zeffosmall, HSI_KNOB + 1, 80, 85, 16},  // hsi
    {Module::zeffosmall, HSI_KNOB + 2, 80, 85, 16},  // hsi
    {Module::zeffosmall, HSI_LUBBER, 162, 48, 16},  // hsi
    {Module::zeffosmall, ASI_DIAL, 512, 512, 24},  // asi
    {Module::zeffosmall, ASI_NEEDLE, 282, 33, 24},  // asi
    {Module::zeffosmall, VSI_DIAL, 512, 512, 16},  // vsi
    {Module::zeffosmall, VSI_NEEDLE, 282, 33, 24},  // vsi
    {Module::zeffosmall, RPM_FACE, 512, 512, 16},  // rpm
    {Module::zeffosmall, RPM_DRUM, 41, 623, 24},  // rpm
    {Module::zeffosmall, RPM_DRUM_MASK, 41, 48, 24},  // rpm
    {Module::zeffosmall, RPM_RED_DRUM, 41, 623, 24},  // rpm
    {Module::zeffosmall, RPM_RED_DRUM_MASK, 41, 48, 24},  // rpm
    {Module::zeffosmall, RPM_NEEDLE, 290, 32, 24},  // rpm
    {Module::zeffosmall, OIL_FACE, 512, 512, 16},  // oil
    {Module::zeffosmall, OIL_NEEDLE, 141, 13, 24},  // oil
    {Module::zeffosmall, COMPASS_HOUSING, 512, 512, 16},  // magnetic_compass
    {Module::zeffosmall, COMPASS_CARD, 2330, 240, 24},  // magnetic_compass
    {Module::zeffosmall, COMPASS_CARD_MASK, 402, 240, 24},  // magnetic_compass
    {Module::zeffosmall, COM_FACE, 1024, 288, 16},  // com
    {Module::zeffosmall, COM_POWER_KNOB, 130, 87, 16},  // com
    {Module::zeffosmall, COM_POWER_KNOB + 1, 130, 87, 16},  // com
    {Module::zeffosmall, COM_SELECTOR, 166, 87, 16},  // com
    {Module::zeffosmall, COM_SELECTOR + 1, 166, 87, 16},  // com
    {Module::zeffosmall, LEFT_PANEL, 1023, 523, 16},  // left
    {Module::zeffosmall, LEFT_FUEL, 200, 624, 24},  // left
    {Module::zeffosmall, LEFT_FUEL_MASK, 173, 436, 24},  // left
    {Module::zeffosmall, LEFT_SWITCH, 50, 83, 16},  // left
    {Module::zeffosmall, LEFT_SWITCH + 1, 50, 83, 16},  // left
    {Module::zeffosmall, RIGHT_PANEL, 1024, 545, 16},  // right
    {Module::zeffosmall, RIGHT_RED_SWITCH, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_RED_SWITCH + 1, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_AVIONICS_SWITCH, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_AVIONICS_SWITCH + 1, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_PITOT_SWITCH, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_PITOT_SWITCH + 1, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_STARTER_SWITCH, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_STARTER_SWITCH + 1, 63, 63, 16},  // right
    {Module::zeffosmall, RIGHT_FUEL, 239, 624, 24},  // right
    {Module::zeffosmall, RIGHT_FUEL_MASK, 175, 436, 24},  // right
    {Module::zeffosmall, RIGHT_FUEL_PUMP_SWITCH, 70, 164, 16},  // right
    {Module::zeffosmall, RIGHT_FUEL_PUMP_SWITCH + 1, 70, 164, 16},  // right
    {Module::zeffosmall, AMP_NEEDLE, 165, 16, 24},  // amp
    {Module::zeffosmall, AMP_PIVOT_COVER, 68, 125, 16},  // amp
    {Module::zeffosmall, VOLT_DIAL, 512, 512, 16},  // volt
    {Module::zeffosmall, VOLT_NEEDLE, 215, 22, 24},  // volt
    {Module::zeffosmall, HEATER_PANEL, 201, 256, 8},  // heater
    {Module::zeffosmall, HEATER_KNOB, 201, 256, 16},  // heater
    {Module::zeffosmall, HEATER_KNOB + 1, 201, 256, 16},  // heater
    {Module::zeffosmall, PRIMER_PANEL, 236, 256, 8},  // primer
    {Module::zeffosmall, PRIMER_KNOB, 236, 256, 16},  // primer
    {Module::zeffosmall, PRIMER_KNOB + 1, 236, 256, 16},  // primer
    {Module::zeffosmall, MIXTURE_OPENING, 393, 471, 16},  // mixture
    {Module::zeffosmall, MIXTURE_LEVER, 297, 268, 16},  // mixture
    {Module::zeffosmall, IGNITION_LOCK, 261, 280, 24},  // ignition
    {Module::zeffosmall, IGNITION_KEY, 261, 280, 24},  // ignition
    {Module::zeffosmall, IGNITION_KEY + 1, 261, 280, 24},  // ignition
    {Module::zeffosmall, IGNITION_KEY + 2, 261, 280, 24},  // ignition
    {Module::zeffosmall, IGNITION_KEY + 3, 261, 280, 24},  // ignition
    {Module::zeffosmall, IGNITION_KEY + 4, 261, 280, 24},  // ignition
    {Module::zeffosmall, SPARE, 512, 512, 8},  // carried, named by no element
    {Module::zeffosmall, OIL_OVERLAY, 512, 512, 16},  // oil
    {Module::zeffosmall, COM_ARROW, 25, 25, 24},  // com
    {Module::zeffosmall, COM_ARROW + 1, 25, 25, 24},  // com
    {Module::zeffosmall, COM_ARROW + 2, 25, 25, 24},  // com
    {Module::zeffosmall, HSI_DISC, 512, 512, 24},  // hsi
    {Module::zeffosmall, PANELSWITCH_FACE, 202, 184, 24},  // panelswitch
    {Module::zeffosmall, HSI_GLIDESLOPE_NEEDLE, 265, 7, 24},  // hsi
    {Module::zeffosmall, OIL_BAY, 800, 600, 16},  // oil_level
    {Module::zeffosmall, OIL_BAY + 1, 800, 600, 16},  // oil_level
    {Module::zeffosmall, AMP_DIAL, 512, 512, 16},  // amp
    {Module::zeffovc, VC_FUEL_FRAME, 93, 410, 24},  // fuelleft, fuelright
    {Module::zeffovc, VC_FUEL_LEFT, 93, 2880, 16},  // fuelleft
    {Module::zeffovc, VC_FUEL_LEFT_MASK, 93, 410, 8},  // fuelleft
    {Module::zeffovc, VC_FUEL_RIGHT, 93, 2880, 16},  // fuelright
    {Module::zeffovc, VC_FUEL_RIGHT_MASK, 93, 410, 8},  // fuelright
}};

constexpr std::optional<BitmapInfo> find(Module module, int32_t id) {
  for (const BitmapInfo& b : table)
    if (b.module == module && b.id == id) return b;
  return std::nullopt;
}

}  // namespace bitmaps
