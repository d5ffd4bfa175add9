#pragma once
// The escape of c in midpoint-radius balls of machine double: every rounding
// of each operation is added to the radius, so an escape test the ball decides
// is proved. It costs a few nanoseconds a round where Arb costs a hundred, and
// decides most points of a study's own-c questions; the rest go to Arb.

#include <cmath>

#include "lab_rules.h"

namespace double_ball {

constexpr double u = 0x1p-53;       // unit roundoff
constexpr double up = 1 + 16 * u;   // covers the few roundings of each radius
constexpr double tiny = 0x1p-1000;  // covers absolute errors near underflow

// A value known to lie in [m − r, m + r].
struct ball {
  double m, r;
};

inline ball add(ball a, ball b) {
  const double m = a.m + b.m;
  return {m, (a.r + b.r + u * std::fabs(m)) * up + tiny};
}
inline ball sub(ball a, ball b) {
  const double m = a.m - b.m;
  return {m, (a.r + b.r + u * std::fabs(m)) * up + tiny};
}
inline ball mul(ball a, ball b) {
  const double m = a.m * b.m;
  return {m, (std::fabs(a.m) * b.r + a.r * std::fabs(b.m) + a.r * b.r + u * std::fabs(m)) * up + tiny};
}
inline ball sqr(ball a) {
  const double m = a.m * a.m;
  return {m, (2 * std::fabs(a.m) * a.r + a.r * a.r + u * m) * up + tiny};
}
inline ball twice(ball a) { return {2 * a.m, 2 * a.r}; }  // exact

// The escape test's bound; a ball decides the test only when it lies clear of
// the bound by more than 4u of it.
constexpr double bound = lab::escape_bound.value;

// 1 when the ball's value is surely above the escape bound (it escaped), 0
// when surely at or below it, -1 when it cannot say.
inline int above_bound(ball s) {
  if (lab::escaped(s.m - s.r, bound * (1 + 4 * u))) return 1;
  if (s.m + s.r < bound * (1 - 4 * u)) return 0;
  return -1;
}

}  // namespace double_ball

// c's escape round within `rounds` (z_0 = c), -1 when it never escapes, or -2
// when some round's test is too close to the escape bound for these balls (or c too large).
int double_ball_escape(__float128 c_re, __float128 c_im, int rounds);

// The same for every c within `radius` of `center` in each part at once: a
// round it returns is the escape round of each of them.
int double_ball_escape(double center_re, double radius_re, double center_im, double radius_im, int rounds);
