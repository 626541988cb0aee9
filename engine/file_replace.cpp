/*
 * Renames one file over another through the platform's own call and turns its result into a bool.
 */
#include "engine/file_replace.h"

#if defined(_WIN32)
#include <windows.h>

bool replace_file(const char* from, const char* to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0; }
#else
#include <cstdio>

bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }
#endif
