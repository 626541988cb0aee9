/*
 * Builds the left tank's sight as a constant-initialised chain from gauge header to background to
 * level, with both elements pointing back to the header.
 */
#include "host_ids.h"
#include "resources/bitmap_ids.h"
#include "vc/fuel_gauge.h"

namespace {

constinit MOVING_IMAGE fuelleft_level = vc_fuel_level(&fuelleft_gauge, bitmaps::VC_FUEL_LEFT, TOKEN_FUEL_LEFT);
// Hangs the level under the background; the null ends the list.
constinit ELEMENT_HEADER* fuelleft_background_next[] = {&fuelleft_level.header, nullptr};
constinit STATIC_IMAGE fuelleft_background = vc_fuel_background(&fuelleft_gauge, fuelleft_background_next);
constinit ELEMENT_HEADER* fuelleft_elements[] = {&fuelleft_background.header, nullptr};
constinit std::array<MOUSERECT, 5> fuelleft_mouse = vc_fuel_mouse();

}  // namespace

constinit GAUGEHDR fuelleft_gauge = gauge_header("fuelleft", fuelleft_elements, fuelleft_mouse.data());
