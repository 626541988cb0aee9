// The name of every bitmap the two modules carry, by its resource id: the
// gauges name their elements' bitmaps by these, the bitmap table
// (bitmap_table.h) gives each its size and depth, and the artwork generator
// draws each by its name. An icon's further pictures follow its first id
// (HSI_KNOB + 2); a moving image or sprite is seen through the mask at its
// id + 1. The build reads the numbers from here, as `NAME = number` or
// `NAME = OTHER + n`, one a line.
#pragma once

#include <cstdint>

namespace bitmaps {

// Altimeter.
inline constexpr int32_t ALT_DIAL = 220;
inline constexpr int32_t ALT_HUNDREDS_NEEDLE = 221;
inline constexpr int32_t ALT_THOUSANDS_NEEDLE = 222;
inline constexpr int32_t ALT_TEN_THOUSANDS_NEEDLE = 223;
inline constexpr int32_t ALT_PRESSURE_STRIP = 230;          // the setting's figures
inline constexpr int32_t ALT_PRESSURE_MASK = ALT_PRESSURE_STRIP + 1;

// Navigation receiver.
inline constexpr int32_t HSI_FACE = 240;
inline constexpr int32_t HSI_COURSE_NEEDLE = 300;
inline constexpr int32_t HSI_TO_FROM_FLAG = 310;            // NAV, then TO and FROM
inline constexpr int32_t HSI_GS_FLAG = 320;                 // shown, then hidden
inline constexpr int32_t HSI_CARD = 330;
inline constexpr int32_t HSI_CARD_MASK = HSI_CARD + 1;
inline constexpr int32_t HSI_BEZEL = 340;
inline constexpr int32_t HSI_KNOB = 400;                    // three turns of the knob
inline constexpr int32_t HSI_LUBBER = 410;
inline constexpr int32_t HSI_DISC = 1800;
inline constexpr int32_t HSI_GLIDESLOPE_NEEDLE = 1910;

// Airspeed and vertical speed.
inline constexpr int32_t ASI_DIAL = 420;
inline constexpr int32_t ASI_NEEDLE = 421;
inline constexpr int32_t VSI_DIAL = 520;
inline constexpr int32_t VSI_NEEDLE = 530;

// Tachometer: the hour meter's drums, white figures and the red ones.
inline constexpr int32_t RPM_FACE = 710;
inline constexpr int32_t RPM_DRUM = 720;
inline constexpr int32_t RPM_DRUM_MASK = RPM_DRUM + 1;
inline constexpr int32_t RPM_RED_DRUM = 730;
inline constexpr int32_t RPM_RED_DRUM_MASK = RPM_RED_DRUM + 1;
inline constexpr int32_t RPM_NEEDLE = 740;

// Oil gauge and the oil service window.
inline constexpr int32_t OIL_FACE = 800;
inline constexpr int32_t OIL_NEEDLE = 810;                  // pressure and temperature alike
inline constexpr int32_t OIL_OVERLAY = 1730;
inline constexpr int32_t OIL_DIPSTICK = 200;                // none, then one to ten tenths wet
inline constexpr int32_t OIL_BAY = 5000;                    // the stick in, then pulled

// Magnetic compass.
inline constexpr int32_t COMPASS_HOUSING = 820;
inline constexpr int32_t COMPASS_CARD = 830;
inline constexpr int32_t COMPASS_CARD_MASK = COMPASS_CARD + 1;

// Communication radio.
inline constexpr int32_t COM_FACE = 1040;
inline constexpr int32_t COM_POWER_KNOB = 1100;             // on, then off
inline constexpr int32_t COM_SELECTOR = 1110;               // two positions
inline constexpr int32_t COM_ARROW = 1740;                  // three states

// Side panels; a switch's pictures are on, then off (the left's off, then on).
inline constexpr int32_t LEFT_PANEL = 1120;
inline constexpr int32_t LEFT_FUEL = 1130;
inline constexpr int32_t LEFT_FUEL_MASK = LEFT_FUEL + 1;
inline constexpr int32_t LEFT_SWITCH = 1140;
inline constexpr int32_t RIGHT_PANEL = 1200;
inline constexpr int32_t RIGHT_RED_SWITCH = 1210;           // the master and the upper right
inline constexpr int32_t RIGHT_AVIONICS_SWITCH = 1220;
inline constexpr int32_t RIGHT_PITOT_SWITCH = 1230;
inline constexpr int32_t RIGHT_STARTER_SWITCH = 1240;
inline constexpr int32_t RIGHT_FUEL = 1300;
inline constexpr int32_t RIGHT_FUEL_MASK = RIGHT_FUEL + 1;
inline constexpr int32_t RIGHT_FUEL_PUMP_SWITCH = 1400;

// Ammeter and voltmeter.
inline constexpr int32_t AMP_DIAL = 6000;
inline constexpr int32_t AMP_NEEDLE = 1420;
inline constexpr int32_t AMP_PIVOT_COVER = 1430;
inline constexpr int32_t VOLT_DIAL = 1440;
inline constexpr int32_t VOLT_NEEDLE = 1500;

// Engine controls.
inline constexpr int32_t HEATER_PANEL = 1510;
inline constexpr int32_t HEATER_KNOB = 1520;                // in, then pulled
inline constexpr int32_t PRIMER_PANEL = 1530;
inline constexpr int32_t PRIMER_KNOB = 1540;                // in, then pulled
inline constexpr int32_t MIXTURE_OPENING = 1630;
inline constexpr int32_t MIXTURE_LEVER = 1640;
inline constexpr int32_t IGNITION_LOCK = 1700;
inline constexpr int32_t IGNITION_KEY = 1710;               // one for each key position, 0 to 4

// Panel-window selector.
inline constexpr int32_t PANELSWITCH_FACE = 1900;
inline constexpr int32_t SPARE = 1720;                      // carried, named by no element

// zeffoVC's fuel sights.
inline constexpr int32_t VC_FUEL_FRAME = 100;               // the sight glass both share
inline constexpr int32_t VC_FUEL_LEFT = 110;
inline constexpr int32_t VC_FUEL_LEFT_MASK = VC_FUEL_LEFT + 1;
inline constexpr int32_t VC_FUEL_RIGHT = 120;
inline constexpr int32_t VC_FUEL_RIGHT_MASK = VC_FUEL_RIGHT + 1;

}  // namespace bitmaps
