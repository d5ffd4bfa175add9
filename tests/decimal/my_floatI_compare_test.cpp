// my_floatI zero test, equality, ordering and approx: worked cases, agreement
// with exact comparison on random operands (zeros of both signs included), and
// approx cutting without rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "my_floatI.h"
#include "test_support.h"

using test_support::Rational;
using test_support::StdoutCapture;

namespace {

std::string describe(const my_floatI& v) {
  return test_support::describe_value(v.minus, v.digits, v.point_pos);
}

my_floatI random_operand(std::mt19937_64& rng, int max_int, int max_frac) {
  std::string text = test_support::random_decimal_text(rng, max_int, max_frac);
  return my_floatI(text.c_str(), rng() % 2 ? -1 : 1, static_cast<int>(text.find('.')));
}

// The same number with two more leading zeros and one more trailing zero.
my_floatI wider_spelling(const my_floatI& a) {
  std::string text = std::string("00") + a.digits + (a.point_pos < 0 ? ".0" : "0");
  return my_floatI(text.c_str(), a.minus ? -1 : 1, static_cast<int>(text.find('.')));
}

std::size_t fraction_length(const my_floatI& v) {
  const char* p = std::strchr(v.digits, '.');
  return p ? std::strlen(p + 1) : 0;
}

TEST(MyFloatICompare, IsZeroLooksAtDigitsOnly) {
  struct Case {
    my_floatI value;
    bool zero;
  } cases[] = {
      {my_floatI("0"), true},      {my_floatI("-0"), true},      {my_floatI("0.000"), true},
      {my_floatI(".0"), true},     {my_floatI("", 1, -1), true}, {my_floatI(), true},
      {my_floatI("0.001"), false}, {my_floatI("-10"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_zero(c.value), c.zero) << describe(c.value);
}

TEST(MyFloatICompare, EqualityAndOrderOfWorkedCases) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
    bool greater;
  } cases[] = {
      {"1", "1.0", true, false},      {"0", "-0", true, true},
      {"-0", "0", true, false},       {"-0", "-0", true, false},
      {"4.0", "4", true, false},      {"2", "1.999", false, true},
      {"1", "1", true, false},        {"-2", "-3", false, true},
      {"-3", "-2", false, false},     {"4.0000001", "4.0", false, true},
      {"0", "-5", false, true},       {"-0.0", "3", false, false},
      {"007.50", "7.5", true, false}, {"10", "9.99", false, true},
  };
  for (const Case& c : cases) {
    StdoutCapture quiet;
    my_floatI a(c.a);
    my_floatI b(c.b);
    bool equal = a == b;
    bool greater = a > b;
    quiet.finish();
    EXPECT_EQ(equal, c.equal) << c.a << " == " << c.b;
    EXPECT_EQ(greater, c.greater) << c.a << " > " << c.b;
  }
}

// Equality is exact equality; order is exact order except that differing sign
// flags decide alone (a positive zero is greater than a negative one).
TEST(MyFloatICompare, RandomOperandsCompareAsExactValues) {
  const unsigned long seed = 1221;
  std::printf("random comparisons, seed %lu\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  Rational qa, qb;
  for (int round = 0; round < 3000; ++round) {
    StdoutCapture quiet;
    my_floatI a = random_operand(rng, 40, 40);
    // Every third pair compares a value with itself or a wider spelling of it.
    my_floatI b = round % 3 ? random_operand(rng, 40, 40)
                            : rng() % 2 ? my_floatI(a) : wider_spelling(a);
    bool equal = a == b;
    bool greater = a > b;
    quiet.finish();
    test_support::set_decimal(qa.q, a.minus, a.digits);
    test_support::set_decimal(qb.q, b.minus, b.digits);
    bool exact_greater = a.minus != b.minus ? !a.minus : mpq_cmp(qa.q, qb.q) > 0;
    EXPECT_EQ(equal, mpq_equal(qa.q, qb.q) != 0) << describe(a) << " == " << describe(b);
    EXPECT_EQ(greater, exact_greater) << describe(a) << " > " << describe(b);
  }
}

TEST(MyFloatICompare, ApproxCutsWithoutRounding) {
  struct Case {
    const char* x;
    const char* y;
    const char* delta;
    const char* v;
    int extra;
    const char* result;
  } cases[] = {
      {"0.1", "0.2", "0.001", "1.23456789", 2, "1.23456@1"},
      {"0.1", "0.2", "0.001", "-1.2345678", 2, "-1.23456@1"},
      {"0.1", "0.2", "0.001", "12", 2, "12@-1"},
      {"0.1", "0.2", "0.001", "0.0000012", 2, "0.0000012@1"},
      {"0.1", "0.2", "0.001", "0.000001234567", 2, "0.00000123@1"},
      {"0.1", "0.2", "0.001", "0.00012345", 2, "0.000123@1"},
      {"0.1", "0.2", "0.001", "0.00000000", 2, "0@-1"},
      {"0.1", "0.2", "0.001", "-0.0000000", 2, "0@-1"},
      {"1", "2", "3", "1.2345", 2, "1.23@1"},
      // A fraction no longer than m + extra digits stays.
      {"0.1", "0.2", "0.001", "1.23456", 2, "1.23456@1"},
      {"0.1", "0.2", "0.001", "-0.000", 2, "-0.000@1"},
      // Never rounded up; trailing zeros of the cut and the integer part with
      // its zeros stay.
      {"0.1", "0.2", "0.001", "1.99999999", 2, "1.99999@1"},
      {"0.1", "0.2", "0.001", "001.2300009", 2, "001.23000@3"},
      {"0.1", "0.2", "0.001", "-0.00099999999", 2, "-0.000999@1"},
      // The widest fraction of any of x, y and delta counts.
      {"0.12345", "2", "3", "1.234567890", 1, "1.234567@1"},
      {"1", "2", "0.1234", "1.234567890", 0, "1.2345@1"},
      // A negative extra keeps no digit beyond the m-th place.
      {"0.1", "0.2", "0.001", "1.23456789", -4, "1.234@1"},
  };
  for (const Case& c : cases) {
    StdoutCapture quiet;
    my_floatI x(c.x), y(c.y), delta(c.delta), v(c.v);
    std::string got = describe(approx(x, y, delta, v, c.extra));
    quiet.finish();
    EXPECT_EQ(got, c.result) << "approx of " << c.v << " with m from " << c.x << ", " << c.y
                             << ", " << c.delta << " and extra " << c.extra;
  }
}

// On random values approx is a prefix of v with v's sign and point (or the
// plain "0" for a zero), and keeps m + extra fraction digits of any value of at
// least one unit in the m-th place.
TEST(MyFloatICompare, RandomApproxIsATruncation) {
  const unsigned long seed = 2026;
  std::printf("random approx, seed %lu\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  Rational qv, unit;
  for (int round = 0; round < 2000; ++round) {
    StdoutCapture quiet;
    my_floatI x = random_operand(rng, 3, 20), y = random_operand(rng, 3, 20),
              delta = random_operand(rng, 3, 20), v = random_operand(rng, 3, 60);
    int extra = static_cast<int>(rng() % 18);
    my_floatI r = approx(x, y, delta, v, extra);
    quiet.finish();

    std::size_t m = std::max({fraction_length(x), fraction_length(y), fraction_length(delta)});
    std::string where = describe(v) + " with m " + std::to_string(m) + ", extra " +
                        std::to_string(extra) + " gave " + describe(r);
    test_support::set_decimal(qv.q, false, v.digits);
    if (std::strcmp(r.digits, "0") == 0 && std::strcmp(v.digits, "0") != 0) {
      EXPECT_EQ(mpq_sgn(qv.q), 0) << where;
      EXPECT_FALSE(r.minus) << where;
      EXPECT_EQ(r.point_pos, -1) << where;
      continue;
    }
    EXPECT_EQ(r.minus, v.minus) << where;
    EXPECT_EQ(r.point_pos, v.point_pos) << where;
    EXPECT_EQ(std::strncmp(r.digits, v.digits, std::strlen(r.digits)), 0) << where;
    test_support::set_decimal(unit.q, false, m ? "0." + std::string(m - 1, '0') + "1" : "1");
    if (mpq_cmp(qv.q, unit.q) >= 0) {
      EXPECT_EQ(fraction_length(r), std::min(fraction_length(v), m + extra)) << where;
    }
  }
}

}  // namespace
