// The gauge headers of zeffosmall, in `Linkage` order.
#pragma once

#include "gauge_abi.h"

// Declares the headers ahead of their definitions, so that Linkage can take their addresses and a
// gauge's elements can point back to a header defined below them.
extern GAUGEHDR alt_gauge;
extern GAUGEHDR hsi_gauge;
extern GAUGEHDR asi_gauge;
extern GAUGEHDR vsi_gauge;
extern GAUGEHDR rpm_gauge;
extern GAUGEHDR oil_gauge;
extern GAUGEHDR magnetic_compass_gauge;
extern GAUGEHDR com_gauge;
extern GAUGEHDR left_gauge;
extern GAUGEHDR right_gauge;
extern GAUGEHDR oil_level_gauge;
extern GAUGEHDR amp_gauge;
extern GAUGEHDR volt_gauge;
extern GAUGEHDR heater_gauge;
extern GAUGEHDR primer_gauge;
extern GAUGEHDR mixture_gauge;
extern GAUGEHDR ignition_gauge;
extern GAUGEHDR panelswitch_gauge;
