#include "frame/gauges_zeffosmall.h"
#include "frame/module.h"

// Gauges join the list, in their fixed order, as they are built.
extern "C" {
GAUGE_EXPORT constinit LINKAGE<9> Linkage{
    .head = {LINKAGE_MODULE_ID, module_init_deinit, module_init_deinit, 0, 0, LINKAGE_VERSION},
    .gauges =
        {
            &asi_gauge,
            &vsi_gauge,
            &rpm_gauge,
            &oil_gauge,
            &oil_level_gauge,
            &heater_gauge,
            &primer_gauge,
            &mixture_gauge,
            &ignition_gauge,
            nullptr,
        },
};
}

GAUGEHDR* module_first_gauge() { return Linkage.gauges[0]; }
