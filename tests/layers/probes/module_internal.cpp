// Compiled as a file of the host layer: the modules' own files are not there.
#include "frame/platform.h"
