// Oil quantity and engine hours kept in two text files between runs of the
// host, relative to its current directory.
#pragma once

// Reads both files into `oil_quantity` and `engine_hours`, then stages the
// oil amount. A variable whose file holds no good number keeps its value.
void load_engine_state();

// Writes both variables back.
void save_engine_state();
