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
  // digits / 10^scale in one correctly rounded division (MPFR takes the
  // fraction as it is; no need to reduce it).
  mpz_class den;
  mpz_ui_pow_ui(den.get_mpz_t(), 10, static_cast<unsigned long>(x.scale));
  mpq_t q;
  mpq_init(q);
  mpq_set_num(q, x.digits.get_mpz_t());
  mpq_set_den(q, den.get_mpz_t());
  int t = mpfr_set_q(v, q, MPFR_RNDN);
  mpq_clear(q);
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

grid_column make_grid_column(const study_parameters& p, int i) {
  grid_column c;
  c.i = i;
  c.re = p.point_re(i);
  c.c32 = nearest_float(c.re);
  c.c64 = nearest_double(c.re);
  c.c80 = nearest_long_double(c.re);
  c.c128 = nearest_float128(c.re);
  c.x = nearest_double(p.corner_re);
  c.y = nearest_double(p.corner_im);
  c.delta = nearest_double(p.pitch);
  return c;
}

grid_point make_grid_point(const study_parameters& p, const grid_column& column, int j) {
  grid_point g;
  g.i = column.i;
  g.j = j;
  g.re = column.re;
  g.im = p.point_im(j);
  g.c32[0] = column.c32;
  g.c64[0] = column.c64;
  g.c80[0] = column.c80;
  g.c128[0] = column.c128;
  g.c32[1] = nearest_float(g.im);
  g.c64[1] = nearest_double(g.im);
  g.c80[1] = nearest_long_double(g.im);
  g.c128[1] = nearest_float128(g.im);
  // Pellinor: x0 = i·delta + x_min, y0 = y_max − j·delta, from the corner and
  // the pitch held in double.
  g.pellinor[0] = column.i * column.delta + column.x;
  g.pellinor[1] = column.y - j * column.delta;
  return g;
}

grid_point make_grid_point(const study_parameters& p, int i, int j) {
  return make_grid_point(p, make_grid_column(p, i), j);
}
