// The bench's stand-ins for the two instruments the real aircraft takes
// from the simulator itself: an attitude indicator and a turn coordinator.
// Not part of the release. Written as any gauge developer writes a module,
// from the host interface alone, and the README's example of one.
#include <cstdint>

#include "standin_bitmaps.h"
#include "gauge_abi.h"

#if defined(_WIN32)
#define STANDIN_EXPORT __declspec(dllexport)
#else
#define STANDIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
STANDIN_EXPORT constinit IMPORT_TABLE ImportTable{{
    {IMPORT_HOST_FUNCTIONS, nullptr},
    {IMPORT_TABLE_END, nullptr},
}};
}

namespace {

// The host variables these read (the bench's simulated aircraft writes them).
constexpr uint32_t PITCH_DEGREES = 78;    // negative nose up
constexpr uint32_t BANK_DEGREES = 79;     // positive right wing down
constexpr uint32_t TURN_RATE = 80;        // degrees per second, positive right
constexpr uint32_t SLIP_DEGREES = 81;     // the ball, positive right
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// The host's table, read at every call: it is filled before our first one.
HOST_FUNCTIONS* host() { return static_cast<HOST_FUNCTIONS*>(ImportTable.entries[0].pointer); }

double clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

constexpr MODULE_VAR var(uint32_t id) { return MODULE_VAR{id, 0, {0.0}}; }
constexpr ELEMENT_HEADER header(uint32_t kind, int32_t bitmap, PIXPOINT at, PIXPOINT offset, GAUGEHDR* gauge,
                                ELEMENT_HEADER** next, uint32_t flags) {
  return ELEMENT_HEADER{kind, bitmap, at, offset, gauge, next, nullptr, flags};
}

// Each gauge's routines hand the host that gauge's own root element.
template <STATIC_IMAGE* Root>
struct Routines {
  static void GAUGE_CALL query() { host()->element_list_query(&Root->header); }
  static void GAUGE_CALL install(uint32_t v) { host()->element_list_install(&Root->header, v); }
  static void GAUGE_CALL initialize() { host()->element_list_initialize(&Root->header); }
  static void GAUGE_CALL update() { host()->element_list_update(&Root->header); }
  static void GAUGE_CALL generate(uint32_t v) { host()->element_list_generate(&Root->header, v); }
  static void GAUGE_CALL draw() { host()->element_list_plot(&Root->header); }
  static void GAUGE_CALL kill() { host()->element_list_kill(&Root->header); }
};

template <STATIC_IMAGE* Root>
constexpr GAUGEHDR gauge(const char* name, ELEMENT_HEADER** elements, MOUSERECT* mouse) {
  using R = Routines<Root>;
  return GAUGEHDR{GAUGE_HEADER_VERSION, name, elements, R::query, R::install, R::initialize, R::update,
                  R::generate, R::draw, R::kill, 80, 0, mouse, nullptr};
}

// No clicks: one outer area and the gauge's own, nothing in them.
constexpr MOUSERECT area(uint32_t kind, int32_t w = 0, int32_t h = 0) {
  return MOUSERECT{kind, 0, 0, w, h, CURSOR_NONE, 0, 0, 0, nullptr, 0};
}
constinit MOUSERECT attitude_mouse[] = {area(MOUSE_PARENT), area(MOUSE_PARENT, 512, 512), area(MOUSE_END_OF_PARENT),
                                        area(MOUSE_END_OF_PARENT), area(MOUSE_END_OF_LIST)};
constinit MOUSERECT turn_mouse[] = {area(MOUSE_PARENT), area(MOUSE_PARENT, 512, 512), area(MOUSE_END_OF_PARENT),
                                    area(MOUSE_END_OF_PARENT), area(MOUSE_END_OF_LIST)};

// Attitude indicator ----------------------------------------------------------

extern GAUGEHDR attitude_gauge;

// The card turns against the bank (the horizon stays level as the aircraft
// rolls) and moves down as the nose comes up, within its travel.
double GAUGE_CALL attitude_bank_cb(SPRITE* s) { return s->rotation_source.value.number / DEGREES_PER_RADIAN; }
double GAUGE_CALL attitude_pitch_cb(SPRITE* s) {
  return clamp(s->y_source.value.number, -standin::PITCH_LIMIT, standin::PITCH_LIMIT);
}

constinit STATIC_IMAGE attitude_bezel{header(ELEMENT_STATIC_IMAGE, standin::ATTITUDE_BEZEL, {0, 0}, {0, 0},
                                             &attitude_gauge, nullptr, DRAW_TRANSPARENT)};
constinit ELEMENT_HEADER* attitude_card_next[] = {&attitude_bezel.header, nullptr};

constinit SPRITE attitude_card{
    header(ELEMENT_SPRITE, standin::HORIZON_CARD, {0, 0}, {standin::CENTRE, standin::CENTRE}, &attitude_gauge,
           attitude_card_next, DRAW_TRANSPARENT | DRAW_ERASE),
    var(TOKEN_NONE), 0.0,
    var(PITCH_DEGREES), -standin::PITCH_PIXELS,
    var(BANK_DEGREES), 1.0,
    1.0f, 1.0f,
    nullptr, attitude_pitch_cb, attitude_bank_cb};
constinit ELEMENT_HEADER* attitude_case_next[] = {&attitude_card.header, nullptr};

constinit STATIC_IMAGE attitude_case{header(ELEMENT_STATIC_IMAGE, standin::ATTITUDE_CASE, {0, 0}, {0, 0},
                                            &attitude_gauge, attitude_case_next, DRAW_TRANSPARENT)};
constinit ELEMENT_HEADER* attitude_elements[] = {&attitude_case.header, nullptr};

constinit GAUGEHDR attitude_gauge = gauge<&attitude_case>("attitude", attitude_elements, attitude_mouse);

// Turn coordinator ------------------------------------------------------------

extern GAUGEHDR turn_gauge;

// The symbol's wing reaches the L or R mark at a standard-rate turn, 3
// degrees a second, and stops a little beyond.
double GAUGE_CALL turn_rate_cb(NEEDLE* n) {
  return clamp(n->source.value.number / 3.0 * standin::STANDARD_RATE_DEG, -1.5 * standin::STANDARD_RATE_DEG,
               1.5 * standin::STANDARD_RATE_DEG);
}
// The ball's arm hangs straight down (90 degrees) and swings a degree for a
// degree of slip; to the right is towards 0.
double GAUGE_CALL turn_ball_cb(NEEDLE* n) {
  return 90.0 - clamp(n->source.value.number, -standin::SLIP_LIMIT, standin::SLIP_LIMIT);
}

constinit STATIC_IMAGE turn_wires{header(ELEMENT_STATIC_IMAGE, standin::TURN_WIRES,
                                         {standin::CENTRE - 40, standin::BALL_PIVOT_Y + standin::BALL_ARM - 35}, {0, 0},
                                         &turn_gauge, nullptr, DRAW_TRANSPARENT)};
constinit ELEMENT_HEADER* turn_ball_next[] = {&turn_wires.header, nullptr};

constinit NEEDLE turn_ball{header(ELEMENT_NEEDLE, standin::TURN_BALL, {standin::CENTRE, standin::BALL_PIVOT_Y}, {0, 20},
                                  &turn_gauge, turn_ball_next, DRAW_TRANSPARENT | DRAW_ERASE),
                           var(SLIP_DEGREES), nullptr, 0, 30, turn_ball_cb};
constinit ELEMENT_HEADER* turn_aircraft_next[] = {&turn_ball.header, nullptr};

constinit NEEDLE turn_aircraft{
    header(ELEMENT_NEEDLE, standin::TURN_AIRCRAFT, {standin::CENTRE, standin::TURN_AIRCRAFT_Y},
           {standin::TURN_AIRCRAFT_PIVOT_X, standin::TURN_AIRCRAFT_PIVOT_Y}, &turn_gauge, turn_aircraft_next,
           DRAW_TRANSPARENT | DRAW_ERASE),
    var(TURN_RATE), nullptr, 0, 30, turn_rate_cb};
constinit ELEMENT_HEADER* turn_face_next[] = {&turn_aircraft.header, nullptr};

constinit STATIC_IMAGE turn_face{header(ELEMENT_STATIC_IMAGE, standin::TURN_FACE, {0, 0}, {0, 0}, &turn_gauge,
                                        turn_face_next, DRAW_TRANSPARENT)};
constinit ELEMENT_HEADER* turn_elements[] = {&turn_face.header, nullptr};

constinit GAUGEHDR turn_gauge = gauge<&turn_face>("turn_coordinator", turn_elements, turn_mouse);

void GAUGE_CALL nothing() {}

}  // namespace

extern "C" {
STANDIN_EXPORT constinit LINKAGE<2> Linkage{
    .head = {LINKAGE_MODULE_ID, nothing, nothing, 0, 0, LINKAGE_VERSION},
    .gauges = {&attitude_gauge, &turn_gauge, nullptr},
};
}
