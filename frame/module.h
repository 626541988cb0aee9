// What every gauge module has: the exported import table, the host's
// function table as read from it, the seven standard routines and the empty
// init routine.
#pragma once

#include "gauge_abi.h"

#if defined(_WIN32)
#define GAUGE_EXPORT __declspec(dllexport)
#else
#define GAUGE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" GAUGE_EXPORT IMPORT_TABLE ImportTable;

// Read at every call: the host may fill the table at any time before it
// calls us, and nothing keeps a copy.
inline HOST_FUNCTIONS* host() {
  return static_cast<HOST_FUNCTIONS*>(ImportTable.entries[0].pointer);
}

// Defined beside each module's `Linkage`: its first gauge header.
GAUGEHDR* module_first_gauge();

void GAUGE_CALL module_init_deinit();
void GAUGE_CALL module_query();
void GAUGE_CALL module_install(uint32_t value);
void GAUGE_CALL module_initialize();
void GAUGE_CALL module_update();
void GAUGE_CALL module_generate(uint32_t value);
void GAUGE_CALL module_plot();
void GAUGE_CALL module_kill();
