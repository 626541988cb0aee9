// exp, sin, cos, atan2 and hypot computed the same on every build: only
// + - * / and sqrt, which IEEE arithmetic rounds alike everywhere. The C
// libraries' own (glibc's, msvcrt's) differ in the last bits, and a flight
// flown on Linux and on Windows must give the same numbers to the last bit.
// Within a few units in the last place of the exact value.
#pragma once

namespace bench::host::same {

double exp(double x);
double sin(double x);
double cos(double x);
double atan2(double y, double x);
double hypot(double x, double y);

}  // namespace bench::host::same
