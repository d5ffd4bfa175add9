/*
 * Sets a ball to a binary128 number without rounding, by the cheapest route that can hold it: one
 * double, a sum of three, or MPFR.
 */
#include "arb_values.h"

#include <mpfr.h>

void set_exact(arb_t x, __float128 v, bool fits_double, double as_double) {
  if (fits_double) {
    arb_set_d(x, as_double);
    return;
  }
  // Three doubles hold a binary128 value exactly unless it is tiny or huge; MPFR takes those.
  const __float128 a = fabsq(v);
  if (v == 0) {
    arb_zero(x);
  } else if (a > __float128(1e-280) && a < __float128(1e300)) {
    const double hi = static_cast<double>(v);
    // Each double takes up to 53 of the 113 bits, so both subtractions are exact and two
    // remainders suffice.
    const __float128 rest = v - hi;
    const double mid = static_cast<double>(rest);
    const double lo = static_cast<double>(rest - mid);
    arb_set_d(x, hi);
    arf_t t;
    arf_init(t);
    arf_set_d(t, mid);
    arb_add_arf(x, x, t, ARF_PREC_EXACT);
    arf_set_d(t, lo);
    arb_add_arf(x, x, t, ARF_PREC_EXACT);
    arf_clear(t);
  } else {
    mpfr_t m;
    // 113 bits is binary128's full precision, so nothing is rounded.
    mpfr_init2(m, 113);
    mpfr_set_float128(m, v, MPFR_RNDN);
    arf_set_mpfr(arb_midref(x), m);
    mag_zero(arb_radref(x));
    mpfr_clear(m);
  }
}
