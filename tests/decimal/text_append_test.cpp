// Text appended as printf writes it: the "%.32lf" text of doubles (every kind
// of value a round can print, exact ties at the 32nd fraction digit, and the
// values handed to printf itself) and pieces, against printf's own text.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "text_append.h"

namespace {

std::string by_printf(double x) {
  char text[400];
  std::snprintf(text, sizeof text, "%.32lf", x);
  return text;
}

std::string by_fixed(double x) {
  std::string out = "prefix:";
  append_fixed32(out, x);
  return out.substr(7);
}

TEST(FixedText, WritesWhatPrintfWrites) {
  const double tie = std::ldexp(1.0, -33);  // 10^32 / 2^33 ends in exactly one half
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.8980000000000001,
                          0.016,
                          4.0,
                          -2.25,
                          tie,
                          3 * tie,
                          5 * tie,
                          -7 * tie,
                          std::ldexp(1.0, -107),  // rounds to zero
                          -std::ldexp(1.0, -106),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::min(),
                          std::nextafter(2097152.0, 0.0),  // the largest written here
                          2097152.0,                       // and the first one printf writes
                          123456789.125,
                          1e300,
                          -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::quiet_NaN(),
                          9.0625,
                          1.984,
                          0.1,
                          std::ldexp(5.0, -34),
                          1.0 + std::ldexp(1.0, -33),
                          std::ldexp(1.0, -60),
                          std::ldexp(1.0, -110),
                          std::ldexp(1.0, -1074),
                          123456789.123456789,
                          1e30,
                          std::numeric_limits<double>::max()};
  for (double x : cases) EXPECT_EQ(by_fixed(x), by_printf(x)) << by_printf(x);
}

TEST(FixedText, RandomDoublesOfEveryScaleMatchPrintf) {
  std::mt19937_64 random(20261221);
  std::uniform_int_distribution<int> scale(-120, 24);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int n = 0; n < 200000; ++n) {
    const double x = std::ldexp(unit(random), scale(random));
    const std::string want = by_printf(x);
    ASSERT_EQ(by_fixed(x), want) << want;
  }
  // Far beyond what a pass meets, both ways: the values handed to printf.
  std::uniform_int_distribution<int> wide_scale(-130, 70);
  for (int n = 0; n < 200000; ++n) {
    const double x = std::ldexp(unit(random), wide_scale(random));
    const std::string want = by_printf(x);
    ASSERT_EQ(by_fixed(x), want) << want;
  }
  // Short dyadic fractions: from 2^-33 on, the 32nd digit may end in an exact
  // half, which goes to the even neighbour.
  std::uniform_int_distribution<long long> odd(0, (1LL << 40) - 1);
  for (int k = 33; k <= 60; ++k) {
    for (int n = 0; n < 2000; ++n) {
      const double x = std::ldexp(static_cast<double>(2 * odd(random) + 1), -k);
      const std::string want = by_printf(x);
      ASSERT_EQ(by_fixed(x), want) << want;
    }
  }
}

TEST(TextAppend, PiecesComeOutAsPrintfPrintsThem) {
  std::string out;
  const char* no_text = nullptr;
  append_pieces(out, "(i,j)(", 0, " ", -17, ") ", 2147483647, " ", -2147483647 - 1, " ", no_text);
  EXPECT_EQ(out, "(i,j)(0 -17) 2147483647 -2147483648 (null)");
}

}  // namespace
