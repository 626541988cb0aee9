#include "frame/gauges_zeffosmall.h"
#include "frame/module.h"

// Gauges join the list, in their fixed order, as they are built.
extern "C" {
GAUGE_EXPORT constinit LINKAGE<6> Linkage{
    .head = {LINKAGE_MODULE_ID, module_init_deinit, module_init_deinit, 0, 0, LINKAGE_VERSION},
    .gauges =
        {
            &alt_gauge,
            &hsi_gauge,
            &asi_gauge,
            &vsi_gauge,
            &magnetic_compass_gauge,
            &com_gauge,
            nullptr,
        },
};
}

GAUGEHDR* module_first_gauge() { return Linkage.gauges[0]; }
