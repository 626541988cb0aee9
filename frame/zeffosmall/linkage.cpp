/*
 * Builds the exported table that lists the module's gauges, and hands its first entry to the
 * standard routines.
 */
#include "frame/zeffosmall/gauges.h"
#include "frame/module.h"

// The module's gauges in their fixed order; the host sees them so.
extern "C" {
// The 18 counts the gauges without the closing null, so it must change with the list.
GAUGE_EXPORT constinit LINKAGE<18> Linkage{
    .head = {LINKAGE_MODULE_ID, module_init_deinit, module_init_deinit, 0, 0, LINKAGE_VERSION},
    .gauges =
        {
            &alt_gauge,
            &hsi_gauge,
            &asi_gauge,
            &vsi_gauge,
            &rpm_gauge,
            &oil_gauge,
            &magnetic_compass_gauge,
            &com_gauge,
            &left_gauge,
            &right_gauge,
            &oil_level_gauge,
            &amp_gauge,
            &volt_gauge,
            &heater_gauge,
            &primer_gauge,
            &mixture_gauge,
            &ignition_gauge,
            &panelswitch_gauge,
            nullptr,
        },
};
}

// Returns alt_gauge as long as it stays at index 0.
GAUGEHDR* module_first_gauge() { return Linkage.gauges[0]; }
