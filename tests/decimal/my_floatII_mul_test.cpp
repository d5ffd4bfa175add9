// my_floatII product by a digit, point shifts and the schoolbook product:
// worked cases, the full trace of one product, exact values against GMP.
#include <gtest/gtest.h>

#include <string>

#include "floatII_support.h"
#include "my_floatII.h"

using floatII_test::capture_stdout;
using floatII_test::digits_text;
using floatII_test::exact;
using floatII_test::quietly;

namespace {

// The digit string holds no point; point_pos_r counts the digits to its right, so 2.25 times 5 is
// "1125" with 2, read as 11.25. A factor of 0 still keeps the width and the sign: -99 gives "00"
// with minus set.
TEST(FloatIIMul, MultiplyByDigitKeepsSignAndPoint) {
  struct Case {
    const char* literal;
    int d;
    bool minus;
    const char* digits;
    int point_pos_r;
  } cases[] = {
      {"99", 9, false, "891", 0}, {"-99", 0, true, "00", 0}, {"2.25", 5, false, "1125", 2},
      {"-0.5", 2, true, "10", 1}, {"09.9", 1, false, "099", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.literal << " x " << c.d);
    quietly([&] {
      const my_floatII r = my_floatII(c.literal).multiply_by_digit(c.d);
      EXPECT_EQ(r.minus, c.minus);
      EXPECT_EQ(digits_text(r), c.digits);
      EXPECT_EQ(r.point_pos_r, c.point_pos_r);
    });
  }
}

// A positive n lowers point_pos_r and, once that reaches 0, appends zeros: 2.25 by 3 uses up two
// places and adds one zero, giving "2250". A negative n raises it and pads on the left until one
// integer digit remains: 2.25 by -3 needs 5 places, so "225" grows to six digits, "000225".
TEST(FloatIIMul, ShiftPointMovesThePointAndPadsWhereNeeded) {
  struct Case {
    const char* literal;
    int n;
    const char* digits;
    int point_pos_r;
  } cases[] = {
      {"2.25", 0, "225", 2},  {"2.25", 1, "225", 1},     {"2.25", 2, "225", 0},
      {"2.25", 3, "2250", 0}, {"2.25", -1, "0225", 3},   {"2.25", -3, "000225", 5},
      {"22.5", -1, "225", 2}, {"-.5", -2, "0005", 3},    {"7", 2, "700", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.literal << " shift " << c.n);
    my_floatII x(c.literal);
    my_floatII& same = shift_point(x, c.n);
    // shift_point changes its argument in place and returns a reference to it, so a caller that
    // still needs the old value has to copy it first.
    EXPECT_EQ(&same, &x);
    EXPECT_EQ(digits_text(x), c.digits);
    EXPECT_EQ(x.point_pos_r, c.point_pos_r);
    EXPECT_EQ(x.minus, c.literal[0] == '-');
  }
}

TEST(FloatIIMul, WorkedProducts) {
  struct Case {
    const char* a;
    const char* b;
    bool minus;
    const char* digits;
    int point_pos_r;
  } cases[] = {
      {"2.25", "2.25", false, "50625", 4}, {"-1.5", "2", true, "30", 1},
      {"-1.5", "-1.5", false, "225", 2},   {"1.5", "0", false, "00", 1},
      {"-1.5", "0", true, "0", 0},         {"-1.5", "-0", false, "0", 0},
      {"3", "0.25", false, "075", 2},      {"0", "-2", true, "0", 0},
      {"99", "99", false, "9801", 0},      {".5", ".5", false, "025", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
    quietly([&] {
      const my_floatII r = my_floatII(c.a) * my_floatII(c.b);
      EXPECT_EQ(r.minus, c.minus);
      EXPECT_EQ(digits_text(r), c.digits);
      EXPECT_EQ(r.point_pos_r, c.point_pos_r);
    });
  }
}

TEST(FloatIIMul, FullTraceOfOneProduct) {
  // Built outside the capture, so the release of its digits does not appear in the trace; r is
  // declared inside the lambda so that its release does.
  const my_floatII a("2.25");
  const std::string out = capture_stdout([&] { my_floatII r = a * a; });
  const char* partial[][4] = {
      // digit, t after multiply_by_digit, running sum
      {"2", "450", "450"},
      {"2", "450", "4950"},
      {"5", "1125", "50625"},
  };
  std::string expected;
  // One pass per digit of the right operand, from the left. The running sum moves up one place
  // before the next partial product is added: 450, then 4500 + 450 = 4950, then 49500 + 1125 =
  // 50625.
  for (const auto& p : partial) {
    expected += std::string("f1.digits is at @, it is 225, minus is false.to multiply by ") + p[0] + "\n";
    expected += std::string("str is ") + p[1] + ", at @\nmalloced at II 2: @\n";
    expected += std::string("result.digits is at @, it is ") + p[1] + "\n";
    expected += std::string("t1.digits is at @, it is ") + p[1] + ", minus is false.\n";
    expected += "malloced at II 0: @\n";  // the copy of t added to the accumulator
    expected += std::string("str is ") + p[2] + ", at @\nmalloced at II 2: @\n";
    expected += std::string("result.digits is at @, it is ") + p[2] + "\n";
    expected += "malloced at II 1: @\n";                    // accumulator assigned
    expected += "to free @\nto free @\nto free @\n";      // sum, copy, t
  }
  expected += "malloced at II 0: @\nto free @\n";  // the copy returned, the accumulator
  expected += "to free @\n";                       // r
  EXPECT_EQ(floatII_test::mask_addresses(out), DECIMAL_TRACE ? expected : "");
}

// Exact values; the point is the sum of the operands' except for the one-digit
// zero that a negative left operand gives on a zero product.
TEST(FloatIIMul, RandomProductsAreExact) {
  const unsigned long seed = floatII_test::test_seed() + 1;
  // Printed outside the quietly block so that the seed stays visible in the test output.
  std::cout << "seed " << seed << " (FLOATII_SEED replays)" << std::endl;
  floatII_test::literal_source source(seed);
  quietly([&] {
    for (int i = 0; i < 400; ++i) {
      const std::string la = source.next(), lb = source.next();
      SCOPED_TRACE(la + " x " + lb);
      const my_floatII a(la.c_str()), b(lb.c_str());
      const my_floatII r = a * b;
      const exact ea(a), eb(b), er(r);
      mpq_t want;
      mpq_init(want);
      mpq_mul(want, ea.q, eb.q);
      EXPECT_TRUE(mpq_equal(want, er.q)) << digits_text(r) << " p" << r.point_pos_r;
      // The sign is the combination of both flags even when the product is zero, so 0 times -2 is
      // a negative zero.
      EXPECT_EQ(r.minus, a.minus != b.minus);
      if (mpq_sgn(want) == 0 && a.minus) {
        EXPECT_STREQ(r.digits, "0");
        EXPECT_EQ(r.point_pos_r, 0);
      } else {
        EXPECT_EQ(r.point_pos_r, a.point_pos_r + b.point_pos_r);
      }
      // The checks above are EXPECT rather than ASSERT, so a failure does not leave the lambda
      // early and this release is still reached.
      mpq_clear(want);
    }
  });
}

}  // namespace
