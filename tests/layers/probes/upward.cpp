// Compiled as a file of the host layer: the simulation above it is not there.
#include "bench/sim/cockpit.h"
