#include "double_ball.h"

#include <cmath>

namespace {

constexpr double u = 0x1p-53;     // unit roundoff
constexpr double up = 1 + 16 * u;  // covers the few roundings of each radius
constexpr double tiny = 0x1p-1000;  // covers absolute errors near underflow

struct dball {
  double m, r;  // the value lies in [m − r, m + r]
};

dball from(__float128 x) {
  const double m = static_cast<double>(x);
  const __float128 gap = x - m;  // exact in binary128
  const double g = static_cast<double>(gap < 0 ? -gap : gap);
  return {m, g * up + tiny};
}

dball add(dball a, dball b) {
  const double m = a.m + b.m;
  return {m, (a.r + b.r + u * std::fabs(m)) * up + tiny};
}

dball sub(dball a, dball b) {
  const double m = a.m - b.m;
  return {m, (a.r + b.r + u * std::fabs(m)) * up + tiny};
}

dball mul(dball a, dball b) {
  const double m = a.m * b.m;
  return {m, (std::fabs(a.m) * b.r + a.r * std::fabs(b.m) + a.r * b.r + u * std::fabs(m)) * up + tiny};
}

dball sqr(dball a) {
  const double m = a.m * a.m;
  return {m, (2 * std::fabs(a.m) * a.r + a.r * a.r + u * m) * up + tiny};
}

}  // namespace

int double_ball_escape(__float128 c_re, __float128 c_im, int rounds) {
  const dball cr = from(c_re), ci = from(c_im);
  return double_ball_escape(cr.m, cr.r, ci.m, ci.r, rounds);
}

int double_ball_escape(double center_re, double radius_re, double center_im, double radius_im, int rounds) {
  const dball cr{center_re, radius_re}, ci{center_im, radius_im};
  if (!std::isfinite(cr.m) || !std::isfinite(ci.m) || std::fabs(cr.m) > 1e10 || std::fabs(ci.m) > 1e10) return -2;
  dball re = cr, im = ci;
  dball re2 = sqr(re), im2 = sqr(im);
  for (int k = 0;; ++k) {
    const dball s = add(re2, im2);
    if (s.m - s.r > 4 * (1 + 4 * u)) return k;
    if (!(s.m + s.r < 4 * (1 - 4 * u))) return -2;
    if (k + 1 >= rounds) return -1;
    dball twice = mul(re, im);
    twice.m *= 2;
    twice.r *= 2;
    im = add(twice, ci);
    re = add(sub(re2, im2), cr);
    re2 = sqr(re);
    im2 = sqr(im);
  }
}
