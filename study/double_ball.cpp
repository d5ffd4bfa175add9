/*
 * Iterates z² + c from z_0 = c in midpoint-radius doubles; the binary128 overload only reduces c
 * to two balls for the other. Each round's squares serve both its escape test and the next z.
 */
#include "double_ball.h"

#include <cmath>

using namespace double_ball;

namespace {

// x as a ball: its nearest double, and the gap to it.
ball from(__float128 x) {
  const double m = static_cast<double>(x);
  const __float128 gap = x - m;  // exact in binary128
  const double g = static_cast<double>(gap < 0 ? -gap : gap);
  return {m, g * up + tiny};
}

}  // namespace

int double_ball_escape(__float128 c_re, __float128 c_im, int rounds) {
  const ball cr = from(c_re), ci = from(c_im);
  return double_ball_escape(cr.m, cr.r, ci.m, ci.r, rounds);
}

int double_ball_escape(double center_re, double radius_re, double center_im, double radius_im, int rounds) {
  const ball cr{center_re, radius_re}, ci{center_im, radius_im};
  // With c at most 1e10, the first squares stay near 1e20, far from overflow.
  if (!std::isfinite(cr.m) || !std::isfinite(ci.m) || std::fabs(cr.m) > 1e10 || std::fabs(ci.m) > 1e10) return -2;
  ball re = cr, im = ci;
  ball re2 = sqr(re), im2 = sqr(im);
  for (int k = 0;; ++k) {
    const int above = above_bound(add(re2, im2));
    if (above == 1) return k;
    if (above < 0) return -2;
    if (k + 1 >= rounds) return -1;
    // im goes first because it needs the old re.
    im = add(twice(mul(re, im)), ci);
    re = add(sub(re2, im2), cr);
    re2 = sqr(re);
    im2 = sqr(im);
  }
}
