/*
 * Defines the constant-initialised table in which the host stores its function-table pointer.
 */
#include "frame/module.h"

extern "C" {
constinit IMPORT_TABLE ImportTable{{
    {IMPORT_HOST_FUNCTIONS, nullptr},
    {IMPORT_TABLE_END, nullptr},
}};
}
