#include "grid_point.h"

#include <mpfr.h>

namespace {

// x rounded once to `bits` of precision within the exponent range of the
// format whose MPFR exponents run from emin to emax (subnormals included).
template <typename Get>
auto nearest_in(const exact_decimal& x, mpfr_prec_t bits, mpfr_exp_t emin, mpfr_exp_t emax, Get get) {
  const mpfr_exp_t old_emin = mpfr_get_emin(), old_emax = mpfr_get_emax();
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  mpfr_t v;
  mpfr_init2(v, bits);
  const mpq_class q = x.rational();
  int t = mpfr_set_q(v, q.get_mpq_t(), MPFR_RNDN);
  t = mpfr_check_range(v, t, MPFR_RNDN);
  mpfr_subnormalize(v, t, MPFR_RNDN);
  mpfr_set_emin(old_emin);
  mpfr_set_emax(old_emax);
  auto out = get(v);
  mpfr_clear(v);
  return out;
}

}  // namespace

float nearest_float(const exact_decimal& x) {
  return nearest_in(x, 24, -148, 128, [](mpfr_t v) { return mpfr_get_flt(v, MPFR_RNDN); });
}
double nearest_double(const exact_decimal& x) {
  return nearest_in(x, 53, -1073, 1024, [](mpfr_t v) { return mpfr_get_d(v, MPFR_RNDN); });
}
long double nearest_long_double(const exact_decimal& x) {
  return nearest_in(x, 64, -16444, 16384, [](mpfr_t v) { return mpfr_get_ld(v, MPFR_RNDN); });
}
__float128 nearest_float128(const exact_decimal& x) {
  return nearest_in(x, 113, -16493, 16384, [](mpfr_t v) { return mpfr_get_float128(v, MPFR_RNDN); });
}

grid_point make_grid_point(const study_parameters& p, int i, int j) {
  grid_point g;
  g.i = i;
  g.j = j;
  g.re = p.point_re(i);
  g.im = p.point_im(j);
  const exact_decimal* parts[2] = {&g.re, &g.im};
  for (int n = 0; n < 2; ++n) {
    g.c32[n] = nearest_float(*parts[n]);
    g.c64[n] = nearest_double(*parts[n]);
    g.c80[n] = nearest_long_double(*parts[n]);
    g.c128[n] = nearest_float128(*parts[n]);
  }
  // Pellinor: x0 = i·delta + x_min, y0 = y_max − j·delta, from the corner and
  // the pitch held in double.
  const double x = nearest_double(p.corner_re), y = nearest_double(p.corner_im), delta = nearest_double(p.pitch);
  g.pellinor[0] = i * delta + x;
  g.pellinor[1] = y - j * delta;
  return g;
}
