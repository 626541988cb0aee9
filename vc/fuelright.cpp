/*
 * Wires up the right tank's sight from the shared builders, passing in its own bitmap, token and
 * gauge name.
 */
#include "host_ids.h"
#include "resources/bitmap_ids.h"
#include "vc/fuel_gauge.h"

namespace {

constinit MOVING_IMAGE fuelright_level = vc_fuel_level(&fuelright_gauge, bitmaps::VC_FUEL_RIGHT, TOKEN_FUEL_RIGHT);
constinit ELEMENT_HEADER* fuelright_background_next[] = {&fuelright_level.header, nullptr};
constinit STATIC_IMAGE fuelright_background = vc_fuel_background(&fuelright_gauge, fuelright_background_next);
constinit ELEMENT_HEADER* fuelright_elements[] = {&fuelright_background.header, nullptr};
constinit std::array<MOUSERECT, 5> fuelright_mouse = vc_fuel_mouse();

}  // namespace

// Stays outside the unnamed namespace because the linkage table takes its address from another
// file.
constinit GAUGEHDR fuelright_gauge = gauge_header("fuelright", fuelright_elements, fuelright_mouse.data());
