/*
 * Exports the module's null-terminated gauge table, whose first entry, the left gauge, is what
 * module_first_gauge returns.
 */
#include "frame/module.h"
#include "vc/gauges.h"

extern "C" {
GAUGE_EXPORT constinit LINKAGE<2> Linkage{
    .head = {LINKAGE_MODULE_ID, module_init_deinit, module_init_deinit, 0, 0, LINKAGE_VERSION},
    .gauges = {&fuelleft_gauge, &fuelright_gauge, nullptr},
};
}

GAUGEHDR* module_first_gauge() { return Linkage.gauges[0]; }
