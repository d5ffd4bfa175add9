// my_floatII construction, copying, assignment, padding and allocation failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "digit_alloc_faults.h"
#include "floatII_support.h"
#include "test_support.h"
#include "my_floatII.h"

using floatII_test::capture_stdout;
using floatII_test::digits_text;
using floatII_test::mask_addresses;

namespace {

// Checks how a my_floatII is built, copied, assigned, padded and released by reading its members
// minus, digits and point_pos_r directly. Printed output counts as behaviour, so several tests run
// the operation inside a capture and compare the text, with addresses masked or read from the live
// objects. Expected results depend on DECIMAL_HARNESS and DECIMAL_TRACE, since the builds differ
// in trace lines and in how an empty digit part ends. The failure tests arm decimal_fault just
// before one operation and disarm it before they check anything.
const std::string kFormatLine = "ERROR: number format maybe is not correct\n";

// The point is removed from the digit string, and point_pos_r counts the characters after the last
// one: "1.2.3" gives "123" with 1 and no error line. Other characters stay in the string and cost
// one line each, so "x.y" gives "xy" and two lines.
TEST(FloatIIValue, LiteralsKeepEveryDigitAndReportOffendingCharacters) {
  struct Case {
    const char* literal;
    bool minus;
    const char* digits;
    int point_pos_r;
    int error_lines;
  } cases[] = {
      {"-2.25", true, "225", 2, 0}, {"+.5", false, "5", 1, 0},    {"2.", false, "2", 0, 0},
      {"1.2.3", false, "123", 1, 0}, {"0.50", false, "050", 2, 0}, {"12a", false, "12a", 0, 1},
      {"0", false, "0", 0, 0},       {"-0", true, "0", 0, 0},      {"-2.0", true, "20", 1, 0},
      {"1e5", false, "1e5", 0, 1},   {"x.y", false, "xy", 1, 2},   {"007.500", false, "007500", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    std::string out = capture_stdout([&] {
      // v lives inside the lambda so that its destructor runs before the capture ends.
      my_floatII v(c.literal);
      EXPECT_EQ(v.minus, c.minus);
      EXPECT_EQ(digits_text(v), c.digits);
      EXPECT_EQ(v.point_pos_r, c.point_pos_r);
    });
    // The literal constructor writes no trace line, only error lines; the
    // destructor adds one "to free" line in the viewer build.
    std::string expected;
    for (int i = 0; i < c.error_lines; ++i) expected += kFormatLine;
    if (DECIMAL_TRACE) expected += "to free @\n";
    EXPECT_EQ(mask_addresses(out), expected);
  }
}

#if DECIMAL_HARNESS
// Exactly one error line comes before the end (the child's standard output is
// sent to its standard error, which the death test reads).
TEST(FloatIIValueDeathTest, HarnessEndsOnAnEmptyDigitPart) {
  for (const char* literal : {"", "-", "+"}) {
    SCOPED_TRACE(literal);
    // The statement runs in a child process, so its dup2 leaves this process alone. The braces in
    // my_floatII{literal} matter: with parentheses the line would declare a variable named
    // literal.
    EXPECT_EXIT(
        {
          dup2(2, 1);
          my_floatII{literal};
        },
        ::testing::ExitedWithCode(test_support::kStatusOfExitMinusOne), ::testing::Eq(kFormatLine));
  }
}
#else
TEST(FloatIIValue, ViewerBuildsAnEmptyDigitStringFromAnEmptyDigitPart) {
  for (const char* literal : {"", "-", "+"}) {
    SCOPED_TRACE(literal);
    my_floatII v(literal);
    EXPECT_EQ(digits_text(v), "");
    EXPECT_EQ(v.point_pos_r, 0);
    // For "" this reads the terminating null character, so the expected sign is non-negative.
    EXPECT_EQ(v.minus, literal[0] == '-');
    EXPECT_TRUE(is_zero(v));
  }
}
#endif

TEST(FloatIIValue, PartsAreTakenOverUncheckedAndOnlyMinusOneIsNegative) {
  struct Case {
    int sign;
    bool minus;
  } cases[] = {{-1, true}, {0, false}, {1, false}, {2, false}, {-2, false}};
  const char source[] = "0250";
  for (const Case& c : cases) {
    // Point position 7 exceeds the four digits and is still stored as given; the zeros at both
    // ends of "0250" stay too.
    my_floatII v(source, c.sign, 7);
    EXPECT_EQ(v.minus, c.minus) << c.sign;
    EXPECT_EQ(digits_text(v), "0250");
    EXPECT_NE(v.digits, source);
    EXPECT_EQ(v.point_pos_r, 7);
  }
}

TEST(FloatIIValue, CopiesAndAssignmentsOwnTheirDigits) {
  const my_floatII source("-12.5");
  my_floatII copy(source);
  EXPECT_NE(copy.digits, source.digits);
  my_floatII target("7");
  target = source;
  EXPECT_NE(target.digits, source.digits);
  for (const my_floatII* v : {&copy, &target}) {
    EXPECT_TRUE(v->minus);
    EXPECT_EQ(digits_text(*v), "125");
    EXPECT_EQ(v->point_pos_r, 1);
  }
  target = target;  // self-assignment keeps the value
  EXPECT_EQ(digits_text(target), "125");
  EXPECT_EQ(target.point_pos_r, 1);
  my_floatII empty;
  EXPECT_EQ(empty.digits, nullptr);
  EXPECT_EQ(empty.point_pos_r, 0);
  EXPECT_FALSE(empty.minus);
  // Assigning a value without digits must replace the old "125" by null, not keep it.
  target = empty;
  EXPECT_EQ(target.digits, nullptr);
}

// The viewer build traces each allocation and release; the harness build writes nothing.
TEST(FloatIIValue, LifecycleTrace) {
  const void* parts = nullptr;
  const void* copied = nullptr;
  const void* assigned = nullptr;
  std::string out = capture_stdout([&] {
    my_floatII a("225", 1, 2);
    my_floatII b(a);
    my_floatII c;
    c = b;
    // The addresses are read while the objects are alive; afterwards they are only printed for
    // comparison.
    parts = a.digits;
    copied = b.digits;
    assigned = c.digits;
  });
  char expected[512];
  // Release runs in reverse order of construction: c, b, a. Assigning to the empty c adds no "to
  // free" line, as it had no digits.
  std::snprintf(expected, sizeof expected,
                "malloced at II 2: %p\nmalloced at II 0: %p\nmalloced at II 1: %p\n"
                "to free %p\nto free %p\nto free %p\n",
                parts, copied, assigned, assigned, copied, parts);
  EXPECT_EQ(out, DECIMAL_TRACE ? expected : "");
}

TEST(FloatIIValue, PaddingAddsZerosWithoutChangingTheNumber) {
  struct Case {
    const char* digits;
    int point_pos_r;
    int left, right;
    const char* padded;
    int padded_point_pos_r;
  } cases[] = {
      {"225", 2, 2, 3, "00225000", 5}, {"225", 2, 0, 0, "225", 2}, {"225", 2, 1, 0, "0225", 2},
      {"225", 0, 0, 2, "22500", 2},    {"", 0, 2, 1, "000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digits << " " << c.left << " " << c.right);
    my_floatII v(c.digits, 1, c.point_pos_r);
    // The caller owns the returned buffer and must release it with std::free.
    char* padded = v.padded_digits(c.left, c.right);
    EXPECT_STREQ(padded, c.padded);
    EXPECT_EQ(digits_text(v), c.digits);  // padded_digits leaves the value alone
    std::free(padded);
    // Only zeros on the right move the point count: 2.25 padded by 2 and 3 becomes "00225000" with
    // 2 + 3 = 5 decimals.
    v.pad_zeros(c.left, c.right);
    EXPECT_EQ(digits_text(v), c.padded);
    EXPECT_EQ(v.point_pos_r, c.padded_point_pos_r);
  }
}

TEST(FloatIIValue, FailedAllocationIsReportedAndLeavesNoDigits) {
  const my_floatII source("-3.25");
  struct Case {
    const char* what;
    std::function<my_floatII()> build;
  } cases[] = {
      {"literal",
       [] {
         decimal_fault::fail_nth_allocation(1);
         return my_floatII("-3.25");
       }},
      {"parts",
       [] {
         decimal_fault::fail_nth_allocation(1);
         return my_floatII("325", -1, 2);
       }},
      {"copy",
       [&] {
         decimal_fault::fail_nth_allocation(1);
         return my_floatII(source);
       }},
      {"assignment",
       [&] {
         // target is built before the fault is armed, so the failing allocation is the one made by
         // the assignment.
         my_floatII target("1");
         decimal_fault::fail_nth_allocation(1);
         target = source;
         return target;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The built value is examined inside the capture; elision keeps it in place.
    std::string out = capture_stdout([&] {
      const my_floatII v = c.build();
      decimal_fault::fail_nth_allocation(0);
      EXPECT_EQ(v.digits, nullptr);
      // Sign and point position are still set when the digits are missing, so null digits are the
      // only mark of failure.
      EXPECT_TRUE(v.minus);
      EXPECT_EQ(v.point_pos_r, 2);
    });
    EXPECT_NE(out.find("ERROR:no memory space\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("malloced"), std::string::npos) << out;
  }
}

TEST(FloatIIValue, FailedPaddingKeepsTheNumber) {
  my_floatII v("2.25");
  const std::string out = capture_stdout([&] {
    decimal_fault::fail_nth_allocation(1);
    v.pad_zeros(1, 1);
    decimal_fault::fail_nth_allocation(0);
  });
  // v is built and destroyed outside the capture, so the error line is the whole output in both
  // builds. The number stays "225" with 2, not "02250" with 3.
  EXPECT_EQ(out, "ERROR:no memory space\n");
  EXPECT_EQ(digits_text(v), "225");
  EXPECT_EQ(v.point_pos_r, 2);
}

}  // namespace
