// Sums, differences and products of decimal rationals against GMP's own
// operations, which give the same canonical rationals by general gcds.
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal_rational.h"

namespace {

// A random canonical rational n / (2^a * 5^b): numerators of up to `digits`
// digits with either sign (zero included), exponents up to max_exponent; with
// other_prime set the denominator also carries a factor 3 or 7.
void random_rational(mpq_ptr q, std::mt19937_64& rng, int digits, int max_exponent,
                     bool other_prime) {
  std::string n = rng() % 2 ? "-" : "";
  const int length = 1 + static_cast<int>(rng() % static_cast<unsigned>(digits));
  for (int i = 0; i < length; ++i) n.push_back(static_cast<char>('0' + rng() % 10));
  if (rng() % 16 == 0) n = "0";
  mpz_set_str(mpq_numref(q), n.c_str(), 10);
  mpz_t five;
  mpz_init(five);
  mpz_ui_pow_ui(five, 5, rng() % static_cast<unsigned>(max_exponent + 1));
  mpz_mul_2exp(mpq_denref(q), five, rng() % static_cast<unsigned>(max_exponent + 1));
  if (other_prime) mpz_mul_ui(mpq_denref(q), mpq_denref(q), rng() % 2 ? 3 : 7);
  mpz_clear(five);
  mpq_canonicalize(q);
}

// DECIMAL_RATIONAL_SEED when set, else a fixed seed: every run draws the same
// operands, and a failure replays with the seed it prints.
unsigned long test_seed() {
  const char* env = std::getenv("DECIMAL_RATIONAL_SEED");
  return env ? std::strtoul(env, nullptr, 10) : 20261222UL;
}

TEST(DecimalRational, SameCanonicalRationalsAsGmp) {
  const unsigned long seed = test_seed();
  std::printf("DECIMAL_RATIONAL_SEED=%lu\n", seed);
  std::mt19937_64 rng(seed);
  struct Case {
    int digits, max_exponent;
    bool other_prime;
  } cases[] = {{3, 3, false}, {40, 60, false}, {1600, 2000, false}, {30, 30, true}};
  mpq_t a, b, expected, actual;
  for (mpq_ptr q : {a, b, expected, actual}) mpq_init(q);
  for (const Case& c : cases) {
    for (int i = 0; i < 200; ++i) {
      random_rational(a, rng, c.digits, c.max_exponent, c.other_prime);
      random_rational(b, rng, c.digits, c.max_exponent, false);
      mpq_add(expected, a, b);
      decimal_add(actual, a, b);
      ASSERT_TRUE(mpq_equal(actual, expected)) << "sum, seed " << seed;
      mpq_sub(expected, a, b);
      decimal_sub(actual, a, b);
      ASSERT_TRUE(mpq_equal(actual, expected)) << "difference, seed " << seed;
      mpq_mul(expected, a, b);
      decimal_mul(actual, a, b);
      ASSERT_TRUE(mpq_equal(actual, expected)) << "product, seed " << seed;
      // The result may be one of the operands.
      mpq_add(expected, a, b);
      decimal_add(a, a, b);
      ASSERT_TRUE(mpq_equal(a, expected)) << "sum into an operand, seed " << seed;
    }
  }
  for (mpq_ptr q : {a, b, expected, actual}) mpq_clear(q);
}

TEST(DecimalRational, RemoveFivesStopsAtItsBound) {
  struct Case {
    const char* n;
    unsigned long at_most, removed;
    const char* rest;
  } cases[] = {
      {"0", 5, 0, "0"},          {"7", 5, 0, "7"},           {"234375", 10, 7, "3"},
      {"234375", 4, 4, "375"},   {"-234375", 7, 7, "-3"},    {"25", 0, 0, "25"},
  };
  mpz_t n, rest;
  mpz_init(n);
  mpz_init(rest);
  for (const Case& c : cases) {
    mpz_set_str(n, c.n, 10);
    mpz_set_str(rest, c.rest, 10);
    EXPECT_EQ(remove_fives(n, c.at_most), c.removed) << c.n << " " << c.at_most;
    EXPECT_EQ(mpz_cmp(n, rest), 0) << c.n << " " << c.at_most;
  }
  // Long values with fives around and across the 27 a limb's power holds,
  // against mpz_remove and the bound.
  mpz_t five, expected;
  mpz_init_set_ui(five, 5);
  mpz_init(expected);
  for (unsigned long fives : {1ul, 26ul, 27ul, 28ul, 54ul, 55ul, 200ul}) {
    for (const char* cofactor : {"1", "-3", "1180591620717411303425", "98765432109876543210987"}) {
      for (unsigned long at_most : {fives - 1, fives, fives + 30, 27ul}) {
        mpz_set_str(n, cofactor, 10);
        mpz_ui_pow_ui(rest, 5, fives);
        mpz_mul(n, n, rest);
        mpz_set(expected, n);
        const unsigned long all = mpz_remove(expected, expected, five);
        const unsigned long want = all < at_most ? all : at_most;
        mpz_set(expected, n);
        mpz_ui_pow_ui(rest, 5, want);
        mpz_divexact(expected, expected, rest);
        EXPECT_EQ(remove_fives(n, at_most), want) << cofactor << " 5^" << fives << " " << at_most;
        EXPECT_EQ(mpz_cmp(n, expected), 0) << cofactor << " 5^" << fives << " " << at_most;
      }
    }
  }
  mpz_clear(five);
  mpz_clear(expected);
  mpz_clear(n);
  mpz_clear(rest);
}

// Denominators 2^a * 5^b are written as mpz_get_str writes them; any other
// one is left to mpz_get_str.
TEST(DecimalRational, DenominatorTextIsThatOfGmp) {
  struct Case {
    unsigned long twos, fives, other;  // den = 2^twos * 5^fives * other
  } cases[] = {{0, 0, 1},     {1, 0, 1},   {0, 1, 1},     {1, 1, 1},   {70, 0, 1},
               {0, 40, 1},    {10, 300, 1}, {300, 7, 1},  {2049, 2048, 1}, {900, 900, 1},
               {0, 0, 3},     {4, 2, 7},   {0, 5, 3},     {1, 0, 9}};
  for (const Case& c : cases) {
    mpz_t den;
    mpz_init(den);
    mpz_ui_pow_ui(den, 5, c.fives);
    mpz_mul_2exp(den, den, c.twos);
    mpz_mul_ui(den, den, c.other);
    std::string want(mpz_sizeinbase(den, 10) + 2, '\0');
    mpz_get_str(&want[0], 10, den);
    want.resize(std::strlen(want.c_str()));
    std::string got(mpz_sizeinbase(den, 10) + 2, '#');
    const bool written = write_decimal_denominator(&got[0], den);
    EXPECT_EQ(written, c.other == 1) << c.twos << " " << c.fives << " " << c.other;
    if (written) {
      EXPECT_EQ(std::string(got.c_str()), want) << c.twos << " " << c.fives;
    }
    mpz_clear(den);
  }
}

}  // namespace
