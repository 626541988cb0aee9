// The stand-in module's bitmaps: id, size and depth. The module names them
// by id; the artwork generator draws each and the build puts them beside the
// module (or into its resources on Windows).
#pragma once

#include <cstdint>

namespace standin {

struct BitmapInfo {
  int32_t id;
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;
};

// Attitude indicator: case, the horizon card seen through its mask, the
// bezel with the bank scale and the miniature aircraft.
inline constexpr int32_t ATTITUDE_CASE = 10;
inline constexpr int32_t HORIZON_CARD = 20;  // its mask is 21
inline constexpr int32_t ATTITUDE_BEZEL = 30;
// Turn coordinator: face, the aircraft symbol, the ball on its arm, the
// reference wires over the tube.
inline constexpr int32_t TURN_FACE = 40;
inline constexpr int32_t TURN_AIRCRAFT = 41;
inline constexpr int32_t TURN_BALL = 42;
inline constexpr int32_t TURN_WIRES = 43;

inline constexpr BitmapInfo bitmaps[] = {
    {10, 512, 512, 24},  // ATTITUDE_CASE
    {20, 512, 512, 24},  // HORIZON_CARD
    {21, 512, 512, 24},  // its mask
    {30, 512, 512, 24},  // ATTITUDE_BEZEL
    {40, 512, 512, 24},  // TURN_FACE
    {41, 360, 90, 24},   // TURN_AIRCRAFT
    {42, 330, 40, 24},   // TURN_BALL
    {43, 80, 70, 24},    // TURN_WIRES
};
static_assert(bitmaps[0].id == ATTITUDE_CASE && bitmaps[1].id == HORIZON_CARD && bitmaps[3].id == ATTITUDE_BEZEL &&
              bitmaps[4].id == TURN_FACE && bitmaps[5].id == TURN_AIRCRAFT && bitmaps[6].id == TURN_BALL &&
              bitmaps[7].id == TURN_WIRES);

// Where the pictures meet: the gauges place by these, the artwork draws by
// them.
inline constexpr int32_t CENTRE = 256;
inline constexpr int32_t HORIZON_WINDOW = 188;   // radius of the card's window
inline constexpr double PITCH_PIXELS = 3.0;      // card pixels per degree of pitch
inline constexpr double PITCH_LIMIT = 20.0;      // the card stops there
// The ball rides an arc about a point above the tube: its arm is turned from
// there, one degree of slip a degree of arm.
inline constexpr int32_t BALL_PIVOT_Y = 96, BALL_ARM = 300;
inline constexpr int32_t TURN_AIRCRAFT_PIVOT_X = 180, TURN_AIRCRAFT_PIVOT_Y = 45;
inline constexpr int32_t TURN_AIRCRAFT_Y = 250;  // where the symbol's pivot sits
inline constexpr double STANDARD_RATE_DEG = 20.0;  // the symbol's wing at the L and R marks
inline constexpr double SLIP_LIMIT = 16.0;

}  // namespace standin
