// Every bitmap the two modules carry: id, size and depth. The artwork
// generator draws from it, the bench takes gauge pixel spaces from it and the
// resource tests check the modules against it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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
    {Module::zeffosmall, 200, 124, 122, 24},  // oil_level
    {Module::zeffosmall, 201, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 202, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 203, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 204, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 205, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 206, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 207, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 208, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 209, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 210, 124, 122, 16},  // oil_level
    {Module::zeffosmall, 220, 512, 512, 16},  // alt
    {Module::zeffosmall, 221, 279, 38, 16},  // alt
    {Module::zeffosmall, 222, 190, 39, 16},  // alt
    {Module::zeffosmall, 223, 214, 40, 16},  // alt
    {Module::zeffosmall, 230, 61, 1003, 16},  // alt
    {Module::zeffosmall, 231, 57, 79, 24},  // alt
    {Module::zeffosmall, 240, 512, 512, 24},  // hsi
    {Module::zeffosmall, 300, 242, 7, 24},  // hsi
    {Module::zeffosmall, 310, 85, 36, 16},  // hsi
    {Module::zeffosmall, 311, 85, 36, 16},  // hsi
    {Module::zeffosmall, 312, 85, 36, 16},  // hsi
    {Module::zeffosmall, 320, 85, 36, 16},  // hsi
    {Module::zeffosmall, 321, 2, 2, 8},  // hsi
    {Module::zeffosmall, 330, 512, 512, 16},  // hsi
    {Module::zeffosmall, 331, 512, 512, 24},  // hsi
    {Module::zeffosmall, 340, 512, 512, 24},  // hsi
    {Module::zeffosmall, 400, 80, 85, 16},  // hsi
    {Module::zeffosmall, 401, 80, 85, 16},  // hsi
    {Module::zeffosmall, 402, 80, 85, 16},  // hsi
    {Module::zeffosmall, 410, 162, 48, 16},  // hsi
    {Module::zeffosmall, 420, 512, 512, 24},  // asi
    {Module::zeffosmall, 421, 282, 33, 24},  // asi
    {Module::zeffosmall, 520, 512, 512, 16},  // vsi
    {Module::zeffosmall, 530, 282, 33, 24},  // vsi
    {Module::zeffosmall, 710, 512, 512, 16},  // rpm
    {Module::zeffosmall, 720, 41, 623, 24},  // rpm
    {Module::zeffosmall, 721, 41, 48, 24},  // rpm
    {Module::zeffosmall, 730, 41, 623, 24},  // rpm
    {Module::zeffosmall, 731, 41, 48, 24},  // rpm
    {Module::zeffosmall, 740, 290, 32, 24},  // rpm
    {Module::zeffosmall, 800, 512, 512, 16},  // oil
    {Module::zeffosmall, 810, 141, 13, 24},  // oil
    {Module::zeffosmall, 820, 512, 512, 16},  // magnetic_compass
    {Module::zeffosmall, 830, 2330, 240, 24},  // magnetic_compass
    {Module::zeffosmall, 831, 402, 240, 24},  // magnetic_compass
    {Module::zeffosmall, 1040, 1024, 288, 16},  // com
    {Module::zeffosmall, 1100, 130, 87, 16},  // com
    {Module::zeffosmall, 1101, 130, 87, 16},  // com
    {Module::zeffosmall, 1110, 166, 87, 16},  // com
    {Module::zeffosmall, 1111, 166, 87, 16},  // com
    {Module::zeffosmall, 1120, 1023, 523, 16},  // left
    {Module::zeffosmall, 1130, 200, 624, 24},  // left
    {Module::zeffosmall, 1131, 173, 436, 24},  // left
    {Module::zeffosmall, 1140, 50, 83, 16},  // left
    {Module::zeffosmall, 1141, 50, 83, 16},  // left
    {Module::zeffosmall, 1200, 1024, 545, 16},  // right
    {Module::zeffosmall, 1210, 63, 63, 16},  // right
    {Module::zeffosmall, 1211, 63, 63, 16},  // right
    {Module::zeffosmall, 1220, 63, 63, 16},  // right
    {Module::zeffosmall, 1221, 63, 63, 16},  // right
    {Module::zeffosmall, 1230, 63, 63, 16},  // right
    {Module::zeffosmall, 1231, 63, 63, 16},  // right
    {Module::zeffosmall, 1240, 63, 63, 16},  // right
    {Module::zeffosmall, 1241, 63, 63, 16},  // right
    {Module::zeffosmall, 1300, 239, 624, 24},  // right
    {Module::zeffosmall, 1301, 175, 436, 24},  // right
    {Module::zeffosmall, 1400, 70, 164, 16},  // right
    {Module::zeffosmall, 1401, 70, 164, 16},  // right
    {Module::zeffosmall, 1420, 165, 16, 24},  // amp
    {Module::zeffosmall, 1430, 68, 125, 16},  // amp
    {Module::zeffosmall, 1440, 512, 512, 16},  // volt
    {Module::zeffosmall, 1500, 215, 22, 24},  // volt
    {Module::zeffosmall, 1510, 201, 256, 8},  // heater
    {Module::zeffosmall, 1520, 201, 256, 16},  // heater
    {Module::zeffosmall, 1521, 201, 256, 16},  // heater
    {Module::zeffosmall, 1530, 236, 256, 8},  // primer
    {Module::zeffosmall, 1540, 236, 256, 16},  // primer
    {Module::zeffosmall, 1541, 236, 256, 16},  // primer
    {Module::zeffosmall, 1630, 393, 471, 16},  // mixture
    {Module::zeffosmall, 1640, 297, 268, 16},  // mixture
    {Module::zeffosmall, 1700, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1710, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1711, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1712, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1713, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1714, 261, 280, 24},  // ignition
    {Module::zeffosmall, 1720, 512, 512, 8},  // carried, named by no element
    {Module::zeffosmall, 1730, 512, 512, 16},  // oil
    {Module::zeffosmall, 1740, 25, 25, 24},  // com
    {Module::zeffosmall, 1741, 25, 25, 24},  // com
    {Module::zeffosmall, 1742, 25, 25, 24},  // com
    {Module::zeffosmall, 1800, 512, 512, 24},  // hsi
    {Module::zeffosmall, 1900, 202, 184, 24},  // panelswitch
    {Module::zeffosmall, 1910, 265, 7, 24},  // hsi
    {Module::zeffosmall, 5000, 800, 600, 16},  // oil_level
    {Module::zeffosmall, 5001, 800, 600, 16},  // oil_level
    {Module::zeffosmall, 6000, 512, 512, 16},  // amp
    {Module::zeffovc, 100, 93, 410, 24},  // fuelleft, fuelright
    {Module::zeffovc, 110, 93, 2880, 16},  // fuelleft
    {Module::zeffovc, 111, 93, 410, 8},  // fuelleft
    {Module::zeffovc, 120, 93, 2880, 16},  // fuelright
    {Module::zeffovc, 121, 93, 410, 8},  // fuelright
}};

constexpr std::optional<BitmapInfo> find(Module module, int32_t id) {
  for (const BitmapInfo& b : table)
    if (b.module == module && b.id == id) return b;
  return std::nullopt;
}

}  // namespace bitmaps
