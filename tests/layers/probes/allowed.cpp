// Compiled as a file of the host layer: its own layer and the host
// interface are there to include.
#include "bench/host/bench.h"
#include "gauge_abi.h"
