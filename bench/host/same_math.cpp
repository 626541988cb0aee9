#include "bench/host/same_math.h"

#include <cmath>
#include <limits>

namespace bench::host::same {

namespace {

constexpr double PI = 3.14159265358979323846;
// π/2 in three parts, each exact in a double times any whole k below 2^20:
// x − k·π/2 loses no bits that matter (Cody and Waite).
constexpr double HALF_PI_1 = 1.5707963267341256e+00;
constexpr double HALF_PI_2 = 6.0771005065061922e-11;
constexpr double HALF_PI_3 = 2.0222662487959506e-21;
constexpr double LN2_HI = 6.93147180369123816490e-01, LN2_LO = 1.90821492927058770002e-10;

// Taylor series about 0 for |r| <= π/4, summed from the smallest term.
double sin_near(double r) {
  const double r2 = r * r;
  double s = 0;
  for (int n = 19; n >= 3; n -= 2) s = (1.0 - s) * r2 / (static_cast<double>(n) * (n - 1));
  return r - r * s;
}
double cos_near(double r) {
  const double r2 = r * r;
  double s = 0;
  for (int n = 20; n >= 2; n -= 2) s = (1.0 - s) * r2 / (static_cast<double>(n) * (n - 1));
  return 1.0 - s;
}

// sin (quadrant 0) or cos (quadrant 1) of x, via the quadrant of x.
double turn(double x, int shift) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  // Far out, whole turns off first: fmod is exact.
  if (std::abs(x) > 1e5) x = std::fmod(x, 2 * PI);
  const double k = std::nearbyint(x / (PI / 2));
  const double r = ((x - k * HALF_PI_1) - k * HALF_PI_2) - k * HALF_PI_3;
  const int quadrant = (static_cast<int>(std::fmod(k, 4.0)) + 4 + shift) % 4;
  switch (quadrant) {
    case 0: return sin_near(r);
    case 1: return cos_near(r);
    case 2: return -sin_near(r);
    default: return -cos_near(r);
  }
}

// atan(t) for 0 <= t <= 1.
double atan_unit(double t) {
  // atan t = π/4 + atan((t − 1)/(t + 1)) brings t within tan(π/8).
  double base = 0;
  if (t > 0.41421356237309503) {
    base = PI / 4;
    t = (t - 1) / (t + 1);
  }
  // Halved once more: atan u = 2·atan(u / (1 + √(1 + u²))).
  const double u = t / (1.0 + std::sqrt(1.0 + t * t));
  const double u2 = u * u;
  double s = 0;
  for (int n = 25; n >= 3; n -= 2) s = 1.0 / n - u2 * s;
  return base + 2 * (u - u * u2 * s);
}

}  // namespace

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0.0;
  const double k = std::nearbyint(x / LN2_HI);
  const double r = (x - k * LN2_HI) - k * LN2_LO;
  double s = 1;
  for (int n = 16; n >= 1; --n) s = 1.0 + s * r / n;
  return std::ldexp(s, static_cast<int>(k));
}

double sin(double x) { return turn(x, 0); }
double cos(double x) { return turn(x, 1); }

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  if (y == 0 && x == 0) return std::signbit(x) ? std::copysign(PI, y) : std::copysign(0.0, y);
  const double ax = std::abs(x), ay = std::abs(y);
  double a = 0;
  if (std::isinf(ax) && std::isinf(ay)) a = PI / 4;
  else if (ay <= ax) a = atan_unit(ay / ax);
  else a = PI / 2 - atan_unit(ax / ay);
  if (std::signbit(x)) a = PI - a;
  return std::copysign(a, y);
}

double hypot(double x, double y) {
  const double ax = std::abs(x), ay = std::abs(y);
  const double big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
  if (std::isinf(big)) return big;
  if (big == 0 || std::isnan(small)) return big + small;
  const double q = small / big;
  return big * std::sqrt(1.0 + q * q);
}

}  // namespace bench::host::same
