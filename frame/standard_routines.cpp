// Every gauge header of a module points at these same routines, so each of
// them acts on the root element of the module's first gauge whichever gauge
// the host called it for.
#include "frame/module.h"

namespace {
ELEMENT_HEADER* first_root() { return module_first_gauge()->elements[0]; }
}  // namespace

void GAUGE_CALL module_init_deinit() {}

void GAUGE_CALL module_query() { host()->element_list_query(first_root()); }
void GAUGE_CALL module_install(uint32_t value) { host()->element_list_install(first_root(), value); }
void GAUGE_CALL module_initialize() { host()->element_list_initialize(first_root()); }
void GAUGE_CALL module_update() { host()->element_list_update(first_root()); }
void GAUGE_CALL module_generate(uint32_t value) { host()->element_list_generate(first_root(), value); }
void GAUGE_CALL module_plot() { host()->element_list_plot(first_root()); }
void GAUGE_CALL module_kill() { host()->element_list_kill(first_root()); }
