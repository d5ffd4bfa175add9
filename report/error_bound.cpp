#include "error_bound.h"

#include <gmp.h>

#include <cmath>
#include <limits>
#include <vector>

#include "agreement.h"
#include "lab_rules.h"
#include "machine_formats.h"

namespace {

// The bound's own evaluation in double: every term is positive, so a sum of
// n of them computed in double is at least (1 - n 2^-53) times the exact one;
// each round's bound is widened by this factor to stay above the exact sum.
// Values of long double and __float128 are taken to double by rounding, which
// the same factor covers.
constexpr double evaluation_margin = 1.0 + 0x1p-44;

double up(double v) { return std::nextafter(std::fabs(v), std::numeric_limits<double>::infinity()); }

// q = the value of m exactly.
void set_exact(mpq_t q, __float128 m) {
  mpz_t mantissa;
  mpz_init(mantissa);
  long exp = wide_mantissa(mantissa, m);
  mpq_set_z(q, mantissa);
  if (exp >= 0) mpq_mul_2exp(q, q, static_cast<mp_bitcnt_t>(exp));
  else mpq_div_2exp(q, q, static_cast<mp_bitcnt_t>(-exp));
  if (m < 0) mpq_neg(q, q);
  mpz_clear(mantissa);
}

// The format's c less the exact c, for every column (re) and every row (im).
struct c_error_table {
  std::array<std::vector<double>, format_count> re, im;
};

template <typename T>
void fill_format(int f, c_error_table& t, const mpq_t x_min, const mpq_t y_max, const mpq_t delta) {
  mpq_t exact, own;
  mpq_inits(exact, own, nullptr);
  t.re[f].resize(lab::grid_width);
  t.im[f].resize(lab::grid_height);
  for (int i = 0; i < lab::grid_width; ++i) {
    mpq_set_si(exact, i, 1);
    mpq_mul(exact, exact, delta);
    mpq_add(exact, exact, x_min);
    set_exact(own, grid_c_in<T>(i, 0)[0]);
    mpq_sub(own, own, exact);
    t.re[f][i] = mpq_get_d(own);
  }
  for (int j = 0; j < lab::grid_height; ++j) {
    mpq_set_si(exact, j, 1);
    mpq_mul(exact, exact, delta);
    mpq_sub(exact, y_max, exact);
    set_exact(own, grid_c_in<T>(0, j)[1]);
    mpq_sub(own, own, exact);
    t.im[f][j] = mpq_get_d(own);
  }
  mpq_clears(exact, own, nullptr);
}

// The exact c is the harness's reference's: the decimal bounds and the pitch
// as rationals.
c_error_table make_table() {
  mpq_t x_min, x_max, y_min, y_max, dx, dy, size;
  mpq_inits(x_min, x_max, y_min, y_max, dx, dy, size, nullptr);
  mpq_set_str(x_min, lab::x_min.rational, 10);
  mpq_set_str(x_max, lab::x_max.rational, 10);
  mpq_set_str(y_min, lab::y_min.rational, 10);
  mpq_set_str(y_max, lab::y_max.rational, 10);
  mpq_sub(dx, x_max, x_min);
  mpq_set_si(size, lab::grid_width, 1);
  mpq_div(dx, dx, size);
  mpq_sub(dy, y_max, y_min);
  mpq_set_si(size, lab::grid_height, 1);
  mpq_div(dy, dy, size);
  mpq_srcptr delta = lab::pitch_is_dx(mpq_cmp(dx, dy), 0) ? dx : dy;
  c_error_table t;
  fill_format<float>(format_float, t, x_min, y_max, delta);
  fill_format<double>(format_double, t, x_min, y_max, delta);
  fill_format<long double>(format_long_double, t, x_min, y_max, delta);
  fill_format<__float128>(format_binary128, t, x_min, y_max, delta);
  mpq_clears(x_min, x_max, y_min, y_max, dx, dy, size, nullptr);
  return t;
}

const c_error_table& table() {
  static const c_error_table t = make_table();
  return t;
}

}  // namespace

c_error c_error_of(int i, int j, int format) { return {table().re[format][i], table().im[format][j]}; }

double underflow_error(int bits) {
  return bits == format_bits[format_float] ? 0x1p-150 : std::numeric_limits<double>::denorm_min();
}

std::array<part_bounds, lab::rounds_per_point> running_bounds(const format_rounds& r, int bits, double tiny,
                                                              const c_error& dc) {
  const double u = std::ldexp(1.0, -bits);
  // A rounded product or square is at most (1 + u) times the exact one that
  // the bound multiplies out, and |a - b| <= |a| + |b|.
  const double uu = u * (1 + 2 * u);
  const double cx = up(dc.re), cy = up(dc.im);
  std::array<part_bounds, lab::rounds_per_point> out{};
  double zr = 0.0, zi = 0.0, er = 0.0, ei = 0.0;  // the previous round's values and bounds
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    if (k > r.escape_round) {
      out[k] = out[k - 1];
      continue;
    }
    const double re = std::fabs(static_cast<double>(r.re[k])), im = std::fabs(static_cast<double>(r.im[k]));
    const double z2 = std::fabs(static_cast<double>(r.z2[k]));
    const double ar = std::fabs(zr), ai = std::fabs(zi);
    // real = fl(fl(fl(zr zr) - fl(zi zi)) + x0): three roundings, the squares'
    // carried errors 2|zr| er + er², and c's.
    const double sr = ar * ar, si = ai * ai;
    const double b_re = (u * re + uu * (2 * (sr + si)) + 3 * tiny + 2 * ar * er + er * er + 2 * ai * ei + ei * ei + cx) *
                        evaluation_margin;
    // imag = fl(fl((2 zr) zi) + y0): 2 zr is exact, two roundings.
    const double p = 2 * ar * ai;
    const double b_im = (u * im + uu * p + 2 * tiny + 2 * (ar * ei + ai * er + er * ei) + cy) * evaluation_margin;
    // |z|² = fl(fl(re re) + fl(im im)).
    const double b_z2 =
        (u * z2 + uu * (re * re + im * im) + 3 * tiny + 2 * re * b_re + b_re * b_re + 2 * im * b_im + b_im * b_im) *
        evaluation_margin;
    out[k] = {b_re, b_im, b_z2};
    zr = re;
    zi = im;
    er = b_re;
    ei = b_im;
  }
  return out;
}

std::array<double, lab::rounds_per_point> c_parts(const std::array<exact_parts, lab::rounds_per_point>& z,
                                                  int rounds, long double dc_re, long double dc_im) {
  std::array<double, lab::rounds_per_point> out{};
  long double dr = 0.0L, di = 0.0L, pr = 0.0L, pi = 0.0L;  // the orbits' difference, the previous exact z
  for (int k = 0; k < rounds; ++k) {
    // (z + d)² + c + dc - (z² + c) = 2 z d + d² + dc.
    long double nr = 2 * (pr * dr - pi * di) + (dr * dr - di * di) + dc_re;
    long double ni = 2 * (pr * di + pi * dr) + 2 * dr * di + dc_im;
    dr = nr;
    di = ni;
    const long double re = z[k].re, im = z[k].im;
    out[k] = static_cast<double>(2 * (re * dr + im * di) + (dr * dr + di * di));
    pr = re;
    pi = im;
  }
  return out;
}
