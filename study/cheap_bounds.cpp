#include "cheap_bounds.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "lab_rules.h"

namespace cheap {

namespace {

constexpr double u = 0x1p-53;       // unit roundoff of double
constexpr double tiny = 0x1p-960;   // covers absolute rounding errors near underflow
constexpr double up = 1 + 16 * u;   // more than the few roundings of each expression
constexpr double down = 1 - 16 * u;
constexpr double bound = lab::escape_bound.value;  // the margins are |z|² less this bound

// Whether s holds the escape bound, which leaves no margin to measure.
bool holds_bound(const interval& s) { return s.lo <= bound && s.hi >= bound; }

// The midpoint to nearest double or within one more rounding (its top limb
// rounded to 53 bits), which the margins below cover; false for a zero
// midpoint's absence of limbs only via its special exponent, and for infinities,
// NaN and exponents beyond a machine word.
bool midpoint_near(const arf_t x, double& m) {
  if (arf_is_zero(x)) {
    m = 0;
    return true;
  }
  if (arf_is_special(x) || COEFF_IS_MPZ(ARF_EXP(x))) return false;
  const mp_limb_t* limbs = ARF_HAS_PTR(x) ? ARF_PTR_D(x) : ARF_NOPTR_D(x);
  const double top = static_cast<double>(limbs[ARF_SIZE(x) - 1]);
  const slong exponent = ARF_EXP(x);
  if (exponent > 1000 || exponent < -1000) return false;
  // 2^(exponent − 64) built from its bits: an exact power of two in the normal range.
  const std::uint64_t bits = static_cast<std::uint64_t>(exponent - FLINT_BITS + 1023) << 52;
  double scale;
  std::memcpy(&scale, &bits, sizeof scale);
  m = (ARF_SGNBIT(x) ? -top : top) * scale;
  return true;
}

}  // namespace

interval of_ball(const arb_t x, bool& ok) {
  double m;
  if (!midpoint_near(arb_midref(x), m)) {
    ok = false;
    return {0, 0};
  }
  const double r = mag_get_d(arb_radref(x));
  const double a = std::fabs(m);
  ok = std::isfinite(m) && std::isfinite(r) && a < 0x1p900 && r < 0x1p900 && (a == 0 || a > 0x1p-900);
  // Two roundings of the midpoint (the top limb, then the limbs it drops).
  const double e = (r + 2 * u * a + tiny) * up;
  return {m - e - 2 * u * a, m + e + 2 * u * a};
}

interval error_squared(double fr, double fi, bool exact, const interval& re, const interval& im) {
  auto part = [&](double f, const interval& z, double& lo, double& hi) {
    // A wide format's value is within u·|f| of f; 4u also covers rounding f ∓ slack.
    const double slack = exact ? 0 : 4 * u * std::fabs(f);
    // |f − z| over the interval: differences of doubles rounded, then widened.
    const double a = (f - slack) - z.hi, b = (f + slack) - z.lo;
    const double far = std::fmax(std::fabs(a), std::fabs(b)) * up + tiny;
    const double near = (a > 0 || b < 0) ? std::fmin(std::fabs(a), std::fabs(b)) * down : 0;
    lo = near;
    hi = far;
  };
  double rlo, rhi, ilo, ihi;
  part(fr, re, rlo, rhi);
  part(fi, im, ilo, ihi);
  return {(rlo * rlo + ilo * ilo) * down, (rhi * rhi + ihi * ihi) * up + tiny};
}

int exceeds(const interval& e2, double t, const interval& s) {
  const double t_hi = t * (1 + 2 * u), t_lo = t * (1 - 2 * u);
  if (e2.lo > t_hi * s.hi * up + tiny) return 1;
  if (s.lo > 0 && e2.hi * up < t_lo * s.lo * down) return 0;
  return -1;
}

double ratio_lower_bound(const interval& s, double fz2, bool exact) {
  const double margin = std::fmax(std::fmin(std::fabs(s.lo - bound), std::fabs(s.hi - bound)) * down, 0.0);
  if (holds_bound(s)) return 0;
  const double slack = exact ? 0 : 4 * u * std::fabs(fz2);
  const double error = std::fmax(std::fabs((fz2 - slack) - s.hi), std::fabs((fz2 + slack) - s.lo)) * up + tiny;
  return margin / error * down;
}

interval ratio(const interval& s, double fz2, bool exact) {
  if (holds_bound(s)) return {0, HUGE_VAL};
  const double margin_lo = std::fmin(std::fabs(s.lo - bound), std::fabs(s.hi - bound)) * down;
  const double margin_hi = std::fmax(std::fabs(s.lo - bound), std::fabs(s.hi - bound)) * up;
  const double slack = exact ? 0 : 4 * u * std::fabs(fz2);
  const double a = (fz2 - slack) - s.hi, b = (fz2 + slack) - s.lo;  // fz2 − s lies in [a, b]
  if (!(a > 0 || b < 0)) return {0, HUGE_VAL};
  const double error_lo = std::fmin(std::fabs(a), std::fabs(b)) * down;
  const double error_hi = std::fmax(std::fabs(a), std::fabs(b)) * up + tiny;
  return {margin_lo / error_hi * down, margin_hi / error_lo * up};
}

double upper_bound(const arb_t x) {
  const double m = arf_get_d(arb_midref(x), ARF_RND_CEIL);
  const double r = mag_get_d(arb_radref(x));
  const double b = (m + r) * up + tiny;
  return std::isfinite(b) ? b : std::numeric_limits<double>::infinity();
}

double lower_bound(const arb_t x) {
  const double m = arf_get_d(arb_midref(x), ARF_RND_FLOOR);
  const double r = mag_get_d(arb_radref(x));
  const double b = (m - r * up) * down - tiny;
  return std::isfinite(b) && b > 0 ? b : 0;
}

}  // namespace cheap
