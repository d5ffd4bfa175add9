#pragma once
// The machine formats emulated in exact rationals, independently of the
// report: every operation's exact result rounded to the format's significand
// bits (to nearest, ties to even), as the formats' bit patterns hold them, and
// the exact iteration itself (bits 0) from the decimal c or any other c.
#include <gmpxx.h>

#include <array>

#include "lab_constants.h"

namespace report_test {

// q rounded to `bits` significant bits, to nearest with ties to even.
inline mpq_class rounded(const mpq_class& q, int bits) {
  if (sgn(q) == 0) return q;
  mpq_class a = abs(q);
  // e with 2^e <= a < 2^(e+1).
  long e = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 2));
  auto pow2 = [](long k) {
    mpq_class p = 1;
    if (k >= 0) mpq_mul_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(k));
    else mpq_div_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(-k));
    return p;
  };
  while (a < pow2(e)) --e;
  while (a >= pow2(e + 1)) ++e;
  mpq_class scaled = a / pow2(e - bits + 1);  // in [2^(bits-1), 2^bits)
  mpz_class whole = scaled.get_num() / scaled.get_den();
  mpq_class rest = scaled - mpq_class(whole);
  if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(whole.get_mpz_t()))) ++whole;
  mpq_class out = mpq_class(whole) * pow2(e - bits + 1);
  return sgn(q) < 0 ? mpq_class(-out) : out;
}

// A point's rounds in one format, the way the harness computes them in double;
// an escaped z stays where it was.
struct rounds_of {
  std::array<mpq_class, lab::rounds_per_point> re, im, z2;
  int escape = lab::rounds_per_point;
};

// c of point (i, j) in a format of `bits` bits (0: the exact decimal c).
inline std::array<mpq_class, 2> grid_c(int i, int j, int bits) {
  auto r = [bits](const mpq_class& q) { return bits == 0 ? q : rounded(q, bits); };
  mpq_class x_min(-9, 4), y_max(2), delta;
  mpq_class dx = r(mpq_class(9, 2) / 500), dy = r(mpq_class(4) / 250);
  delta = dx > dy ? dx : dy;
  return {r(r(i * delta) + x_min), r(y_max - r(j * delta))};
}

// The rounds from c = (x0, y0) in a format of `bits` bits (0: exact).
inline rounds_of iterate_from(const mpq_class& x0, const mpq_class& y0, int bits) {
  auto r = [bits](const mpq_class& q) { return bits == 0 ? q : rounded(q, bits); };
  rounds_of out;
  mpq_class zr = 0, zi = 0;
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    mpq_class re = r(r(r(zr * zr) - r(zi * zi)) + x0);
    mpq_class im = r(r(r(2 * zr) * zi) + y0);
    mpq_class z2 = r(r(re * re) + r(im * im));
    out.re[k] = re;
    out.im[k] = im;
    out.z2[k] = z2;
    if (z2 > 4) {
      if (out.escape == lab::rounds_per_point) out.escape = k;
    } else {
      zr = re;
      zi = im;
    }
  }
  return out;
}

inline rounds_of iterate(int i, int j, int bits) {
  auto c = grid_c(i, j, bits);
  return iterate_from(c[0], c[1], bits);
}

}  // namespace report_test
