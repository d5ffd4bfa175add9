// The laboratory's constants agree with themselves: each bound's double,
// decimal and rational literal are one number, every step is exactly 1/size
// in both its literals, and the size table finds what it holds and nothing
// else. A half-done edit of one of them fails here before any program runs.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lab_constants.h"
#include "lab_rules.h"

namespace {

// The value of a rational literal "p/q" or "p", as a double (exact for the
// region's bounds, whose denominators are small powers of two).
double rational_value(const char* text) {
  char* end = nullptr;
  const double p = std::strtod(text, &end);
  if (*end != '/') return p;
  return p / std::strtod(end + 1, nullptr);
}

TEST(LabConstants, EachBoundIsOneNumberInItsThreeForms) {
  for (const lab::exact_number& b :
       {lab::x_min, lab::x_max, lab::y_max, lab::y_min, lab::escape_bound}) {
    SCOPED_TRACE(b.decimal);
    EXPECT_EQ(std::strtod(b.decimal, nullptr), b.value);
    EXPECT_EQ(rational_value(b.rational), b.value);
    EXPECT_NE(std::strchr(b.decimal, '.'), nullptr) << "both decimal types read a point";
  }
  EXPECT_LT(lab::x_min.value, lab::x_max.value);
  EXPECT_LT(lab::y_min.value, lab::y_max.value);
}

// digits * size == 10^(fraction digits): the decimal literal is exactly 1/size.
bool is_exact_inverse(const char* decimal, int size) {
  const char* point = std::strchr(decimal, '.');
  if (!point || std::strncmp(decimal, "0.", 2) != 0) return false;
  long long power = 1;
  for (const char* p = point + 1; *p; ++p) power *= 10;
  return std::atoll(point + 1) * size == power;
}

TEST(LabConstants, EveryStepIsExactlyOneOverItsSize) {
  for (const lab::size_step& s : lab::size_steps) {
    SCOPED_TRACE(s.size);
    EXPECT_TRUE(is_exact_inverse(s.decimal_step, s.size)) << s.decimal_step;
    EXPECT_EQ(std::string(s.rational_step), "1/" + std::to_string(s.size));
    EXPECT_EQ(lab::find_size_step(s.size), &s);
  }
  EXPECT_STREQ(lab::find_size_step(500)->decimal_step, "0.002");
  EXPECT_STREQ(lab::find_size_step(250)->rational_step, "1/250");
  for (int unsupported : {0, -200, -500, 199, 300, 501, 1001}) {
    EXPECT_EQ(lab::find_size_step(unsupported), nullptr) << unsupported;
  }
}

TEST(LabConstants, EveryEscapeRoundHasAColourOtherThanNeverBlack) {
  for (int k = 0; k < lab::rounds_per_point; ++k) EXPECT_NE(lab::round_colour(k), 0u) << k;
  EXPECT_EQ(lab::round_colour(0), 0x0087B8DEu);  // red 222, green 184, blue 135
}

}  // namespace
