// The stb libraries' declarations (Debian's libstb-dev); their code is
// compiled once, in stb.c.
#pragma once

#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
