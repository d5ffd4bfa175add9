// my_floatI construction, copying, assignment, destruction: the values built,
// the error lines, the allocation trace and the states left by a failed
// allocation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "digit_alloc_faults.h"
#include "my_floatI.h"
#include "test_support.h"

using test_support::mask_addresses;
using test_support::StdoutCapture;

namespace {

std::string describe(const my_floatI& v) {
  return test_support::describe_value(v.minus, v.digits, v.point_pos);
}

// Standard output of this build for a viewer-build text: the trace lines (all
// of which print an address) are absent when the trace is off.
std::string in_this_build(const std::string& viewer_output) {
  // Error lines carry no address, so they survive in both builds. With the trace off, "malloced at
  // 1: <p>\n" shrinks to the empty string, while a text starting with "ERROR:parameter(sign)"
  // stays whole.
  return DECIMAL_TRACE ? viewer_output
                       : test_support::without_lines_containing(viewer_output, "<p>");
}

// The point field is the index of the first '.' once a leading sign is dropped, or -1 without one:
// "+.5" gives 0, "12.3.4" gives 2. The other characters are kept unchecked, as "1x" shows, and a
// lone sign leaves an empty digit string, not a null one.
TEST(MyFloatIValue, LiteralKeepsItsTextVerbatim) {
  struct Case {
    const char* literal;
    const char* value;
  } cases[] = {
      {"-2.25", "-2.25@1"},  {"4.0", "4.0@1"},        {"2", "2@-1"},
      {"+.5", ".5@0"},       {"-0", "-0@-1"},         {".5", ".5@0"},
      {"5.", "5.@1"},        {"12.3.4", "12.3.4@2"},  {"007.500", "007.500@3"},
      {"-", "-@-1"},         {"+", "@-1"},            {"1x", "1x@-1"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    my_floatI v(c.literal);
    EXPECT_EQ(describe(v), c.value) << c.literal;
    // finish() runs while v is still alive, so the line its destructor prints is not part of the
    // expected text.
    EXPECT_EQ(mask_addresses(out.finish()), in_this_build("malloced at 1: <p>\n")) << c.literal;
  }
}

#if DECIMAL_HARNESS
// EXPECT_EXIT runs the block in a child process, so the exit ends that child and the test program
// goes on to check its status and message.
TEST(MyFloatIValueDeathTest, EmptyLiteralEndsTheHarness) {
  // Standard output is sent to standard error inside the child so that the
  // message can be matched.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        my_floatI v("");
      },
      testing::ExitedWithCode(test_support::kStatusOfExitMinusOne), "ERROR: number format maybe is not correct");
}
#else
TEST(MyFloatIValue, EmptyLiteralGivesAnEmptyDigitString) {
  my_floatI v("");
  EXPECT_EQ(describe(v), "@-1");
}
#endif

// pos must equal the index of '.' in the text, or -1 without one. On a mismatch no string is
// allocated, yet the sign and the point found in the text are kept: "1.25" with pos 2 ends as
// "(null)@1". A sign other than 1 or -1 is refused earlier, which leaves the point at -1.
TEST(MyFloatIValue, FromPartsChecksSignAndPoint) {
  struct Case {
    const char* text;
    int sign;
    int pos;
    const char* value;
    const char* output;  // as in the viewer build
  } cases[] = {
      {"1.25", 1, 1, "1.25@1", "malloced at 3: <p>\n"},
      {"125", 1, -1, "125@-1", "malloced at 3: <p>\n"},
      {"0", -1, -1, "-0@-1", "malloced at 3: <p>\n"},
      {"", 1, -1, "@-1", "malloced at 3: <p>\n"},
      {"1.25", 1, 2, "(null)@1",
       "ERROR:parameter(pos) not consistent \n"
       "parameter(pos) is: 2, while in string point_pos is:1, string is: 1.25\n"},
      {"125", -1, 1, "-(null)@-1",
       "ERROR:parameter(pos) not consistent \n"
       "parameter(pos) is: 1, while in string point_pos is:-1, string is: 125\n"},
      {"1.25", 0, 1, "(null)@-1", "ERROR:parameter(sign) not correct\n"},
      {"1.25", 2, 1, "(null)@-1", "ERROR:parameter(sign) not correct\n"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    my_floatI v(c.text, c.sign, c.pos);
    EXPECT_EQ(describe(v), c.value) << c.text << " " << c.sign << " " << c.pos;
    EXPECT_EQ(mask_addresses(out.finish()), in_this_build(c.output))
        << c.text << " " << c.sign << " " << c.pos;
  }
}

TEST(MyFloatIValue, CopiesAndAssignmentsOwnTheirStrings) {
  my_floatI a("-2.25");
  my_floatI copy(a);
  my_floatI assigned("7");
  assigned = a;
  EXPECT_EQ(describe(copy), "-2.25@1");
  EXPECT_EQ(describe(assigned), "-2.25@1");
  EXPECT_NE(copy.digits, a.digits);
  EXPECT_NE(assigned.digits, a.digits);
  // The sign lives in minus, so index 0 is the first digit: a becomes "-9.25", and a shared buffer
  // would show that in the other two.
  a.digits[0] = '9';
  EXPECT_EQ(describe(copy), "-2.25@1");
  EXPECT_EQ(describe(assigned), "-2.25@1");

  char* before = assigned.digits;
  // Self-assignment must keep the very same buffer; releasing it before copying would read freed
  // memory.
  assigned = assigned;
  EXPECT_EQ(assigned.digits, before);
  EXPECT_EQ(describe(assigned), "-2.25@1");

  my_floatI empty;
  EXPECT_EQ(describe(empty), "(null)@-1");
  assigned = empty;
  EXPECT_EQ(describe(assigned), "(null)@-1");
  my_floatI copy_of_empty(empty);
  EXPECT_EQ(describe(copy_of_empty), "(null)@-1");
}

#if DECIMAL_TRACE
// The number in each trace line tells which operation allocated: 1 literal, 2 copy, 4 assignment.
// The source a is built before any capture, and each local dies inside run(), so its release is
// captured too.
TEST(MyFloatIValue, TraceNamesEachAllocationAndRelease) {
  my_floatI a("1.5");
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* trace;
  } cases[] = {
      {"copy", [&] { my_floatI c(a); }, "malloced at 2: <p>\nto free <p>\n"},
      {"assignment",
       [&] {
         my_floatI c;
         c = a;
       },
       "malloced at 4: <p>\nto free <p>\n"},
      {"assignment over a string (old one released silently)",
       [&] {
         my_floatI c("2");
         c = a;
       },
       "malloced at 1: <p>\nmalloced at 4: <p>\nto free <p>\n"},
      {"self-assignment", [&] { a = a; }, ""},
      {"default value", [] { my_floatI c; }, ""},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    c.run();
    EXPECT_EQ(mask_addresses(out.finish()), c.trace) << c.what;
  }
}

TEST(MyFloatIValue, TraceAddressesAreTheStringsConcerned) {
  // The capture outlives the inner block, so it also receives the line printed when v is
  // destroyed.
  StdoutCapture out;
  void* address;
  {
    my_floatI v("3");
    address = v.digits;
  }
  char expected[96];
  std::snprintf(expected, sizeof expected, "malloced at 1: %p\nto free %p\n", address, address);
  EXPECT_EQ(out.finish(), expected);
}
#endif

TEST(MyFloatIValue, FailedAllocationLeavesNoStringAndSaysWhere) {
  my_floatI source("-2.25");
  struct Case {
    const char* what;
    std::function<my_floatI()> make;
    const char* message;
    const char* state;
  } cases[] = {
      {"literal", [] { return my_floatI("-2.25"); }, "ERROR:no memory space 3", "-(null)@1"},
      {"parts", [] { return my_floatI("1.25", -1, 1); }, "ERROR:no memory space 2", "-(null)@1"},
      {"copy", [&] { return my_floatI(source); }, "ERROR:no memory space", "-(null)@1"},
      {"negation", [&] { return negate_float(source); }, "ERROR:no memory space", "(null)@1"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    // Armed only after source exists, so the failure hits the allocation made by c.make(); the
    // call with 0 ends the fault before the next case.
    decimal_fault::fail_nth_allocation(1);
    my_floatI v = c.make();
    decimal_fault::fail_nth_allocation(0);
    std::string text = out.finish();
    EXPECT_EQ(test_support::lines_starting_with(text, "ERROR:"),
              std::vector<std::string>{c.message})
        << c.what;
    EXPECT_EQ(describe(v), c.state) << c.what;
  }

  my_floatI target("7");
  StdoutCapture out;
  decimal_fault::fail_nth_allocation(1);
  target = source;
  decimal_fault::fail_nth_allocation(0);
  EXPECT_EQ(out.finish(), "ERROR:no memory space\n");
  // The old "7" is gone after the failure: target has taken the sign and point of source but holds
  // no string.
  EXPECT_EQ(describe(target), "-(null)@1");
}

}  // namespace
