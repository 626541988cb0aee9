#include "frame/zeffosmall/module_state.h"

// Until the tachometer first reports, the engine counts as running.
constinit double oil_quantity = 200.0;
constinit double engine_hours = 0.0;
constinit int32_t engine_running = 33;
constinit int32_t staged_oil_quantity = 0;
constinit int32_t master_switch = 1;
constinit int32_t starter_enable_switch = 1;
