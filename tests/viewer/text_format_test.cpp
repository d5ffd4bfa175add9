// Formatting of the viewer's log lines: machine doubles as "%.32f" prints
// them, whole numbers as "%d" prints them.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fixed_text.h"
#include "text_format.h"

namespace {

std::string printed(double v) {
  char text[512];
  std::snprintf(text, sizeof text, "%.32f", v);
  return text;
}

std::string appended(double v) {
  std::string out = "x";
  append_fixed32(out, v);
  return out.substr(1);
}

TEST(TextFormatTest, DoublesComeOutAsPrintfRoundsThemToThirtyTwoPlaces) {
  // Ties at the 33rd place (odd multiples of 2^-33) round to even; the
  // extremes go through the C library.
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -2.25,
                          9.0625,
                          1.984,
                          0.1,
                          std::ldexp(1.0, -33),
                          std::ldexp(3.0, -33),
                          std::ldexp(5.0, -34),
                          1.0 + std::ldexp(1.0, -33),
                          -std::ldexp(7.0, -33),
                          std::ldexp(1.0, -60),
                          std::ldexp(1.0, -110),
                          std::ldexp(1.0, -1074),
                          123456789.123456789,
                          1e30,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double v : cases) EXPECT_EQ(appended(v), printed(v)) << printed(v);

  // Random values across the magnitudes a pass meets, and beyond.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> fraction(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-130, 70);
  for (int n = 0; n < 200000; ++n) {
    const double v = std::ldexp(fraction(random), exponent(random));
    ASSERT_EQ(appended(v), printed(v)) << printed(v);
  }
}

TEST(TextFormatTest, PiecesComeOutAsPrintfPrintsThem) {
  std::string out;
  append_pieces(out, "(i,j)(", 0, " ", -17, ") ", 2147483647, " ", -2147483647 - 1);
  EXPECT_EQ(out, "(i,j)(0 -17) 2147483647 -2147483648");
}

}  // namespace
