// The reference's MPFR renderings by integer division against MPFR itself, at
// every precision a run uses (53 bits times 2 to 280), for values of the
// iteration's kind (denominators 2^a * 5^b), values at and just beside powers
// of ten where the decimal exponent changes, and parts too long for the
// precision, which go to MPFR.
#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "reference_rendering.h"

namespace {

struct rendering {
  std::string text;
  long exponent;
};

// The room render_mpfr_digits is promised, and no more, so that the sanitizer
// run sees a write past it.
rendering fast(mpz_srcptr num, mpz_srcptr den, int precision, std::size_t digits) {
  std::vector<char> text(digits + 3 < 7 ? 7 : digits + 3, '\0');
  const long exponent = render_mpfr_digits(text.data(), num, den, precision, digits);
  return {text.data(), exponent};
}

rendering by_mpfr(mpz_srcptr num, mpz_srcptr den, int precision, std::size_t digits) {
  std::vector<char> text(digits + 2 < 7 ? 7 : digits + 2, '\0');
  const long exponent = render_mpfr_digits_by_mpfr(text.data(), num, den, precision, digits);
  return {text.data(), exponent};
}

// Compares both routes on num / den and on -num / den.
void expect_same(mpz_srcptr num, mpz_srcptr den, int precision) {
  const std::size_t digits = mpfr_get_str_ndigits(10, precision);
  mpz_t negated;
  mpz_init(negated);
  mpz_neg(negated, num);
  for (mpz_srcptr n : {num, static_cast<mpz_srcptr>(negated)}) {
    const rendering a = fast(n, den, precision, digits), b = by_mpfr(n, den, precision, digits);
    EXPECT_EQ(a.text, b.text) << mpz_get_str(nullptr, 10, n) << " / "
                              << mpz_get_str(nullptr, 10, den) << " at " << precision;
    EXPECT_EQ(a.exponent, b.exponent) << precision;
  }
  mpz_clear(negated);
}

// z = a random natural number of up to max_bits bits (at least one).
void random_natural(mpz_ptr z, gmp_randstate_t state, std::mt19937& pick, unsigned long max_bits) {
  const unsigned long used = std::uniform_int_distribution<unsigned long>(1, max_bits)(pick);
  mpz_urandomb(z, state, used);
  if (mpz_sgn(z) == 0) mpz_set_ui(z, 1);
}

TEST(ReferenceRendering, IntegerRouteWritesMpfrsDigitsAtEveryPrecision) {
  gmp_randstate_t state;
  gmp_randinit_mt(state);
  gmp_randseed_ui(state, 20270103);
  std::mt19937 pick(7);
  mpz_t num, den;
  mpz_inits(num, den, nullptr);
  for (int blocks = 2; blocks <= 280; ++blocks) {
    const int precision = 53 * blocks;
    for (int k = 0; k < 12; ++k) {
      // den = 2^a 5^b within the precision, num a little longer or shorter.
      const unsigned long a = pick() % (precision / 3 + 1), b = pick() % (precision / 3 + 1);
      mpz_ui_pow_ui(den, 5, b);
      mpz_mul_2exp(den, den, a);
      const unsigned long den_bits = mpz_sizeinbase(den, 2);
      random_natural(num, state, pick, den_bits + 8 > static_cast<unsigned long>(precision)
                                           ? static_cast<unsigned long>(precision)
                                           : den_bits + 8);
      expect_same(num, den, precision);
    }
  }
  mpz_clears(num, den, nullptr);
  gmp_randclear(state);
}

// 10^j, 10^j (1 -+ 2^-bits) and 10^-j: the digit count of the scaled quotient
// decides the exponent there, and a quotient just below a power of ten shows
// its binary truncation as a row of nines.
TEST(ReferenceRendering, ValuesBesidePowersOfTenKeepMpfrsExponent) {
  mpz_t num, den, ten_power;
  mpz_inits(num, den, ten_power, nullptr);
  for (int precision : {106, 159, 212, 1060, 14575}) {
    for (unsigned long j : {0ul, 1ul, 2ul, 7ul, 15ul, 16ul, 31ul}) {
      mpz_ui_pow_ui(ten_power, 10, j);
      if (mpz_sizeinbase(ten_power, 2) + 40 > static_cast<std::size_t>(precision)) continue;
      mpz_set_ui(den, 1);
      expect_same(ten_power, den, precision);  // 10^j
      expect_same(den, ten_power, precision);  // 10^-j
      for (unsigned long low : {1ul, 20ul, 39ul}) {
        mpz_mul_2exp(num, ten_power, low);
        mpz_ui_pow_ui(den, 2, low);
        mpz_sub_ui(num, num, 1);
        expect_same(num, den, precision);  // just below 10^j
        mpz_add_ui(num, num, 2);
        expect_same(num, den, precision);  // just above
      }
    }
  }
  mpz_clears(num, den, ten_power, nullptr);
}

// Parts longer than the precision, zero and a denominator of 1: MPFR's own
// rounding of the parts, its zero and plain integers.
TEST(ReferenceRendering, LongPartsZeroAndIntegersAsMpfrWritesThem) {
  mpz_t num, den;
  mpz_inits(num, den, nullptr);
  struct Case {
    const char *num, *den;
    int precision;
  } cases[] = {
      {"0", "1", 106},
      {"0", "1024", 159},
      {"3", "1", 106},
      {"4", "1", 106},
      {"123456789012345678901234567890123456789012345678901234567890", "1", 106},
      {"1", "95367431640625000000000000000000000000000000000", 106},  // den longer than 106 bits
      {"-7", "3", 106},                                             // no decimal fraction
  };
  for (const Case& c : cases) {
    mpz_set_str(num, c.num, 10);
    mpz_set_str(den, c.den, 10);
    expect_same(num, den, c.precision);
  }
  mpz_clears(num, den, nullptr);
}

}  // namespace
