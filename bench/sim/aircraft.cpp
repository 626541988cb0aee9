/*
 * Simulates a small single-engine aircraft that feeds the bench's variables and answers the
 * modules' key events. The state s_ changes in three ways: key_event handles what the modules
 * send, set_control and set_variable take values from outside, and step moves the state on in
 * time. Each of them ends in publish, which converts the state to the host's units and writes the
 * variables that are not pinned. The tables at the top give the names, descriptions and ranges by
 * which callers find events, variables, failures and controls.
 */
#include "bench/sim/aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host_ids.h"
#include "bench/host/numbers.h"
#include "bench/host/same_math.h"

namespace bench::sim {

namespace {

constexpr double PI = 3.14159265358979323846;
// The vertical speed dial shows the host value times this factor, so the
// host value is feet per minute divided by it.
constexpr double VSI_FACTOR = 0.7688247666709092;
// The speed at full throttle and the base of the power figure (rpm / MAX_RPM)². In flight the
// engine may turn at up to 2700, so power can reach about 1.17.
constexpr double MAX_RPM = 2500;
// The VOR the demo flies to: 20 nautical miles north of the field.
constexpr uint32_t VOR_BCD = 0x1080;
constexpr double VOR_NORTH_NM = 20, VOR_RANGE_NM = 80;
// The key springs back from START once the starter events stop.
constexpr double START_SPRING_SECONDS = 0.2;
// The attitude and turn the bench's stand-in gauges read (the simulator
// draws these itself; the numbers are the bench's).
constexpr uint32_t TOKEN_BANK = 79, TOKEN_TURN_RATE = 80, TOKEN_SLIP = 81;
// The host's failure keys a dead bus sets: the avionics bus, and with the
// battery off the whole electrical system.
constexpr uint32_t FAILURE_AVIONICS = 20, FAILURE_ELECTRICAL = 21;
constexpr double GRAVITY_KNOTS_PER_SECOND = 19.06;  // 9.80665 m/s² in knots per second

// Names and descriptions only: what an event does is in key_event's switch, so a new row needs a
// case there as well.
const std::vector<EventDoc> EVENT_DOCS = {
    {EVENT_CABIN_HEAT_TOGGLE, "cabin_heat", "toggles the cabin heat knob (variable 365: 0 in, 1 pulled)"},
    {EVENT_MAGNETO_DECREASE, "magneto_decrease", "ignition key to 0 (OFF), as the key sends it from R; a running engine stops"},
    {EVENT_NAV_MHZ_DOWN, "nav_mhz_down", "navigation frequency 1 MHz down, 108 wraps to 117"},
    {EVENT_NAV_MHZ_UP, "nav_mhz_up", "navigation frequency 1 MHz up, 117 wraps to 108"},
    {EVENT_NAV_KHZ_DOWN, "nav_khz_down", "navigation frequency 50 kHz down within the MHz"},
    {EVENT_NAV_KHZ_UP, "nav_khz_up", "navigation frequency 50 kHz up within the MHz"},
    {EVENT_NAV_OBS_DOWN, "course_down", "selected course (OBS) 1 degree down"},
    {EVENT_NAV_OBS_UP, "course_up", "selected course (OBS) 1 degree up"},
    {EVENT_COM_FREQUENCY_SET, "com_set", "active communication frequency from the value: BCD of the frequency minus 100 MHz in hundredths"},
    {EVENT_MIXTURE_SET, "mixture_set", "mixture lever (variable 130) to the value, limited to 0 … 16384; below a tenth (1638) the engine stops"},
    {EVENT_NAV_IDENT_OFF, "nav_ident_off", "navigation receiver's ident audio off"},
    {EVENT_DME_IDENT_OFF, "dme_ident_off", "DME ident audio off"},
    {EVENT_NAV_IDENT_ON, "nav_ident_on", "navigation receiver's ident audio on"},
    {EVENT_DME_IDENT_ON, "dme_ident_on", "DME ident audio on"},
    {EVENT_ALTIMETER_SETTING_UP, "altimeter_up", "altimeter setting 0.01 inHg up, to 31.00 at most"},
    {EVENT_ALTIMETER_SETTING_DOWN, "altimeter_down", "altimeter setting 0.01 inHg down, to 28.70 at least"},
    {EVENT_MAGNETO_OFF, "magnetos_off", "ignition key to 0 (OFF)"},
    {EVENT_MAGNETO_RIGHT, "magneto_right", "ignition key to 1 (R)"},
    {EVENT_MAGNETO_LEFT, "magneto_left", "ignition key to 2 (L)"},
    {EVENT_MAGNETO_START, "starter", "ignition key to 4 (START): the starter turns while the event repeats; the key springs back to 3 "
                       "(BOTH) when it stops"},
    {EVENT_MAGNETO_LEFT_TO_RIGHT, "magneto_left_to_right", "ignition key to 1 (R), as the key sends it from L"},
    {EVENT_MAGNETO_BOTH, "magnetos_both", "ignition key to 3 (BOTH)"},
    {EVENT_NAV_LIGHTS_ON, "nav_lights_on", "navigation lights on (variable 10)"},
    {EVENT_NAV_LIGHTS_OFF, "nav_lights_off", "navigation lights off"},
    {EVENT_BEACON_ON, "beacon_on", "beacon on (variable 14)"},
    {EVENT_BEACON_OFF, "beacon_off", "beacon off"},
    {EVENT_LANDING_LIGHT_TOGGLE, "landing_light", "toggles the landing light (variable 368)"},
    {EVENT_FUEL_PUMP_TOGGLE, "fuel_pump", "toggles the electric fuel pump (variable 364): 2 A"},
    {EVENT_PITOT_HEAT_TOGGLE, "pitot_heat", "toggles the pitot heat (variable 363): 6 A"},
    {EVENT_AVIONICS_MASTER_TOGGLE, "avionics_master", "toggles the avionics master (variable 740): the navigation receiver's signal, 5 A"},
    {EVENT_PRIMER, "primer", "one primer stroke: a cold engine starts only primed (one to four strokes)"},
    {EVENT_TAXI_LIGHT_TOGGLE, "taxi_light", "toggles the taxi light (variable 619)"},
};

// set_variable limits first and cuts to a whole number after, so a switch given 5 becomes 1 and
// one given 0.5 becomes 0.
constexpr ValueRange SWITCH{0, 1, true};
constexpr ValueRange NOT_NEGATIVE{0, DBL_MAX, false};

// A row makes a variable known by name. To be settable it also needs a case in set_variable, and
// to reach the gauges a write in publish. Rows marked as computed are refused by set_variable,
// since the simulation works them out itself.
const std::vector<VariableDoc> VARIABLE_DOCS = {
    {TOKEN_NAV_LIGHTS, "nav_lights", "navigation lights, 0 or 1", SWITCH},
    {TOKEN_BEACON, "beacon", "beacon, 0 or 1", SWITCH},
    {TOKEN_COM_FREQUENCY, "com_frequency", "active com frequency, MHz", {100, 199.99, false}},
    {TOKEN_COM_STANDBY_FREQUENCY, "com_standby_frequency", "standby com frequency, MHz (the radio shows its own)", {}, false,
     Reading::plain, true},
    {TOKEN_NAV_FREQUENCY, "nav_frequency",
     "navigation frequency, BCD of the frequency minus 100 MHz (0x1080 is 110.80, also written 110.80), an integer",
     {0, 0x9999, true}, false, Reading::bcd_frequency},
    {TOKEN_NAV_COURSE_DEVIATION, "course_deviation", "course deviation, -127 … 127 for 10 degrees either side; positive: the course lies right",
     {}, true},
    {TOKEN_NAV_GLIDESLOPE, "glideslope", "glideslope deviation, -119 … 119 (no glideslope here: 0)", {}, true},
    {TOKEN_NAV_GLIDESLOPE_FLAG, "glideslope_flag", "1 while a glideslope is received (never here)", {}, true},
    {TOKEN_HEADING_RADIANS, "heading_radians", "heading in radians, for the course card", {}, false, Reading::radians},
    {TOKEN_NAV_CARD_Y, "nav_card_y", "the course card's y source (read at scale 0: it never moves the card)", {}, false,
     Reading::plain, true},
    {TOKEN_AIRSPEED, "airspeed", "indicated airspeed, knots", NOT_NEGATIVE},
    {TOKEN_VERTICAL_SPEED, "vertical_speed", "vertical speed, feet per minute / 0.76882 (the dial's factor)"},
    {TOKEN_ALTITUDE, "altitude", "indicated altitude, feet, from the altimeter setting"},
    {TOKEN_ALTIMETER_SETTING, "altimeter_setting", "altimeter setting, inHg", {28.7, 31.0, false}},
    {TOKEN_PITCH, "pitch", "pitch attitude, degrees, negative nose up (the fuel sights shift at -10 and below)", {}, true},
    {TOKEN_BANK, "bank", "bank attitude, degrees, positive right wing down (the stand-in attitude indicator)", {}, true},
    {TOKEN_TURN_RATE, "turn_rate", "rate of turn, degrees per second, positive right (the stand-in turn coordinator)", {}, true},
    {TOKEN_SLIP, "slip", "the turn coordinator's ball, degrees off centre, positive right", {}, true},
    {TOKEN_MAGNETIC_HEADING, "heading", "magnetic heading, degrees"},
    {TOKEN_MIXTURE, "mixture", "mixture lever, 0 (cut-off) … 16384 (rich)", {0, 16384, false}},
    {TOKEN_ENGINE_RUNNING, "engine_running", "1 while the engine runs", SWITCH},
    {TOKEN_IGNITION_KEY, "ignition_key", "ignition key position 0 … 4, an integer", {0, 4, true}},
    {TOKEN_OIL_TEMPERATURE, "oil_temperature_raw", "oil temperature: (°F - 100) / 0.0125", {}, false, Reading::oil_fahrenheit},
    {TOKEN_OIL_PRESSURE, "oil_pressure_raw", "oil pressure: (psi - 55) × 600", {}, false, Reading::oil_psi},
    {TOKEN_OIL_LEVEL_ICONS, "oil_level_icons", "the oil service window's icons' source (the gauge shows its own level)", {},
     false, Reading::plain, true},
    {TOKEN_FUEL_RIGHT, "fuel_right", "right tank, US gallons", NOT_NEGATIVE},
    {TOKEN_FUEL_LEFT, "fuel_left", "left tank, US gallons", NOT_NEGATIVE},
    {TOKEN_PARKED_SECONDS, "parked_seconds", "seconds the aircraft has stood still on the ground", NOT_NEGATIVE},
    {TOKEN_PRIMER, "primer_strokes", "primer strokes since the last start", {0, 10, true}},
    {TOKEN_PITOT_HEAT, "pitot_heat", "pitot heat switch, 0 or 1", SWITCH},
    {TOKEN_FUEL_PUMP, "fuel_pump", "electric fuel pump switch, 0 or 1", SWITCH},
    {TOKEN_CABIN_HEAT, "cabin_heat", "cabin heat knob, 0 or 1", SWITCH},
    {TOKEN_LANDING_LIGHT, "landing_light", "landing light, 0 or 1", SWITCH},
    {TOKEN_ENGINE_RPM, "rpm", "engine speed, revolutions per minute", NOT_NEGATIVE},
    {TOKEN_TAXI_LIGHT, "taxi_light", "taxi light, 0 or 1", SWITCH},
    {TOKEN_AVIONICS_MASTER, "avionics", "avionics master, 0 or 1", SWITCH},
    {TOKEN_BUS_VOLTAGE, "volts", "bus voltage", NOT_NEGATIVE},
    {TOKEN_BATTERY_CURRENT, "amps", "battery current, amperes, positive while the alternator charges"},
    {TOKEN_NAV_TO_FROM, "to_from", "1 TO, -1 FROM, 0 no usable signal", {}, true},
};

// Which failure each key stands for is the host's choice; these are the
// bench's, after the elements that carry each key.
const std::vector<FailureDoc> FAILURE_DOCS = {
    {FAILURE_KEY_PITOT_STATIC, "pitot_static",
     "the pitot-static system: airspeed, vertical speed and the altimeter's last needle keep their reading"},
    {FAILURE_KEY_AIRSPEED_INDICATOR, "airspeed_indicator", "the airspeed needle keeps its reading"},
    {FAILURE_KEY_ALTIMETER, "altimeter", "the altimeter's last needle keeps its reading"},
    {FAILURE_KEY_COM_RADIO, "com_radio", "the com radio's texts and lamp and the navigation frequency are not drawn"},
    {FAILURE_KEY_MAGNETIC_COMPASS, "magnetic_compass", "the compass card keeps its reading"},
    {FAILURE_KEY_NAV_RECEIVER, "nav_receiver", "the navigation needles and course card show zero"},
    {FAILURE_KEY_NAV_INDICATOR, "nav_indicator", "the navigation needles and course card show zero"},
    {FAILURE_KEY_VERTICAL_SPEED_INDICATOR, "vertical_speed_indicator", "the vertical speed needle keeps its reading"},
    {FAILURE_KEY_AVIONICS, "avionics",
     "navigation needles and card show zero, the radios' texts and lamp are not drawn"},
    {FAILURE_KEY_ELECTRICAL, "electrical", "as avionics"},
};

// set_control and control compare these names as text, so a new control needs a branch in both.
const std::vector<Control> CONTROLS = {
    {"throttle", "throttle, 0 (idle) … 1 (full)", {0, 1, false}},
    {"climb", "the vertical speed the pilot flies, feet per minute (negative: descend)"},
    {"heading", "the heading the pilot turns to, degrees"},
    {"runway", "the runway's heading: the aircraft stands on it facing that way, degrees"},
    {"brakes", "brakes, 0 … 1", {0, 1, false}},
    {"battery", "the simulator's battery master, 0 or 1: off, the bus is dead (no volts, radios dark, no starter); the panel's "
                "MASTER is the module's own and tells the simulator nothing", {0, 1, true}},
    {"qnh", "the day's sea-level pressure, inHg", {25, 35, false}},
    {"field_elevation", "the airfield's elevation, feet", {-1500, 30000, false}},
};

// A name from a table, or a number within 32 bits.
template <typename Doc, typename Key>
std::optional<uint32_t> find(const std::vector<Doc>& docs, Key key, const char* Doc::*name, const std::string& text) {
  // Names are matched exactly, case included, and come before numbers. The member pointers let one
  // search serve the event, variable and failure tables.
  for (const auto& d : docs)
    if (text == d.*name) return d.*key;
  try {
    // A number is not looked up in the table, so an id that no row lists is returned too.
    return host::parse_integer_as<uint32_t>(text, "");
  } catch (const host::NumberError&) {
    return std::nullopt;
  }
}

// Brings an angle into -180 up to but not including 180, so a difference of headings becomes the
// shorter way round: 190 gives -170, and 180 gives -180. fmod keeps the sign of its argument,
// hence the correction below zero.
double wrap180(double a) {
  a = std::fmod(a + 180.0, 360.0);
  if (a < 0) a += 360.0;
  return a - 180.0;
}
// Brings an angle onto the compass circle: -1 gives 359 and 360 gives 0.
double wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// Moves `value` towards `target` with time constant `tau` seconds, and
// lands on it once the rest is far below anything a dial shows: left to
// decay, the rest reaches subnormal numbers, which a module built for x87
// rounds twice, so the two builds' needles would differ in the last bit.
double approach(double value, double target, double tau, double dt) {
  constexpr double SETTLED = 1e-12;
  // The exponential makes the result independent of the step size, rounding aside: for a fixed
  // target, two half steps end where one full step does. From 0 towards 100 with tau 1, one second
  // leaves a rest of -36.8 and so gives 63.2.
  const double rest = (value - target) * host::same::exp(-dt / tau);
  return std::abs(rest) < SETTLED ? target : target + rest;
}

// The bank of a turn without slip: tan(bank) = turn rate × speed / g.
double coordinated_bank_deg(double turn_rate_deg_per_s, double knots) {
  // The turn rate is converted to radians per second first, so that knots cancel against knots per
  // second. At 3 degrees per second and 100 knots the tangent is 0.275, a bank of about 15.4
  // degrees.
  return host::same::atan2(turn_rate_deg_per_s * PI / 180 * knots / GRAVITY_KNOTS_PER_SECOND, 1.0) * 180 / PI;
}

// Digit 0 is the lowest: digit 1 of 0x1080 is 8. A digit above 9 is passed on as it is.
uint32_t bcd_digit(uint32_t bcd, int digit) { return (bcd >> (4 * digit)) & 0xF; }

// Nav frequency as hundredths of a MHz above 100 MHz, and back.
int nav_hundredths(uint32_t bcd) {
  // 0x1080 gives 1000 + 0 + 80 + 0 = 1080, that is 10.80 MHz above 100.
  return static_cast<int>(bcd_digit(bcd, 3) * 1000 + bcd_digit(bcd, 2) * 100 + bcd_digit(bcd, 1) * 10 + bcd_digit(bcd, 0));
}
uint32_t nav_bcd(int hundredths) {
  // Expects 0 … 9999; the remainders drop any higher digit. 1080 gives back 0x1080.
  const auto h = static_cast<uint32_t>(hundredths);
  return (h / 1000 % 10) << 12 | (h / 100 % 10) << 8 | (h / 10 % 10) << 4 | (h % 10);
}

}  // namespace

const std::vector<EventDoc>& Aircraft::events() { return EVENT_DOCS; }
const std::vector<VariableDoc>& Aircraft::variables() { return VARIABLE_DOCS; }

std::vector<std::string> Aircraft::variable_names() {
  std::vector<std::string> out;
  for (const auto& v : VARIABLE_DOCS) out.emplace_back(v.name);
  return out;
}

std::vector<std::string> Aircraft::event_names() {
  std::vector<std::string> out;
  for (const auto& e : EVENT_DOCS) out.emplace_back(e.name);
  return out;
}

std::vector<std::string> Aircraft::failure_names() {
  std::vector<std::string> out;
  for (const auto& f : FAILURE_DOCS) out.emplace_back(f.name);
  return out;
}
const std::vector<Control>& Aircraft::controls() { return CONTROLS; }

const std::vector<FailureDoc>& Aircraft::failures() { return FAILURE_DOCS; }

std::optional<uint32_t> Aircraft::token(const std::string& name) {
  return find(VARIABLE_DOCS, &VariableDoc::token, &VariableDoc::name, name);
}
std::optional<uint32_t> Aircraft::event(const std::string& name) {
  return find(EVENT_DOCS, &EventDoc::id, &EventDoc::name, name);
}
std::optional<uint32_t> Aircraft::failure(const std::string& name) {
  return find(FAILURE_DOCS, &FailureDoc::key, &FailureDoc::name, name);
}

// The pointer leads into the static table, so the caller does not own it; null means that no row
// has this token.
const VariableDoc* Aircraft::variable(uint32_t token) {
  for (const auto& v : VARIABLE_DOCS)
    if (v.token == token) return &v;
  return nullptr;
}

const Control* Aircraft::control_doc(const std::string& name) {
  for (const auto& c : CONTROLS)
    if (name == c.name) return &c;
  return nullptr;
}

// The aircraft keeps a reference to the bench, which must outlive it. Publishing here gives the
// gauges a consistent state before the first step.
Aircraft::Aircraft(host::Bench& bench) : bench_(bench) {
  s_.altitude = s_.field_elevation;
  // The battery's voltage at rest, the same figure from which electrics subtracts the load.
  s_.volts = 24.6;
  bench_.on_key_event = [this](uint32_t id, uint32_t value) { key_event(id, value); };
  publish();
}

Aircraft::~Aircraft() {
  // The handler holds this aircraft's address, so it must be gone before the aircraft is.
  bench_.on_key_event = nullptr;
  // The failures that power_failures raised would otherwise stay set on the bench without an
  // aircraft to clear them.
  bench_.set_system_failure(FAILURE_ELECTRICAL, false);
  bench_.set_system_failure(FAILURE_AVIONICS, false);
}

// Returns false for an unknown name and leaves the state alone. "runway" sets the target heading
// along with the present one, or the next step would begin turning the aircraft back. A battery
// change reaches the volts and the failure keys in the next step.
bool Aircraft::set_control(const std::string& name, double value) {
  if (name == "throttle")
    s_.throttle = std::clamp(value, 0.0, 1.0);
  else if (name == "climb")
    s_.target_climb = value;
  else if (name == "heading")
    s_.target_heading = wrap360(value);
  else if (name == "runway")
    s_.heading = s_.target_heading = wrap360(value);
  else if (name == "brakes")
    s_.brakes = std::clamp(value, 0.0, 1.0);
  else if (name == "battery")
    s_.battery = value != 0;
  else if (name == "qnh")
    s_.qnh = value;
  else if (name == "field_elevation") {
    // An aircraft on the ground moves with the field; one in the air keeps its altitude while the
    // ground beneath it changes.
    if (s_.on_ground) s_.altitude = value;
    s_.field_elevation = value;
  } else
    return false;
  publish();
  return true;
}

// The reverse of publish: takes a value in the host's units and stores it in the state's own.
// Returns false without a change for an unknown or computed variable, a value that is not finite,
// or one that has no state behind it. The simulation goes on from the new value, so the next step
// may move it again.
bool Aircraft::set_variable(uint32_t token, double value) {
  const VariableDoc* doc = variable(token);
  if (doc == nullptr || doc->computed || !std::isfinite(value)) return false;
  double v = std::clamp(value, doc->range.min, doc->range.max);
  // Comes after the limiting, so the whole number stays in range: an ignition key of 7.9 becomes 4
  // and one of 2.9 becomes 2.
  if (doc->range.whole) v = std::trunc(v);
  const bool on = v != 0;
  switch (token) {
    // The lights array holds navigation, beacon, taxi and landing light in this order, which
    // key_event, electrics and publish rely on too.
    case 10: s_.lights[0] = on; break;
    case 14: s_.lights[1] = on; break;
    case 619: s_.lights[2] = on; break;
    case 368: s_.lights[3] = on; break;
    case 23: s_.com_mhz = v; break;
    case 24: s_.nav_bcd = static_cast<uint32_t>(v); break;
    case 45: s_.heading = wrap360(v * 180 / PI); break;
    case 61: s_.airspeed = v; break;
    // The host's 1300.7 is stored as 1000 feet per minute.
    case 65: s_.vertical_speed = v * VSI_FACTOR; break;
    // The value is the altitude shown, from which the altimeter's error is taken off: with the
    // setting 0.10 inHg above the day's pressure, a reading of 1100 is stored as 1000 feet.
    // Setting the altimeter afterwards changes the reading, so set that first.
    case 74: s_.altitude = v - (s_.altimeter_setting - s_.qnh) * 1000; break;
    case 76: s_.altimeter_setting = v; break;
    case 83: s_.heading = wrap360(v); break;
    case 130: s_.mixture = v; break;
    // The engine runs on only if the next step finds the key, mixture and fuel fit for it.
    case 131: s_.running = on; break;
    case 132: s_.key = static_cast<int>(v); break;
    // A raw 8000 is 8000 × 0.0125 + 100 = 200 °F.
    case 147: s_.oil_temp = v * 0.0125 + 100; break;
    // A raw 3000 is 3000 / 600 + 55 = 60 psi.
    case 148: s_.oil_pressure = v / 600 + 55; break;
    // Index 1 is the right tank and index 0 the left.
    case 303: s_.fuel[1] = v; break;
    case 304: s_.fuel[0] = v; break;
    case 323: s_.at_rest = v; break;
    case 361: s_.primer_strokes = static_cast<int>(v); break;
    case 363: s_.pitot_heat = on; break;
    case 364: s_.fuel_pump = on; break;
    case 365: s_.heater = on; break;
    case 390: s_.rpm = v; break;
    case 740: s_.avionics = on; break;
    case 753: s_.volts = v; break;
    case 754: s_.amps = v; break;
    default: return false;
  }
  publish();
  return true;
}

// "heading" gives the heading aimed for, "runway" the one the aircraft has now. An unknown name
// gives 0, which is also a valid value; control_doc tells the two apart.
double Aircraft::control(const std::string& name) const {
  if (name == "throttle") return s_.throttle;
  if (name == "climb") return s_.target_climb;
  if (name == "heading") return s_.target_heading;
  if (name == "runway") return s_.heading;
  if (name == "brakes") return s_.brakes;
  if (name == "battery") return s_.battery ? 1 : 0;
  if (name == "qnh") return s_.qnh;
  if (name == "field_elevation") return s_.field_elevation;
  return 0;
}

// Applies one event to the state and publishes at once, so the variables show the change without
// waiting for a step. An event without a case returns early and publishes nothing.
void Aircraft::key_event(uint32_t id, uint32_t value) {
  switch (id) {
    case EVENT_CABIN_HEAT_TOGGLE: s_.heater = !s_.heater; break;
    case EVENT_MAGNETO_DECREASE:
    case EVENT_MAGNETO_OFF: s_.key = 0; break;
    case EVENT_MAGNETO_RIGHT:
    case EVENT_MAGNETO_LEFT_TO_RIGHT: s_.key = 1; break;
    case EVENT_MAGNETO_LEFT: s_.key = 2; break;
    case EVENT_MAGNETO_BOTH: s_.key = 3; break;
    case EVENT_MAGNETO_START:
      s_.key = 4;
      // Each START event restarts the clock by which step decides that the key was let go.
      s_.since_start_event = 0;
      break;
    case EVENT_NAV_MHZ_DOWN:
    case EVENT_NAV_MHZ_UP: {
      const int h = nav_hundredths(s_.nav_bcd);
      // Works on the MHz above 100 and leaves the fraction alone: 117.95 one up is 18, which wraps
      // to 8 and gives 108.95.
      int mhz = h / 100 + (id == EVENT_NAV_MHZ_UP ? 1 : -1);
      if (mhz > 17) mhz = 8;
      if (mhz < 8) mhz = 17;
      s_.nav_bcd = nav_bcd(mhz * 100 + h % 100);
      break;
    }
    case EVENT_NAV_KHZ_DOWN:
    case EVENT_NAV_KHZ_UP: {
      const int h = nav_hundredths(s_.nav_bcd);
      // One unit is 10 kHz, so a step of 5 is 50 kHz. Adding 100 before the remainder keeps it
      // from going negative: from 110.00 down gives 110.95, from 110.95 up gives 110.00, with no
      // carry into the MHz.
      int khz = h % 100 + (id == EVENT_NAV_KHZ_UP ? 5 : -5);
      khz = (khz + 100) % 100;
      s_.nav_bcd = nav_bcd(h / 100 * 100 + khz);
      break;
    }
    case EVENT_NAV_OBS_DOWN: s_.obs = wrap360(s_.obs - 1); break;
    case EVENT_NAV_OBS_UP: s_.obs = wrap360(s_.obs + 1); break;
    case EVENT_COM_FREQUENCY_SET: {
      // 0x2250 gives 2250 hundredths, so 122.50 MHz.
      const double hundredths =
          bcd_digit(value, 3) * 1000.0 + bcd_digit(value, 2) * 100.0 + bcd_digit(value, 1) * 10.0 + bcd_digit(value, 0);
      s_.com_mhz = 100.0 + hundredths / 100.0;
      break;
    }
    case EVENT_MIXTURE_SET:
      // The value is a signed 32-bit number sent as unsigned.
      s_.mixture = std::clamp(static_cast<double>(static_cast<int32_t>(value)), 0.0, 16384.0);
      break;
    case EVENT_NAV_IDENT_OFF: s_.nav_ident = false; break;
    case EVENT_DME_IDENT_OFF: s_.dme_ident = false; break;
    case EVENT_NAV_IDENT_ON: s_.nav_ident = true; break;
    case EVENT_DME_IDENT_ON: s_.dme_ident = true; break;
    case EVENT_ALTIMETER_SETTING_UP:
      // Counting in whole hundredths keeps repeated clicks from gathering rounding errors: 29.92
      // becomes 2993 / 100.
      s_.altimeter_setting = std::min(31.0, std::round(s_.altimeter_setting * 100 + 1) / 100);
      break;
    case EVENT_ALTIMETER_SETTING_DOWN:
      s_.altimeter_setting = std::max(28.7, std::round(s_.altimeter_setting * 100 - 1) / 100);
      break;
    case EVENT_NAV_LIGHTS_ON: s_.lights[0] = true; break;
    case EVENT_NAV_LIGHTS_OFF: s_.lights[0] = false; break;
    case EVENT_BEACON_ON: s_.lights[1] = true; break;
    case EVENT_BEACON_OFF: s_.lights[1] = false; break;
    case EVENT_TAXI_LIGHT_TOGGLE: s_.lights[2] = !s_.lights[2]; break;
    case EVENT_LANDING_LIGHT_TOGGLE: s_.lights[3] = !s_.lights[3]; break;
    case EVENT_FUEL_PUMP_TOGGLE: s_.fuel_pump = !s_.fuel_pump; break;
    case EVENT_PITOT_HEAT_TOGGLE: s_.pitot_heat = !s_.pitot_heat; break;
    case EVENT_AVIONICS_MASTER_TOGGLE: s_.avionics = !s_.avionics; break;
    // The cap is the upper limit that the variable's row gives; engine accepts four strokes at
    // most for a start.
    case EVENT_PRIMER: s_.primer_strokes = std::min(s_.primer_strokes + 1, 10); break;
    default: return;
  }
  publish();
}

// Moves the state on by dt seconds. The order matters: electrics sets the volts that engine needs
// for the starter, engine sets the speed from which flight takes its power, and navigation uses
// the position flight has reached. Publishing last shows the gauges one finished state.
void Aircraft::step(double dt) {
  // Written this way round it refuses NaN as well as zero and negative steps; flight divides by
  // dt.
  if (!(dt > 0)) return;
  if (s_.key == 4) {
    s_.since_start_event += dt;
    // The key springs back before electrics runs, so the starter's load and torque are gone in
    // this same step.
    if (s_.since_start_event > START_SPRING_SECONDS) s_.key = 3;
  }
  electrics(dt);
  engine(dt);
  flight(dt);
  navigation();
  power_failures();
  publish();
}

// As the simulator does: what a dead bus feeds fails, and comes back with
// the power.
void Aircraft::power_failures() {
  bench_.set_system_failure(FAILURE_ELECTRICAL, !s_.battery);
  // The avionics bus hangs on both switches, so turning off the avionics master alone sets this
  // failure and not the electrical one.
  bench_.set_system_failure(FAILURE_AVIONICS, !s_.battery || !s_.avionics);
}

// The battery master (the simulator's; the panel's master switch is the
// module's own and tells the host nothing) puts the battery on the bus; the
// alternator charges above 900 rpm. With it off the bus is dead.
void Aircraft::electrics(double dt) {
  // The volts drop at once instead of decaying, and the charge deficit is kept for when the
  // battery comes back.
  if (!s_.battery) {
    s_.volts = 0;
    s_.amps = 0;
    return;
  }
  const double light_amps[4] = {2.0, 3.0, 4.0, 8.0};
  double load = 0.5;  // instruments
  for (int i = 0; i < 4; ++i)
    if (s_.lights[i]) load += light_amps[i];
  if (s_.avionics) load += 5.0;
  if (s_.pitot_heat) load += 6.0;
  if (s_.fuel_pump) load += 2.0;
  if (s_.key == 4) load += 60.0;  // the starter
  if (s_.running && s_.rpm > 900) {
    // The alternator carries the load and puts back what the starter took.
    s_.charge_deficit = std::max(0.0, s_.charge_deficit - std::min(s_.charge_deficit * 0.05 + 0.001, 0.03) * dt);
    s_.volts = approach(s_.volts, 28.2, 1.0, dt);
    // The charging current grows with what is missing: two seconds of the starter at 60.5 A take
    // 0.034 Ah, which asks for about 1 + 20 = 21 A, settling towards 1 as the deficit goes.
    s_.amps = approach(s_.amps, 1.0 + std::min(25.0, s_.charge_deficit * 600.0), 1.0, dt);
  } else {
    // Amperes times seconds over 3600: the deficit is in ampere-hours.
    s_.charge_deficit += load * dt / 3600.0;
    // The load pulls the voltage down at once, the deficit lastingly. With the starter and
    // instruments alone a full battery heads for 24.6 - 3.6 = 21.0 V; once about 1.5 Ah are
    // missing it falls below the 18 V that engine asks for, and the starter stops.
    s_.volts = approach(s_.volts, std::max(0.0, 24.6 - load * 0.06 - s_.charge_deficit * 2.0), 0.3, dt);
    s_.amps = approach(s_.amps, -load, 0.3, dt);
  }
}

// Decides first whether the engine stops or starts, then moves speed, oil temperature and oil
// pressure towards what that state calls for, and last burns fuel. The later parts use the speed
// just computed.
void Aircraft::engine(double dt) {
  const bool starter = s_.key == 4 && s_.volts > 18.0;
  const double mixture = s_.mixture / 16384.0;
  const bool fuel = s_.fuel[0] + s_.fuel[1] > 0.05;
  // The bus voltage is not among the conditions: a running engine keeps running with the battery
  // off. The mixture limit of 0.1 is 1638 on the lever's scale.
  if (s_.running && (s_.key == 0 || mixture < 0.1 || !fuel)) s_.running = false;

  if (!s_.running && starter) {
    s_.cranking += dt;
    // A cold engine needs priming, and not too much; a warm one starts without.
    const bool warm = s_.oil_temp > 110;
    const bool primed = warm ? s_.primer_strokes <= 4 : s_.primer_strokes >= 1 && s_.primer_strokes <= 4;
    // The starter must have turned for more than 1.5 seconds without a break, with the mixture
    // above 4096 of 16384.
    if (s_.cranking > 1.5 && fuel && mixture > 0.25 && primed) {
      s_.running = true;
      // The strokes are used up, so the next cold start needs priming again.
      s_.primer_strokes = 0;
    }
  } else if (!starter) {
    // Letting go of the key, or a voltage too low for the starter, makes the cranking time count
    // from zero again.
    s_.cranking = 0;
  }

  double target = 0;
  if (s_.running) {
    // Idle gives 650 rpm, half throttle 1575 and full throttle 2500.
    target = 650 + (MAX_RPM - 650) * s_.throttle;
    // A magneto alone runs a little slower: the run-up's magneto check.
    if (s_.key == 1) target -= 75;
    if (s_.key == 2) target -= 100;
    // The factor is exactly 1 at a mixture of 0.6, so the speed does not jump there; at 0.5 it is
    // 0.975.
    if (mixture < 0.6) target *= 0.85 + 0.25 * mixture;
    if (!s_.on_ground) target += s_.airspeed * 1.2;  // the propeller windmills a little faster
    target = std::min(target, 2700.0);
  } else if (starter) {
    target = 180;
  }
  s_.rpm = approach(s_.rpm, target, s_.running || starter ? 0.8 : 1.0, dt);
  // The decay alone would leave a tiny speed for a long time; below 1 rpm the engine counts as
  // standing.
  if (s_.rpm < 1) s_.rpm = 0;

  // Power goes with the square of the speed: 1250 rpm is a quarter. flight uses the same formula.
  const double power = s_.running ? (s_.rpm / MAX_RPM) * (s_.rpm / MAX_RPM) : 0.0;
  // Full power on the ground heads for 120 + 75 + 10 = 205 °F; a stopped engine cools to 59.
  const double oil_target = s_.running ? 120 + 75 * power + (s_.on_ground ? 10 : 0) : 59;
  // Cooling is five times slower than warming, so an engine can be restarted without priming for a
  // while: from 195 °F it takes almost 15 minutes to fall to 110.
  s_.oil_temp = approach(s_.oil_temp, oil_target, s_.running ? 180 : 900, dt);
  double pressure = 0;
  // Cold oil adds up to 15 psi, all of it at 60 °F and none from 150 up. At 2400 rpm that makes 85
  // psi cold and 70 warm.
  if (s_.running) pressure = 25 + 45 * std::min(s_.rpm / 2400, 1.0) + 15 * std::clamp((150 - s_.oil_temp) / 90, 0.0, 1.0);
  else if (starter) pressure = 8;
  s_.oil_pressure = approach(s_.oil_pressure, pressure, 0.7, dt);

  if (s_.running) {
    // Gallons per hour: 5 at full power and full rich, about 1.3 at idle.
    const double gph = 1.0 + 4.0 * power * (0.6 + 0.4 * mixture);
    const double used = gph * dt / 3600.0;
    // Each tank gives half of what is burnt and is held at zero.
    for (double& tank : s_.fuel) tank = std::max(0.0, tank - used / 2);
  }
}

// Moves speed, height, heading and position on by one step, with separate rules for ground and
// air. A take-off or landing changes on_ground here, so the turn, attitude and rest time further
// down already follow the new state.
void Aircraft::flight(double dt) {
  const double power = s_.running ? (s_.rpm / MAX_RPM) * (s_.rpm / MAX_RPM) : 0.0;
  if (s_.on_ground) {
    const double rolling = s_.airspeed > 0 ? 0.4 + 0.012 * s_.airspeed : 0.0;
    // Knots per second. The extra 0.6 below a power of 0.12 keeps an idling aircraft standing
    // without brakes: at 650 rpm the thrust is 7.5 × 0.068 = 0.51. Rolling drag and brakes count
    // only while it moves.
    const double accel = 7.5 * power - rolling - 8.0 * s_.brakes * (s_.airspeed > 0 ? 1 : 0) - (power < 0.12 ? 0.6 : 0);
    s_.airspeed = std::max(0.0, s_.airspeed + accel * dt);
    s_.vertical_speed = 0;
    s_.pitch = s_.airspeed > 50 && s_.target_climb > 0 ? -6 : 0;
    // Without a positive climb asked for, the aircraft goes on rolling however fast it is.
    if (s_.airspeed >= 58 && s_.target_climb > 0) s_.on_ground = false;
  } else {
    // Full power allows 900 feet per minute. Without power the limit is -350, so the aircraft
    // sinks whatever climb is asked for. It stays above -1500, as the clamp below needs its bounds
    // in order.
    const double max_climb = 1250 * power - 350;
    const double wanted = std::clamp(s_.target_climb, -1500.0, max_climb);
    s_.vertical_speed = approach(s_.vertical_speed, wanted, 3.0, dt);
    // Climbing costs speed and sinking gains it: level at full power gives 130 knots, climbing at
    // 900 feet per minute about 89. The floor of 50 stands in for a stall.
    const double speed = std::max(50.0, 45 + 85 * power - s_.vertical_speed / 22);
    s_.airspeed = approach(s_.airspeed, speed, 12.0, dt);
    s_.altitude += s_.vertical_speed / 60.0 * dt;
    // Negative is nose up: a climb of 700 feet per minute gives -5 degrees, and -7 below 70 knots.
    s_.pitch = std::clamp(-s_.vertical_speed / 140.0 - (s_.airspeed < 70 ? 2 : 0), -15.0, 15.0);
    // The sink is part of the test because an aircraft that has just lifted off is still at field
    // elevation.
    if (s_.altitude <= s_.field_elevation && s_.vertical_speed < 0) {
      s_.altitude = s_.field_elevation;
      s_.vertical_speed = 0;
      s_.on_ground = true;
    }
  }
  // Standard-rate turns in the air, slower on the ground and none standing.
  const double rate = s_.on_ground ? std::min(10.0, s_.airspeed) : 3.0;
  // Takes the shorter way, right being positive, and at most what the rate allows in this step:
  // from 350 to 10 is 20 to the right. The last step of a turn lands on the target without
  // overshooting.
  const double turn = std::clamp(wrap180(s_.target_heading - s_.heading), -rate * dt, rate * dt);
  s_.heading = wrap360(s_.heading + turn);
  // Passes the rate actually turned, which is smaller in the last step and zero once on the
  // heading.
  attitude(turn / dt, dt);
  const double distance = s_.airspeed * dt / 3600.0;
  // Headings count clockwise from north, so the sine gives east and the cosine north. There is no
  // wind: airspeed serves as ground speed.
  s_.east_nm += distance * host::same::sin(s_.heading * PI / 180);
  s_.north_nm += distance * host::same::cos(s_.heading * PI / 180);
  // A single step in motion or in the air sets the rest time back to zero.
  s_.at_rest = s_.on_ground && s_.airspeed < 0.5 ? s_.at_rest + dt : 0.0;
}

// The bank follows the bank a coordinated turn at this rate and speed
// needs, a little behind it, so the ball swings out while the aircraft
// rolls in and settles once it is banked; on the ground the wings stay
// level and a turn swings the ball outwards.
void Aircraft::attitude(double turn_rate, double dt) {
  s_.turn_rate = turn_rate;
  const double needed = coordinated_bank_deg(turn_rate, s_.airspeed);
  s_.bank = s_.on_ground ? 0.0 : approach(s_.bank, needed, 1.2, dt);
  // Entering a right turn that needs 10 degrees with the wings still level gives -10, the ball out
  // to the left; it returns to 0 as the bank catches up.
  s_.slip = std::clamp(s_.bank - needed, -15.0, 15.0);
}

void Aircraft::navigation() {
  // Cleared first, so each early return below leaves "no signal" and centred needles.
  to_from_ = 0;
  deviation_ = 0;
  if (!s_.battery || !s_.avionics || s_.nav_bcd != VOR_BCD) return;
  // The vector from the aircraft to the station; positions are measured from the field.
  const double dx = -s_.east_nm, dy = VOR_NORTH_NM - s_.north_nm;
  if (host::same::hypot(dx, dy) > VOR_RANGE_NM) return;
  // East goes first in atan2, which turns its result into a bearing clockwise from north.
  const double bearing_to = wrap360(host::same::atan2(dx, dy) * 180 / PI);
  const double off = wrap180(bearing_to - s_.obs);
  double error = 0;
  if (std::abs(off) <= 90) {
    to_from_ = 1;
    error = off;
  } else {
    to_from_ = -1;
    // Past the station the course is compared with the radial the aircraft is on. With course 0
    // and a bearing to the station of 185 the radial is 5, so the error is -5: the course lies to
    // the left.
    error = wrap180(s_.obs - wrap360(bearing_to + 180));
  }
  // 12.7 units per degree reach the full 127 at 10 degrees; the -5 above gives -63.5.
  deviation_ = std::clamp(error * 12.7, -127.0, 127.0);
}

// A pinned variable keeps its value on the bench while the state behind it goes on changing.
void Aircraft::write(uint32_t token, double value) {
  if (!pinned_.contains(token)) bench_.set(token, value);
}

// Writes the variables from the state, undoing the conversions of set_variable; a formula changed
// in one must be changed in the other, or a value set would read back differently.
void Aircraft::publish() {
  write(TOKEN_NAV_LIGHTS, s_.lights[0]);
  write(TOKEN_BEACON, s_.lights[1]);
  write(TOKEN_TAXI_LIGHT, s_.lights[2]);
  write(TOKEN_LANDING_LIGHT, s_.lights[3]);
  write(TOKEN_COM_FREQUENCY, s_.com_mhz);
  write(TOKEN_NAV_FREQUENCY, s_.nav_bcd);
  write(TOKEN_NAV_COURSE_DEVIATION, deviation_);
  write(TOKEN_NAV_GLIDESLOPE, 0);
  write(TOKEN_NAV_GLIDESLOPE_FLAG, 0);
  write(TOKEN_HEADING_RADIANS, s_.heading * PI / 180);
  write(TOKEN_AIRSPEED, s_.airspeed);
  write(TOKEN_VERTICAL_SPEED, s_.vertical_speed / VSI_FACTOR);
  // Each 0.01 inHg that the setting lies above the day's pressure adds 10 feet to the reading.
  write(TOKEN_ALTITUDE, s_.altitude + (s_.altimeter_setting - s_.qnh) * 1000);
  write(TOKEN_ALTIMETER_SETTING, s_.altimeter_setting);
  write(TOKEN_PITCH, s_.pitch);
  write(TOKEN_BANK, s_.bank);
  write(TOKEN_TURN_RATE, s_.turn_rate);
  write(TOKEN_SLIP, s_.slip);
  write(TOKEN_MAGNETIC_HEADING, s_.heading);
  write(TOKEN_MIXTURE, s_.mixture);
  write(TOKEN_ENGINE_RUNNING, s_.running ? 1 : 0);
  write(TOKEN_IGNITION_KEY, s_.key);
  write(TOKEN_OIL_TEMPERATURE, (s_.oil_temp - 100) / 0.0125);
  write(TOKEN_OIL_PRESSURE, (s_.oil_pressure - 55) * 600);
  write(TOKEN_FUEL_RIGHT, s_.fuel[1]);
  write(TOKEN_FUEL_LEFT, s_.fuel[0]);
  write(TOKEN_PARKED_SECONDS, s_.at_rest);
  write(TOKEN_PRIMER, s_.primer_strokes);
  write(TOKEN_PITOT_HEAT, s_.pitot_heat);
  write(TOKEN_FUEL_PUMP, s_.fuel_pump);
  write(TOKEN_CABIN_HEAT, s_.heater);
  write(TOKEN_ENGINE_RPM, s_.rpm);
  write(TOKEN_AVIONICS_MASTER, s_.avionics);
  write(TOKEN_BUS_VOLTAGE, s_.volts);
  write(TOKEN_BATTERY_CURRENT, s_.amps);
  write(TOKEN_NAV_TO_FROM, to_from_);
}

}  // namespace bench::sim
