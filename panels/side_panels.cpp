/*
 * Plays the switch sound and works out a fuel sight level, which drops once the refreshed
 * condition record reads -10 or less.
 */
#include "host_ids.h"
#include "panels/side_panels.h"

#include "frame/module.h"
#include "frame/platform.h"
#include "frame/records.h"

constinit MODULE_VAR light3_record = token(TOKEN_TAXI_LIGHT);
constinit MODULE_VAR light4_record = token(TOKEN_LANDING_LIGHT);
constinit MODULE_VAR fuel_sight_condition_record = token(TOKEN_PITCH);

void play_switch_sound() { play_sound(SWITCH_SOUND); }

double fuel_sight_level(double fuel) {
  host()->lookup_var(&fuel_sight_condition_record);
  if (fuel_sight_condition_record.value.number > -10.0) return fuel;
  // At -10 or below the level sits 2.6 under the fuel value, never under 1.9.
  if (fuel >= 4.5) return (fuel - 4.5) + 1.9;
  // Fuel below 4.5 would take the subtraction under 1.9; at exactly 4.5 both returns give 1.9.
  return 1.9;
}

double GAUGE_CALL fuel_sight_y_cb(MOVING_IMAGE* element) { return fuel_sight_level(element->y_source.value.number); }
