// A failed digit-string allocation anywhere in a Mandelbrot round of both
// decimal types: the operation reports it on std::cout and every later
// operation goes on with the value that has no digit string, without crashing,
// reading out of bounds (the sanitizer build watches) or ending the process.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "digit_alloc_faults.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "quiet_stdout.h"
#include "zero_log.h"

namespace {

struct round_outcome {
  bool real_consistent, imag_consistent, z2_consistent;
  bool escaped_I, escaped_II;
  bool conversions_consistent;
};

my_floatII approx_II(const my_floatII& x, const my_floatII& y, const my_floatII& step,
                     const my_floatII& v) {
#if DECIMAL_HARNESS
  int kept = 0;
  return approx(x.point_pos_r, y.point_pos_r, step.point_pos_r, v, 16, &kept);
#else
  return approx(x.point_pos_r, y.point_pos_r, step.point_pos_r, v, 16);
#endif
}

// Two rounds of z <- z^2 + c from z = 0 in both types, each new part cut with
// approx and compared across the types, as both programs compute a point. Every
// kind of digit-string allocation happens here: literals, parts, copies,
// assignments, negations, conversions and the arithmetic's results.
round_outcome two_rounds() {
  const my_floatI cx("-0.75"), cy("0.125"), step("0.016"), four("4.0"), two("2");
  const my_floatII cx2("-0.75"), cy2("0.125"), step2("0.016"), four2("4.0"), two2("2");
  my_floatI zr("0"), zi("0");
  my_floatII zr2("0"), zi2("0");
  round_outcome out{};
  for (int k = 0; k < 2; ++k) {
    my_floatI real = zr * zr - zi * zi + cx;
    my_floatI imag = two * zr * zi + cy;
    my_floatII real2 = zr2 * zr2 - zi2 * zi2 + cx2;
    my_floatII imag2 = two2 * zr2 * zi2 + cy2;
    my_floatI real_cut = approx(zr, zi, step, real, 16);
    my_floatI imag_cut = approx(zr, zi, step, imag, 16);
    my_floatII real_cut2 = approx_II(zr2, zi2, step2, real2);
    my_floatII imag_cut2 = approx_II(zr2, zi2, step2, imag2);
    out.real_consistent = is_consistent(real_cut, real_cut2);
    out.imag_consistent = is_consistent(imag_cut, imag_cut2);
    my_floatI z2 = real_cut * real_cut + imag_cut * imag_cut;
    my_floatII z2_2 = real_cut2 * real_cut2 + imag_cut2 * imag_cut2;
    out.z2_consistent = is_consistent(z2, z2_2);
    out.escaped_I = z2 > four;
    out.escaped_II = z2_2 > four2;
    out.conversions_consistent = my_floatI(real_cut2) == real_cut && my_floatII(imag_cut) == imag_cut2;
    zr = real_cut;
    zi = imag_cut;
    zr2 = real_cut2;
    zi2 = imag_cut2;
  }
  return out;
}

bool only_error_lines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // The position mismatch message is two lines; the second begins "parameter(pos)".
    if (line.rfind("ERROR:", 0) != 0 && line.rfind("parameter(pos) is: ", 0) != 0) return false;
    start = end + 1;
  }
  return true;
}

class DecimalAllocationFault : public ::testing::Test {
 protected:
  void SetUp() override { zero_log_capture(&zero_lines_); }
  void TearDown() override {
    decimal_fault::fail_nth_allocation(0);
    zero_log_capture(nullptr);
  }
  std::string zero_lines_;
};

TEST_F(DecimalAllocationFault, EverySiteOfTwoRoundsReportsAndGoesOn) {
  long sites = 0;
  {
    quiet_stdout quiet;
    const long before = decimal_fault::allocations_made();
    round_outcome clean = two_rounds();
    sites = decimal_fault::allocations_made() - before;
    ASSERT_TRUE(clean.real_consistent && clean.imag_consistent && clean.z2_consistent);
    ASSERT_TRUE(clean.conversions_consistent);
    ASSERT_FALSE(clean.escaped_I || clean.escaped_II);
    ASSERT_EQ(quiet.text(), "");
  }
  ASSERT_GT(sites, 50);

  for (long n = 1; n <= sites; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(sites));
    quiet_stdout quiet;
    const long before = decimal_fault::allocations_made();
    decimal_fault::fail_nth_allocation(n);
    two_rounds();
    decimal_fault::fail_nth_allocation(0);
    const std::string text = quiet.text();
    ASSERT_GE(decimal_fault::allocations_made() - before, n) << "the failing allocation was never reached";
    EXPECT_NE(text.find("ERROR:no memory space"), std::string::npos) << "failure not reported";
    EXPECT_TRUE(only_error_lines(text)) << text;
  }

  // Nothing is left over: the same work afterwards is clean again.
  quiet_stdout quiet;
  round_outcome after = two_rounds();
  EXPECT_TRUE(after.real_consistent && after.imag_consistent && after.z2_consistent);
  EXPECT_EQ(quiet.text(), "");
}

// A value whose allocation failed takes part in later operations as the empty
// digit string, which counts as zero, in every operation of both types.
TEST_F(DecimalAllocationFault, ValueWithoutDigitStringActsAsZero) {
  quiet_stdout quiet;
  decimal_fault::fail_nth_allocation(1);
  my_floatI lost("1.5");
  decimal_fault::fail_nth_allocation(1);
  my_floatII lost2("1.5");
  decimal_fault::fail_nth_allocation(0);
  ASSERT_EQ(lost.digits, nullptr);
  ASSERT_EQ(lost2.digits, nullptr);
  EXPECT_EQ(quiet.text(), "ERROR:no memory space 3\nERROR:no memory space\n");

  const my_floatI x("2.25");
  const my_floatII x2("2.25");
  EXPECT_TRUE((lost + x) == x);
  EXPECT_TRUE((x - lost) == x);
  EXPECT_TRUE(is_zero(lost * x));
  EXPECT_TRUE(x > lost);
  EXPECT_TRUE((lost2 + x2) == x2);
  EXPECT_TRUE((x2 - lost2) == x2);
  EXPECT_TRUE(is_zero(lost2 * x2));
  EXPECT_TRUE(x2 > lost2);
  EXPECT_TRUE(is_consistent(my_floatI("0"), lost2));
  EXPECT_TRUE(is_consistent(lost, my_floatII("0")));
  my_floatI copy(lost);
  my_floatII copy2(lost2);
  copy = lost;
  copy2 = lost2;
  EXPECT_TRUE(is_zero(copy) && is_zero(copy2));
}

}  // namespace
