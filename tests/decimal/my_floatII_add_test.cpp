// my_floatII sum, difference and negation: worked cases, the trace of the
// equal-magnitude zero, and exact values against GMP on random operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "floatII_support.h"
#include "my_floatII.h"

using floatII_test::capture_stdout;
using floatII_test::digits_text;
using floatII_test::exact;
using floatII_test::quietly;

namespace {

// An operand given in stored form: the digits without a point, a sign of 1 or -1, and how many of
// the digits lie right of the point, so {"225", 1, 2} is 2.25. Keeping the sign apart from the
// digits lets a row describe -0, leading zeros or an empty digit string.
struct Operand {
  const char* digits;
  int sign;
  int point_pos_r;
  my_floatII value() const { return my_floatII(digits, sign, point_pos_r); }
};

// The exact representation wanted, not just the value: "01" with one fraction digit and "1" with
// one fraction digit are both 0.1 but count as different results.
struct Expected {
  bool minus;
  const char* digits;
  int point_pos_r;
};

// Digits are compared as text through digits_text, which turns a null pointer into "<null>", so a
// result without a digit string fails the check instead of being dereferenced.
void expect_value(const my_floatII& v, const Expected& e) {
  EXPECT_EQ(v.minus, e.minus);
  EXPECT_EQ(digits_text(v), e.digits);
  EXPECT_EQ(v.point_pos_r, e.point_pos_r);
}

// Each row fixes width, sign and point together. For 0.25 - 1 the operands align as 025 and 100,
// the magnitude is 075 and the larger right operand makes the result negative: minus, "075", two
// fraction digits.
TEST(FloatIIAdd, WorkedSumsAndDifferences) {
  struct Case {
    char op;
    Operand a, b;
    Expected result;
  } cases[] = {
      {'+', {"225", 1, 2}, {"05", 1, 1}, {false, "275", 2}},     // widths differ
      {'+', {"95", 1, 1}, {"05", 1, 1}, {false, "100", 1}},      // two carries
      {'+', {"5", 1, 1}, {"5", 1, 1}, {false, "10", 1}},         // .5 + .5
      {'-', {"15", 1, 1}, {"14", 1, 1}, {false, "01", 1}},       // leading zero stays
      {'-', {"025", 1, 2}, {"1", 1, 0}, {true, "075", 2}},       // borrow over zeros
      {'-', {"225", 1, 2}, {"225", 1, 2}, {false, "0", 0}},      // equal magnitudes
      {'+', {"0", -1, 0}, {"0", 1, 0}, {false, "0", 0}},         // -0 + 0
      {'+', {"0", -1, 0}, {"00", -1, 1}, {true, "00", 1}},       // -0 + -0.0 keeps minus
      {'+', {"", 1, 0}, {"12", 1, 1}, {false, "12", 1}},         // empty digits count as zero
      {'+', {"", 1, 0}, {"", -1, 0}, {false, "0", 0}},
      {'+', {"1000", -1, 0}, {"0001", 1, 3}, {true, "0999999", 3}},  // long borrow
      {'-', {"3", 1, 0}, {"3", -1, 0}, {false, "6", 0}},
      {'+', {"12", -1, 0}, {"07", 1, 0}, {true, "05", 0}},
      {'+', {"07", -1, 0}, {"12", 1, 0}, {false, "05", 0}},      // right operand lends its sign
      {'+', {"999", 1, 3}, {"001", 1, 3}, {false, "1000", 3}},   // .999 + .001 carries out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.digits << c.op << c.b.digits);
    quietly([&] {
      const my_floatII a = c.a.value();
      const my_floatII b = c.b.value();
      expect_value(c.op == '+' ? a + b : a - b, c.result);
      EXPECT_EQ(digits_text(a), c.a.digits);  // operands untouched by borrowing
      EXPECT_EQ(digits_text(b), c.b.digits);
    });
  }
}

TEST(FloatIIAdd, NegationFlipsTheSignOfZeroToo) {
  const my_floatII zero("0");
  const my_floatII negative = negate_float(zero);
  EXPECT_TRUE(negative.minus);
  EXPECT_EQ(digits_text(negative), "0");
  // Compares the pointers, not the text: the negated value must hold a digit string of its own.
  EXPECT_NE(negative.digits, zero.digits);
  EXPECT_FALSE(negate_float(negative).minus);
}

TEST(FloatIIAdd, TraceOfASumAndOfAnEqualMagnitudeDifference) {
  const my_floatII a("9.5");
  const my_floatII b("0.5");
  // The sum is destroyed inside the lambda, so its "to free" line is captured, while a and b
  // outlive the capture and add nothing to it.
  std::string out = capture_stdout([&] { my_floatII s = a + b; });
  EXPECT_EQ(floatII_test::mask_addresses(out),
            DECIMAL_TRACE ? "str is 100, at @\nmalloced at II 2: @\n"
                            "result.digits is at @, it is 100\nto free @\n"
                          : "");
  out = capture_stdout([&] { my_floatII d = a - a; });
  EXPECT_EQ(floatII_test::mask_addresses(out),
            DECIMAL_TRACE ? "malloced at II 0: @\nthey are equal,minus result is 0\n"
                            "to free @\nto free @\n"
                          : "");
}

// Exact values, and the widths: F fraction digits and W or W + 1 digits, except
// for the one-digit zero of equal magnitudes.
TEST(FloatIIAdd, RandomSumsAndDifferencesAreExact) {
  const unsigned long seed = floatII_test::test_seed();
  // Printed before quietly starts, since output inside it is discarded.
  std::cout << "seed " << seed << " (FLOATII_SEED replays)" << std::endl;
  floatII_test::literal_source source(seed);
  quietly([&] {
    for (int i = 0; i < 3000; ++i) {
      const std::string la = source.next(), lb = source.next();
      SCOPED_TRACE(la + (i % 2 ? " - " : " + ") + lb);
      const my_floatII a(la.c_str()), b(lb.c_str());
      const my_floatII r = i % 2 ? a - b : a + b;
      const exact ea(a), eb(b), er(r);
      mpq_t want;
      mpq_init(want);
      (i % 2 ? mpq_sub : mpq_add)(want, ea.q, eb.q);
      // mpq_equal needs both fractions in lowest terms, which exact and the GMP operations
      // provide; 2.50 and 2.5 both become 5/2, so padding zeros don't matter here.
      EXPECT_TRUE(mpq_equal(want, er.q)) << digits_text(r) << " p" << r.point_pos_r;
      // Released ahead of the continue below, so iterations that end in the plain zero free it
      // too.
      mpq_clear(want);

      // True when the operation really subtracts magnitudes: signs differ in a sum or match in a
      // difference. -0 + -0.0 is therefore not such a case and goes on to the width checks.
      const bool opposite_signs = (a.minus != b.minus) == (i % 2 == 0);
      if (opposite_signs && floatII_test::same_magnitude(ea, eb)) {
        EXPECT_STREQ(r.digits, "0");
        EXPECT_EQ(r.point_pos_r, 0);
        EXPECT_FALSE(r.minus);
        continue;
      }
      // W is the longer fraction plus the longer integer part: 2.25 + 0.5 gives 2 + 1 = 3.
      const int frac = std::max(a.point_pos_r, b.point_pos_r);
      const int width = frac + std::max(int(std::strlen(a.digits)) - a.point_pos_r,
                                        int(std::strlen(b.digits)) - b.point_pos_r);
      const int len = int(std::strlen(r.digits));
      EXPECT_EQ(r.point_pos_r, frac);
      // Leading zeros left by a borrow still count: -1000 + 0.001 has W = 7 and gives "0999999". A
      // carry out of the top place adds the one extra digit, as .999 + .001 with W = 3 gives
      // "1000".
      EXPECT_TRUE(len == width || len == width + 1) << digits_text(r);
    }
  });
}

}  // namespace
