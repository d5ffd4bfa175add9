// Conversions between my_floatI and my_floatII, is_consistent, and the two
// arithmetics checked against each other on random operands.
#include <gtest/gtest.h>

#include <string>

#include "digit_alloc_faults.h"
#include "floatII_support.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "zero_log.h"

using floatII_test::capture_stdout;
using floatII_test::digits_text;
using floatII_test::quietly;

namespace {

std::string text_of(const my_floatI& x) { return x.digits ? x.digits : "<null>"; }

// Keeps the harness build's zero lines in memory for the test's duration.
class ZeroLines {
 public:
  ZeroLines() { zero_log_capture(&lines); }
  ~ZeroLines() { zero_log_capture(nullptr); }
  std::string lines;
};

TEST(Conversion, TypeIIToTypeIPlacesThePoint) {
  struct Case {
    const char* digits;
    int sign;
    int point_pos_r;
    bool minus;
    const char* text;
    int point_pos;
  } cases[] = {
      {"225", -1, 2, true, "2.25", 1},  {"225", 1, 0, false, "225", -1}, {"225", 1, 3, false, ".225", 0},
      {"0500", 1, 2, false, "05.00", 2}, {"0", -1, 0, true, "0", -1},    {"", 1, 0, false, "", -1},
      // Layouts outside the type's own results still keep the number.
      {"5", 1, 3, false, ".005", 0},     {"5", 1, -2, false, "500", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digits << " p" << c.point_pos_r);
    quietly([&] {
      const my_floatII source(c.digits, c.sign, c.point_pos_r);
      const my_floatI converted(source);
      EXPECT_EQ(converted.minus, c.minus);
      EXPECT_EQ(text_of(converted), c.text);
      EXPECT_EQ(converted.point_pos, c.point_pos);
    });
  }
}

TEST(Conversion, TypeIToTypeIIDropsThePoint) {
  struct Case {
    const char* literal;
    bool minus;
    const char* digits;
    int point_pos_r;
  } cases[] = {
      {"2.25", false, "225", 2}, {"7", false, "7", 0},     {"5.", false, "5", 0},
      {"-0.50", true, "050", 2}, {".5", false, "5", 1},    {"-0", true, "0", 0},
      {"007.500", false, "007500", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    quietly([&] {
      const my_floatI source(c.literal);
      const my_floatII converted(source);
      EXPECT_EQ(converted.minus, c.minus);
      EXPECT_EQ(digits_text(converted), c.digits);
      EXPECT_EQ(converted.point_pos_r, c.point_pos_r);
    });
  }
}

TEST(Conversion, WritesNoTraceOfItsOwn) {
  const my_floatII two("2.25");
  const my_floatI one("2.25");
  const std::string out = capture_stdout([&] {
    const my_floatI a(two);
    const my_floatII b(one);
  });
  // Only the releases of the two converted values.
  EXPECT_EQ(floatII_test::mask_addresses(out), DECIMAL_TRACE ? "to free @\nto free @\n" : "");
}

TEST(Conversion, FailedAllocationLeavesSignAndPointWithoutDigits) {
  const my_floatII two("-2.25");
  const my_floatI one("-2.25");
  std::string out = capture_stdout([&] {
    decimal_fault::fail_nth_allocation(1);
    const my_floatI a(two);
    EXPECT_EQ(a.digits, nullptr);
    EXPECT_TRUE(a.minus);
    EXPECT_EQ(a.point_pos, 1);
  });
  EXPECT_EQ(out, "ERROR:no memory space\n");
  out = capture_stdout([&] {
    decimal_fault::fail_nth_allocation(1);
    const my_floatII b(one);
    EXPECT_EQ(b.digits, nullptr);
    EXPECT_TRUE(b.minus);
    EXPECT_EQ(b.point_pos_r, 2);
  });
  EXPECT_EQ(out, "ERROR:no memory space\n");
}

TEST(Consistency, JudgesNumbersNotLayouts) {
  struct Case {
    my_floatI a;
    my_floatII b;
    bool consistent;
  } cases[] = {
      {my_floatI("2.25"), my_floatII("2.25"), true},
      {my_floatI("2.25"), my_floatII("2250", 1, 3), true},
      {my_floatI("7"), my_floatII("7"), true},
      {my_floatI("-0"), my_floatII("0"), true},
      {my_floatI("0.000"), my_floatII("-0"), true},
      {my_floatI("007.5"), my_floatII("7.50"), true},
      {my_floatI("2.25"), my_floatII("-2.25"), false},
      {my_floatI("0.1"), my_floatII("0.10000000000000001"), false},
      {my_floatI("-12"), my_floatII("-1.2"), false},
  };
  ZeroLines log;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << text_of(c.a) << " vs " << digits_text(c.b));
    quietly([&] { EXPECT_EQ(is_consistent(c.a, c.b), c.consistent); });
  }
}

#if DECIMAL_TRACE
// A pair that the my_floatI judgement already finds different is still judged
// in my_floatII arithmetic, after it: the trace shows both subtractions (each
// a sum with the negation), type I's first.
TEST(Consistency, BothJudgementsRunInOrderEvenWhenTheFirstFails) {
  const my_floatI a("2.25");
  const my_floatII b("-2.25");
  const std::string out = capture_stdout([&] { EXPECT_FALSE(is_consistent(a, b)); });
  const std::string type_I_judgement =
      "malloced at 2: @\n"                          // operator== takes a copy of a
      "in negate_float(), malloced at 5 @\n"        // the negated converted b
      "malloced at 2: @\nto free @\n"               // copied out of negate_float
      "malloced at 3: @\nmalloced at 2: @\nto free @\n"  // the sum 4.50
      "to free @\nto free @\nto free @\n";          // sum, negation, copy of a
  const std::string type_II_judgement =
      "malloced at II 0: @\n"                       // the negated b
      "str is 450, at @\nmalloced at II 2: @\nresult.digits is at @, it is 450\n"
      "to free @\nto free @\n";                     // sum, negation
  const std::string temporaries = "to free @\nto free @\n";  // both conversions
  EXPECT_EQ(floatII_test::mask_addresses(out), type_I_judgement + type_II_judgement + temporaries);
}
#endif

// Both arithmetics compute the same numbers, and the conversions keep every
// digit both ways.
TEST(Consistency, RandomResultsOfBothTypesAgree) {
  const unsigned long seed = floatII_test::test_seed() + 4;
  std::cout << "seed " << seed << " (FLOATII_SEED replays)" << std::endl;
  floatII_test::literal_source source(seed);
  ZeroLines log;
  quietly([&] {
    for (int i = 0; i < 600; ++i) {
      const std::string la = source.next(10), lb = source.next(10);
      SCOPED_TRACE(la + " , " + lb);
      const my_floatI a1(la.c_str()), b1(lb.c_str());
      const my_floatII a2(la.c_str()), b2(lb.c_str());
      EXPECT_TRUE(is_consistent(a1, a2));
      EXPECT_TRUE(is_consistent(a1 + b1, a2 + b2));
      EXPECT_TRUE(is_consistent(a1 - b1, a2 - b2));
      EXPECT_TRUE(is_consistent(a1 * b1, a2 * b2));
      // The cut of both types, as the iteration applies it.
      const my_floatI p1 = a1 * b1;
      const my_floatII p2 = a2 * b2;
      const my_floatII cut2 = [&] {
        int kept;
        return floatII_test::approx_kept(a2.point_pos_r, b2.point_pos_r, 0, p2, 3, &kept);
      }();
      EXPECT_TRUE(is_consistent(approx(a1, b1, my_floatI("1"), p1, 3), cut2));

      const my_floatII back2{my_floatI(a2)};
      EXPECT_EQ(digits_text(back2), digits_text(a2));
      EXPECT_EQ(back2.point_pos_r, a2.point_pos_r);
      EXPECT_EQ(back2.minus, a2.minus);
      // A trailing point carries no digit, so it is the one thing not kept.
      const std::string body = la.substr(la.find_first_not_of("+-"));
      if (body.back() != '.') {
        const my_floatI back1{my_floatII(a1)};
        EXPECT_EQ(text_of(back1), text_of(a1));
        EXPECT_EQ(back1.point_pos, a1.point_pos);
        EXPECT_EQ(back1.minus, a1.minus);
      }
    }
  });
}

// Every allocation of a computation failing in turn is reported and crashes
// nothing; the later operations see a value without digits as zero.
TEST(Consistency, SurvivesEachFailedAllocationInTurn) {
  const auto compute = [] {
    const my_floatII x("-1.5"), y("2.25");
    const my_floatI xi("-1.5"), yi("2.25");
    const my_floatII product = x * y - y;
    int kept;
    const my_floatII cut = floatII_test::approx_kept(1, 2, 0, product, 2, &kept);
    const bool greater = cut > y;
    const bool equal = is_consistent(xi * yi - yi, cut);
    // Unequal values are judged through both arithmetics.
    const bool unequal = is_consistent(xi, cut);
    return greater || equal || unequal;
  };
  ZeroLines log;
  const long before = decimal_fault::allocations_made();
  quietly([&] { compute(); });
  const long total = decimal_fault::allocations_made() - before;
  ASSERT_GT(total, 15);  // the computation reaches many allocation sites
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE(n);
    const std::string out = capture_stdout([&] {
      decimal_fault::fail_nth_allocation(n);
      compute();
      decimal_fault::fail_nth_allocation(0);
    });
    EXPECT_NE(out.find("ERROR:no memory space"), std::string::npos);
  }
}

#if DECIMAL_HARNESS
TEST(Consistency, HarnessLogsOneZeroLinePerConsistentPair) {
  floatII_test::temp_workdir dir;
  quietly([] {
    EXPECT_TRUE(is_consistent(my_floatI("2.25"), my_floatII("2250", 1, 3)));
    EXPECT_FALSE(is_consistent(my_floatI("2.25"), my_floatII("-2.25")));
    EXPECT_TRUE(is_consistent(my_floatI("-0"), my_floatII("0.00")));
  });
  // The my_floatII differences: equal magnitudes give the one-digit zero, and
  // -0 + -0.00 keeps its width.
  EXPECT_EQ(floatII_test::file_text("log_zero.txt"), "all zeros?? 0\nall zeros?? 000\n");
}
#endif

}  // namespace
