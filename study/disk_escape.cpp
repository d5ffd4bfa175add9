#include "disk_escape.h"

#include <cmath>

#include "arb_values.h"
#include "cheap_bounds.h"
#include "lab_rules.h"

namespace {

constexpr double u = 0x1p-53;       // unit roundoff of double
constexpr double up = 1 + 16 * u;   // more than the few roundings of each expression
constexpr double tiny = 0x1p-1000;  // covers absolute errors near underflow
constexpr double bound = lab::escape_bound.value;

// An upper bound of |x| in double.
double magnitude_up(const arf_t x) { return std::fabs(arf_get_d(x, ARF_RND_UP)); }

// An upper bound of |re + i·im| from the midpoints of the two balls.
double modulus_up(const arb_t re, const arb_t im) {
  const double a = magnitude_up(arb_midref(re)), b = magnitude_up(arb_midref(im));
  return std::sqrt((a * a + b * b) * up) * up;
}

enum class test { escaped, inside, open, tight };

// Whether |z|² > bound, where s holds |m|² and |z − m| ≤ r for |m| ≤ m_abs:
// |z|² then lies within 2·|m|·r + r² of |m|².
test escape_test(arb_t s, double m_abs, double r, long prec) {
  const double e = (2 * m_abs * r + r * r) * up + tiny;
  bool ok;
  const cheap::interval s_i = cheap::of_ball(s, ok);
  if (ok) {
    // Each of the two sums rounds once, by less than u of its value.
    const double lo = s_i.lo - e, hi = s_i.hi + e;
    if (lab::escaped(lo * (1 - 4 * u), bound)) return test::escaped;
    if (hi * (1 + 4 * u) <= bound) return test::inside;
  }
  mag_t err;
  mag_init(err);
  mag_set_d(err, e);
  arb_add_error_mag(s, err);
  mag_clear(err);
  arb_t b;
  arb_init(b);
  arb_set_d(b, bound);
  const test t = arb_gt(s, b) ? test::escaped : arb_le(s, b) ? test::inside : test::open;
  arb_clear(b);
  if (t != test::open) return t;
  // The radius never falls below `tiny`: past about 1,000 bits that is as narrow as a disk gets.
  const long narrowest = prec < 960 ? prec : 960;
  return arb_rel_accuracy_bits(s) >= narrowest - 24 ? test::tight : test::open;
}

}  // namespace

int double_disk_escape(double c_re, double c_im, double c_radius, int rounds) {
  if (!std::isfinite(c_re) || !std::isfinite(c_im) || std::fabs(c_re) > 1e10 || std::fabs(c_im) > 1e10)
    return disk_open;
  double mr = c_re, mi = c_im, r = c_radius;
  for (int k = 0;; ++k) {
    const double re2 = mr * mr, im2 = mi * mi;
    // |m|² as computed is within 2u of itself; |z|² within 2·|m|·r + r² of |m|².
    const double m2 = re2 + im2, m_abs = std::sqrt(m2 * up) * up;
    const double e = (2 * m_abs * r + r * r + 2 * u * m2) * up + tiny;
    if (lab::escaped((m2 - e) * (1 - 4 * u), bound)) return k;
    if (!((m2 + e) * (1 + 4 * u) <= bound)) return disk_open;
    if (k + 1 >= rounds) return disk_never;
    // Each part of m² + c rounds at most three times, each by u of a value below |m|² + |c| + |part|.
    const double t = 2 * mr * mi;
    const double nr = (re2 - im2) + c_re, ni = t + c_im;
    const double rounding = 2 * u * (3 * m2 + std::fabs(c_re) + std::fabs(c_im) + std::fabs(nr) + std::fabs(ni));
    r = ((2 * m_abs * r + r * r + c_radius + rounding) * up) + tiny;
    if (!(r < 1)) return disk_open;
    mr = nr;
    mi = ni;
  }
}

namespace {

// s + e = a + b exactly (Knuth's two-sum).
inline void two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  const double b_part = s - a;
  e = (a - (s - b_part)) + (b - b_part);
}

// p + e = a·b exactly but for underflow (then within 2^-1074): e from the fused multiply-add.
inline void two_product(double a, double b, double& p, double& e) {
  p = a * b;
  e = std::fma(a, b, -p);
}

}  // namespace

int double_double_disk_escape(__float128 c_re, __float128 c_im, double c_radius, int rounds) {
  if (!finiteq(c_re) || !finiteq(c_im) || fabsq(c_re) > 1e10 || fabsq(c_im) > 1e10) return disk_open;
  // c to two doubles a part; what binary128 holds beyond them goes into c's radius.
  const double cr1 = static_cast<double>(c_re), cr2 = static_cast<double>(c_re - cr1);
  const double ci1 = static_cast<double>(c_im), ci2 = static_cast<double>(c_im - ci1);
  const double beyond = static_cast<double>(fabsq(c_re - cr1 - cr2) + fabsq(c_im - ci1 - ci2));
  const double c_reach = (c_radius + beyond) * up + tiny;
  // The midpoint is (a1 + a2) + i·(b1 + b2), each sum exactly; z lies within r of it.
  double a1 = cr1, a2 = cr2, b1 = ci1, b2 = ci2, r = c_reach;
  for (int k = 0;; ++k) {
    // |m|² − 4 = (pa + pb − 4) + (ea + eb) + (ta + tb) + (a2² + b2²), the first terms exact.
    double pa, ea, pb, eb, s, e1, d, e2;
    two_product(a1, a1, pa, ea);
    two_product(b1, b1, pb, eb);
    two_sum(pa, pb, s, e1);
    two_sum(s, -bound, d, e2);
    const double ta = (2 * a1) * a2, tb = (2 * b1) * b2, na = a2 * a2 + b2 * b2;
    const double small = ((e1 + e2) + (ea + eb)) + ((ta + tb) + na);
    const double small_sum =
        std::fabs(e1) + std::fabs(e2) + std::fabs(ea) + std::fabs(eb) + std::fabs(ta) + std::fabs(tb) + na;
    // Products rounded once each (u of them), six additions (u of the sum of the terms each).
    const double m2_error = (u * (std::fabs(ta) + std::fabs(tb)) + 2 * u * na + 6 * u * small_sum) * up + tiny;
    const double v = d + small;
    const double ar = std::fabs(a1) + std::fabs(a2), ai = std::fabs(b1) + std::fabs(b2);
    const double m_abs = std::sqrt((ar * ar + ai * ai) * up) * up;
    // |z|² − 4 lies within `spread` of v.
    const double spread = (m2_error + u * std::fabs(v) + (2 * m_abs * r + r * r) * up) * up + tiny;
    if (v > spread) return k;
    if (!(v < -spread)) return disk_open;
    if (k + 1 >= rounds) return disk_never;
    // Re(m² + c) = (pa − pb + cr1) + (ea − eb) + (ta − tb) + cr2 + (a2² − b2²).
    double x1, f1, x2, f2;
    two_sum(pa, -pb, x1, f1);
    two_sum(x1, cr1, x2, f2);
    const double a2s = a2 * a2, b2s = b2 * b2;
    const double x_small = ((f1 + f2) + (ea - eb)) + ((ta - tb) + (cr2 + (a2s - b2s)));
    const double x_sum = std::fabs(f1) + std::fabs(f2) + std::fabs(ea) + std::fabs(eb) + std::fabs(ta) +
                         std::fabs(tb) + std::fabs(cr2) + a2s + b2s;
    const double x_error = u * (std::fabs(ta) + std::fabs(tb) + a2s + b2s) + 8 * u * x_sum;
    // Im(m² + c) = (2·a1·b1 + ci1) + (2·a1·b2 + 2·a2·b1) + ci2 + 2·a2·b2.
    double py, ey, y2, g2;
    two_product(2 * a1, b1, py, ey);
    two_sum(py, ci1, y2, g2);
    const double cross1 = (2 * a1) * b2, cross2 = (2 * a2) * b1, q = (2 * a2) * b2;
    const double y_small = ((ey + g2) + ((cross1 + cross2) + (ci2 + q)));
    const double y_sum = std::fabs(ey) + std::fabs(g2) + std::fabs(cross1) + std::fabs(cross2) + std::fabs(ci2) +
                         std::fabs(q);
    const double y_error = u * (std::fabs(cross1) + std::fabs(cross2) + std::fabs(q)) + 6 * u * y_sum;
    // The new midpoint holds x2 + x_small and y2 + y_small exactly.
    two_sum(x2, x_small, a1, a2);
    two_sum(y2, y_small, b1, b2);
    r = ((2 * m_abs * r + r * r) * up + (x_error + y_error) * up + 4 * tiny + c_reach) * up + tiny;
    if (!(r < 1)) return disk_open;
  }
}

int disk_escape(__float128 c_re, __float128 c_im, int rounds, long prec, bool* tight) {
  if (tight) *tight = false;
  if (!finiteq(c_re) || !finiteq(c_im)) return disk_open;
  arb_ball cr, ci, re, im, re2, im2, s, t;
  set_exact(cr.v, c_re, false, 0);
  set_exact(ci.v, c_im, false, 0);
  arb_set(re.v, cr.v);
  arb_set(im.v, ci.v);
  // z lies within r of the midpoint (re, im); the balls re and im hold exact midpoints.
  double r = 0;
  for (int k = 0;; ++k) {
    arb_sqr(re2.v, re.v, prec);
    arb_sqr(im2.v, im.v, prec);
    arb_add(s.v, re2.v, im2.v, prec);
    const double m_abs = modulus_up(re.v, im.v);
    const test answer = escape_test(s.v, m_abs, r, prec);
    if (answer == test::escaped) return k;
    if (answer != test::inside) {
      if (tight) *tight = answer == test::tight;
      return disk_open;
    }
    if (k + 1 >= rounds) return disk_never;
    // z² + c = (m² + c) + (2·m·e + e²) for |e| ≤ r: the new midpoint is m² + c
    // as rounded, its rounding radii taken into r and then dropped.
    arb_mul(t.v, re.v, im.v, prec);
    arb_mul_2exp_si(t.v, t.v, 1);
    arb_add(im.v, t.v, ci.v, prec);
    arb_sub(re.v, re2.v, im2.v, prec);
    arb_add(re.v, re.v, cr.v, prec);
    const double rounding = (mag_get_d(arb_radref(re.v)) + mag_get_d(arb_radref(im.v))) * up;
    r = ((2 * m_abs * r + r * r) * up + rounding) * up + tiny;
    if (!(r < 1)) return disk_open;  // wider than any test it could still decide
    mag_zero(arb_radref(re.v));
    mag_zero(arb_radref(im.v));
  }
}

int disk_point_escape(__float128 c_re, __float128 c_im, int rounds, long cap, long* bits) {
  if (finiteq(c_re) && finiteq(c_im)) {
    // c lies within its parts' gaps of the nearest doubles.
    const double dr = static_cast<double>(c_re), di = static_cast<double>(c_im);
    const double gap = (static_cast<double>(fabsq(c_re - dr)) + static_cast<double>(fabsq(c_im - di))) * up + tiny;
    const int escape = double_disk_escape(dr, di, gap, rounds);
    if (escape != disk_open) {
      if (bits) *bits = 53;
      return escape;
    }
  }
  // Then in pairs of doubles (about 106 bits), which a deep study's points mostly need.
  long first_bits = 64;
  if (finiteq(c_re) && finiteq(c_im)) {
    const int escape = double_double_disk_escape(c_re, c_im, 0, rounds);
    if (escape != disk_open) {
      if (bits) *bits = 106;
      return escape;
    }
    first_bits = 128;
  }
  for (long prec = first_bits;; prec *= 2) {
    const long at = prec < cap ? prec : cap;
    bool tight = false;
    const int escape = disk_escape(c_re, c_im, rounds, at, &tight);
    if (bits) *bits = at;
    if (escape != disk_open || tight || at >= cap) return escape;
  }
}
