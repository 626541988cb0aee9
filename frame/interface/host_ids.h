/* The host's numbers that the panel uses: host variables by token id, key
 * events by event id, panel windows by window id, failures by failure key
 * and help texts by tooltip id. Every such number the modules, the bench
 * and the tests name is named here and nowhere else.
 *
 * What a variable holds and what an event does is the host's; the comments
 * say what the gauges take them for. Events go out with value 0 unless the
 * comment says otherwise.
 */
#pragma once

#include "gauge_abi.h"

/* ---- Host variables (MODULE_VAR.id) --------------------------------------- */

GAUGE_CONSTANTS(uint32_t) {
  /* Flight instruments. */
  TOKEN_AIRSPEED = 61,                  /* the airspeed the dial shows */
  TOKEN_VERTICAL_SPEED = 65,            /* the vertical speed, in the host's units */
  TOKEN_ALTITUDE = 74,                  /* the altitude the altimeter shows; also the
                                           unread source of the engine-hour drums */
  TOKEN_ALTIMETER_SETTING = 76,         /* the pressure setting in the altimeter's window */
  TOKEN_PITCH = 78,                     /* pitch attitude, degrees, negative nose up: at
                                           -10 or below the side panels' fuel sights shift */
  TOKEN_MAGNETIC_HEADING = 83,          /* degrees, for the compass card */
  TOKEN_HEADING_RADIANS = 45,           /* turns the navigation receiver's course card */

  /* Radios. */
  TOKEN_COM_FREQUENCY = 23,             /* source of the active window; the radio shows its own */
  TOKEN_COM_STANDBY_FREQUENCY = 617,    /* source of the standby window, likewise unread */
  /* An integer: the frequency above 100 MHz in hundredths, four BCD digits. */
  TOKEN_NAV_FREQUENCY = INTEGER_VAR_NAV_FREQUENCY,
  TOKEN_NAV_COURSE_DEVIATION = 40,      /* the course deviation needle */
  TOKEN_NAV_GLIDESLOPE = 41,            /* the glideslope needle */
  TOKEN_NAV_GLIDESLOPE_FLAG = 44,       /* positive hides the GS flag; also the unread
                                           source of the receiver's knob and the radio's icons */
  TOKEN_NAV_CARD_Y = 77,                /* the course card's y source, at scale 0 */
  TOKEN_NAV_TO_FROM = 853,              /* positive TO, negative FROM, 0 NAV */
  TOKEN_AVIONICS_MASTER = 740,          /* the receiver's flags show only while exactly 1 */

  /* Engine. */
  TOKEN_ENGINE_RPM = 390,               /* the tachometer's needle */
  TOKEN_ENGINE_RUNNING = 131,           /* truncated, nonzero while the engine runs */
  TOKEN_OIL_TEMPERATURE = 147,          /* the host's raw oil temperature */
  TOKEN_OIL_PRESSURE = 148,             /* the host's raw oil pressure */
  TOKEN_PARKED_SECONDS = 323,           /* the oil service window opens only above 10 */
  TOKEN_OIL_LEVEL_ICONS = 240,          /* the unread source of the oil service window's icons */
  TOKEN_MIXTURE = 130,                  /* the mixture lever, 0 to 16384 */
  /* An integer: the key's position, 0 to 4. */
  TOKEN_IGNITION_KEY = INTEGER_VAR_IGNITION_KEY,
  TOKEN_PRIMER = 361,                   /* the unread source of the primer knob */
  TOKEN_CABIN_HEAT = 365,               /* the heat knob's picture */

  /* Electrics, lights and fuel. */
  TOKEN_BUS_VOLTAGE = 753,              /* the voltmeter */
  TOKEN_BATTERY_CURRENT = 754,          /* the ammeter */
  TOKEN_NAV_LIGHTS = 10,                /* the left panel's first light */
  TOKEN_BEACON = 14,                    /* its second light; also the unread source of
                                           three switches of the right panel */
  TOKEN_TAXI_LIGHT = 619,               /* its third light, 0.0 or 1.0 */
  TOKEN_LANDING_LIGHT = 368,            /* its fourth light, 0.0 or 1.0 */
  TOKEN_PITOT_HEAT = 363,               /* a switch of the right panel */
  TOKEN_FUEL_PUMP = 364,                /* the right panel's large switch */
  TOKEN_FUEL_LEFT = 304,                /* the left tank */
  TOKEN_FUEL_RIGHT = 303,               /* the right tank */
};

/* ---- Key events (trigger_key_event, MOUSERECT.event_id) ------------------ */

GAUGE_CONSTANTS(uint32_t) {
  /* Flight instruments: the altimeter's setting knob (mouse areas). */
  EVENT_ALTIMETER_SETTING_UP = 65883,   /* 0x1015B */
  EVENT_ALTIMETER_SETTING_DOWN = 65884, /* 0x1015C */

  /* Navigation receiver. */
  EVENT_NAV_OBS_DOWN = 65662,           /* 0x1007E, course knob (mouse area) */
  EVENT_NAV_OBS_UP = 65663,             /* 0x1007F, course knob (mouse area) */
  EVENT_NAV_MHZ_DOWN = 65640,           /* 0x10068, frequency knob (mouse area) */
  EVENT_NAV_MHZ_UP = 65641,             /* 0x10069 */
  EVENT_NAV_KHZ_DOWN = 65642,           /* 0x1006A */
  EVENT_NAV_KHZ_UP = 65643,             /* 0x1006B */
  EVENT_NAV_IDENT_OFF = 65832,          /* 0x10128, leaving the ident position */
  EVENT_DME_IDENT_OFF = 65834,          /* 0x1012A, right after it */
  EVENT_NAV_IDENT_ON = 65837,           /* 0x1012D, entering the ident position */
  EVENT_DME_IDENT_ON = 65839,           /* 0x1012F, right after it */

  /* Communication radio. */
  EVENT_COM_FREQUENCY_SET = 65707,      /* 0x100AB; value: the active frequency above
                                           100 MHz in hundredths, four BCD digits */

  /* Engine controls and ignition key. */
  EVENT_CABIN_HEAT_TOGGLE = 65571,      /* 0x10023, the heat knob (mouse area) */
  EVENT_PRIMER = 66344,                 /* 0x10328, one stroke */
  EVENT_MIXTURE_SET = 65773,            /* 0x100ED; value: the lever, 0 to 16384 */
  /* The ignition key asks for these by its position (TOKEN_IGNITION_KEY). */
  EVENT_MAGNETO_OFF = 65927,            /* 0x10187, turned down at 0 */
  EVENT_MAGNETO_DECREASE = 65635,       /* 0x10063, down from 1 */
  EVENT_MAGNETO_RIGHT = 65929,          /* 0x10189, up from 0, down from 3 */
  EVENT_MAGNETO_LEFT = 65930,           /* 0x1018A, up from 1, down from 4, and at
                                           any position outside 0 to 4 */
  EVENT_MAGNETO_LEFT_TO_RIGHT = 66023,  /* 0x101E7, down from 2 */
  EVENT_MAGNETO_BOTH = 66126,           /* 0x1024E, up from 2 */
  EVENT_MAGNETO_START = 65931,          /* 0x1018B, up from 3 and 4, only with the
                                           panel's starter switch on */

  /* Side panels. */
  EVENT_NAV_LIGHTS_ON = 66056,          /* 0x10208, resent while it holds */
  EVENT_NAV_LIGHTS_OFF = 66057,         /* 0x10209 */
  EVENT_BEACON_ON = 66059,              /* 0x1020B */
  EVENT_BEACON_OFF = 66060,             /* 0x1020C */
  EVENT_TAXI_LIGHT_TOGGLE = 66379,      /* 0x1034B, inverts TOKEN_TAXI_LIGHT */
  EVENT_LANDING_LIGHT_TOGGLE = 66239,   /* 0x102BF, inverts TOKEN_LANDING_LIGHT */
  EVENT_FUEL_PUMP_TOGGLE = 66241,       /* 0x102C1, the large switch (mouse area) */
  EVENT_PITOT_HEAT_TOGGLE = 66242,      /* 0x102C2 */
  EVENT_AVIONICS_MASTER_TOGGLE = 66293, /* 0x102F5 */
};

/* ---- Panel windows (panel_window_toggle) ---------------------------------- */

/* Windows of the aircraft's panel configuration, named after what it puts
 * there: mostly a close-up of the gauge whose face opens it. */
GAUGE_CONSTANTS(uint32_t) {
  WINDOW_ALTIMETER = 100,
  WINDOW_NAV_RECEIVER = 200,
  WINDOW_AIRSPEED = 300,
  WINDOW_OIL_SERVICE = 500,             /* holds oil_level, whose OK and CANCEL close it */
  WINDOW_VERTICAL_SPEED = 600,
  WINDOW_TACHOMETER = 900,
  WINDOW_OIL_GAUGE = 1000,              /* what a click on the oil gauge opens instead
                                           of the service window */
  WINDOW_MAGNETIC_COMPASS = 1100,
  WINDOW_ENGINE_CONTROLS = 1500,
  WINDOW_RADIO_STACK = 1600,
  WINDOW_LEFT_PANEL = 1700,
  WINDOW_RIGHT_PANEL = 1800,
  WINDOW_VOLTMETER = 2000,
  WINDOW_AMMETER = 2100,
  WINDOW_FLIGHT_INSTRUMENTS = 2200,
};

/* ---- Failure keys (FAILURE_RECORD.key) ------------------------------------ */

/* Which failure a key stands for is the host's; the names say which
 * elements carry it. */
GAUGE_CONSTANTS(uint32_t) {
  FAILURE_KEY_PITOT_STATIC = 3,         /* airspeed, vertical speed and the altimeter's
                                           ten-thousands needle */
  FAILURE_KEY_AIRSPEED_INDICATOR = 6,   /* the airspeed needle */
  FAILURE_KEY_ALTIMETER = 7,            /* the altimeter's ten-thousands needle */
  FAILURE_KEY_COM_RADIO = 9,            /* the com radio's texts and lamp and the
                                           navigation frequency text */
  FAILURE_KEY_MAGNETIC_COMPASS = 12,    /* the compass card */
  FAILURE_KEY_NAV_RECEIVER = 13,        /* the navigation needles and course card */
  FAILURE_KEY_NAV_INDICATOR = 14,       /* the same elements */
  FAILURE_KEY_VERTICAL_SPEED_INDICATOR = 19, /* the vertical speed needle */
  FAILURE_KEY_AVIONICS = 20,            /* every radio and navigation element with a
                                           failure list */
  FAILURE_KEY_ELECTRICAL = 21,          /* the same elements */
};

/* ---- Tooltips (MOUSERECT.tooltip_id of a parent area) --------------------- */

/* The host's help texts, named after what the gauges show them over. */
GAUGE_CONSTANTS(uint32_t) {
  TOOLTIP_PRIMER = 41021,
  TOOLTIP_COM_RADIO = 42753,
  TOOLTIP_NAV_FREQUENCY_KNOB = 42772,
  TOOLTIP_AIRSPEED = 43778,             /* also over the oil service window */
  TOOLTIP_ALTIMETER = 43783,
  TOOLTIP_ELECTRICAL_METER = 43787,     /* the ammeter and the voltmeter */
  TOOLTIP_CABIN_HEAT = 43802,
  TOOLTIP_FUEL_QUANTITY = 43814,        /* the side panels and the virtual cockpit's sights */
  TOOLTIP_TACHOMETER = 43823,
  TOOLTIP_ALTIMETER_SETTING_KNOB = 43834,
  TOOLTIP_IGNITION = 43845,
  TOOLTIP_OIL = 43854,
  TOOLTIP_MIXTURE = 43883,
  TOOLTIP_NAV_RECEIVER = 43890,
  TOOLTIP_COURSE_SELECTOR = 43891,
  TOOLTIP_VERTICAL_SPEED = 43894,
  TOOLTIP_MAGNETIC_COMPASS = 43895,
};
