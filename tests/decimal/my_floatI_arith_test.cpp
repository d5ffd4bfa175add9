// my_floatI addition, subtraction, negation and multiplication: worked results
// with their exact formats, exact values and widths against GMP on random
// operands, the allocation trace of a sum, and allocation failures at every
// step of a computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "digit_alloc_faults.h"
#include "my_floatI.h"
#include "test_support.h"

using test_support::Rational;
using test_support::StdoutCapture;

namespace {

// Checks my_floatI arithmetic by value and by format, since leading zeros, trailing zeros and the
// sign of zero are all part of a result. Worked tables compare each result as text through
// describe, and a random test compares values with GMP rationals and digit counts with width
// rules. The last test first counts the allocations of a computation, then repeats it with each
// one failing in turn. Operations run under a StdoutCapture, because the viewer build traces
// allocations; checks generally come after the capture is finished so that their messages stay
// visible.
std::string describe(const my_floatI& v) {
  return test_support::describe_value(v.minus, v.digits, v.point_pos);
}

struct BinaryCase {
  const char* left;
  const char* right;
  // Sign, digit string, "@" and the index of the point within that string, or -1 without a point:
  // "00.5@2" has its point after two characters.
  const char* result;
};

// Runs op on each case with stdout captured (the viewer build traces every
// allocation) and compares the result's sign, digit string and point.
void check_binary(const char* op_name, const std::vector<BinaryCase>& cases,
                  const std::function<my_floatI(const my_floatI&, const my_floatI&)>& op) {
  for (const BinaryCase& c : cases) {
    StdoutCapture quiet;
    my_floatI a(c.left);
    my_floatI b(c.right);
    // The temporary result dies at the end of this statement, so its release is still captured.
    std::string got = describe(op(a, b));
    quiet.finish();
    EXPECT_EQ(got, c.result) << c.left << " " << op_name << " " << c.right;
  }
}

// Integer and fraction parts each take the wider operand's width, plus one digit on a carry: "007"
// + "3" gives "010", while "99.9" + "0.1" gives "100.0". Opposite signs with equal magnitudes drop
// the format and give plain "0"; two negative zeros keep their minus.
TEST(MyFloatIArith, SumsKeepTheWidestOperandAndACarryDigit) {
  check_binary("+",
               {
                   {"0.5", "0.5", "1.0@1"},     {"9", "1", "10@-1"},
                   {"99.9", "0.1", "100.0@3"},  {"1.50", "2", "3.50@1"},
                   {"1.2", "0.345", "1.545@1"}, {"-1.5", "-2.25", "-3.75@1"},
                   {"3", "-5", "-2@-1"},        {"-3", "5", "2@-1"},
                   {"-1", "1", "0@-1"},         {"-0", "-0", "-0@-1"},
                   {"0", "-0", "0@-1"},         {".5", ".5", "1.0@1"},
                   {"5.", "1", "6@-1"},         {"0.999", "0.001", "1.000@1"},
                   {"007", "3", "010@-1"},      {"-0.000", "0", "0@-1"},
                   {"12.3", "-12.30", "0@-1"},  {"-100.05", "0.06", "-099.99@3"},
               },
               [](const my_floatI& a, const my_floatI& b) { return a + b; });
}

// A borrow does not shorten the number: "1000" - "999" stays four digits wide as "0001".
// Subtraction adds the negated right operand, which is why "-0" - "0" gives "-0": both terms are
// then negative zeros.
TEST(MyFloatIArith, DifferencesKeepLeadingZerosOfTheAlignment) {
  check_binary("-",
               {
                   {"1.50", "1.50", "0@-1"},    {"10", "9.5", "00.5@2"},
                   {"1000", "999", "0001@-1"},  {"2.25", "-2.25", "4.50@1"},
                   {"1", "2.5", "-1.5@1"},      {"-1", "-1", "0@-1"},
                   {"100.00", "0.01", "099.99@3"}, {"-2", "-5", "3@-1"},
                   {"0", "0", "0@-1"},          {"-0", "0", "-0@-1"},
               },
               [](const my_floatI& a, const my_floatI& b) { return a - b; });
}

// The right operand is a dummy that fits the table to check_binary; the lambda ignores it.
TEST(MyFloatIArith, NegationFlipsTheSignOfZeroToo) {
  check_binary("negate",
               {{"0", "0", "-0@-1"}, {"-2.25", "0", "2.25@1"}, {"-0.0", "0", "0.0@1"}},
               [](const my_floatI& a, const my_floatI&) { return negate_float(a); });
}

// A carry may add a digit, as in 9.5 x 9 = "85.5", but nothing is trimmed: 1.25 x 0 keeps its two
// decimals as "0.00", and "0099" x 1 keeps its leading zeros.
TEST(MyFloatIArith, MultiplyByDigitKeepsWidthAndSign) {
  struct Case {
    const char* value;
    int digit;
    const char* result;
  } cases[] = {
      {"9.5", 9, "85.5@2"}, {"99", 9, "891@-1"},    {".5", 3, "1.5@1"},
      {"1.25", 0, "0.00@1"}, {"-1.25", 2, "-2.50@1"}, {"5.", 3, "15@-1"},
      {"0099", 1, "0099@-1"},
  };
  for (const Case& c : cases) {
    StdoutCapture quiet;
    my_floatI v(c.value);
    std::string got = describe(v.multiply_by_digit(c.digit));
    quiet.finish();
    EXPECT_EQ(got, c.result) << c.value << " x " << c.digit;
  }
}

// A positive n multiplies by 10^n and a negative one divides. Missing places are filled with
// zeros, so "1.25" by 3 gives "1250" and by -3 gives "0.00125". A point that reaches the right end
// disappears and the index becomes -1.
TEST(MyFloatIArith, ShiftPointMovesThePointAndKeepsZeros) {
  struct Case {
    const char* value;
    int n;
    const char* result;
  } cases[] = {
      {"12", 2, "1200@-1"},        {"1.25", 2, "125@-1"},      {"1.25", 3, "1250@-1"},
      {"12.345", 1, "123.45@3"},   {"12.345", 2, "1234.5@4"},  {"5", -1, "0.5@1"},
      {"5", -3, "0.005@1"},        {"123", -1, "12.3@2"},      {"1.25", -1, "0.125@1"},
      {"1.25", -3, "0.00125@1"},   {"12.5", -1, "1.25@1"},     {"05", -1, "0.5@1"},
      {"-1.5", -2, "-0.015@1"},    {"-1.25", 0, "-1.25@1"},    {"5.", 1, "50@-1"},
      {".5", -1, "0.05@1"},        {"12", -2, "0.12@1"},
  };
  for (const Case& c : cases) {
    StdoutCapture quiet;
    my_floatI v(c.value);
    std::string got = describe(shift_point(v, c.n));
    quiet.finish();
    EXPECT_EQ(got, c.result) << c.value << " shifted " << c.n;
  }
}

// The number of decimals is the left operand's plus the larger of the two, so the format depends
// on operand order: "12" * "1.25" has 0 + 2 and gives "015.00", while "1.25" * "12" has 2 + 2 and
// gives "15.0000". A zero product with a negative left operand shrinks to one digit.
TEST(MyFloatIArith, ProductsTakeTheLeftFractionPlusTheWiderOne) {
  check_binary("*",
               {
                   {"2.25", "2.25", "5.0625@1"},   {"1.5", "2", "3.00@1"},
                   {"2", "1.5", "3.0@1"},          {"0.5", "0.5", "0.25@1"},
                   {"-1.5", "2", "-3.00@1"},       {"12", "1.25", "015.00@3"},
                   {"1.25", "12", "15.0000@2"},    {"4.50", "0.001", "0.00450@1"},
                   {"5", "2", "10@-1"},            {"-2.25", "-2.25", "5.0625@1"},
                   {"0", "-1", "-0@-1"},           {"0", "-1.5", "-0.0@1"},
                   {"-1.5", "0.0", "-0@-1"},       {"-1.5", "-0.0", "0@-1"},
                   {"1.5", "0.0", "0.00@1"},       {"-1.5", "0.10", "-0.150@1"},
                   {"99", "99", "9801@-1"},        {"-0.5", "-0.5", "0.25@1"},
               },
               [](const my_floatI& a, const my_floatI& b) { return a * b; });
}

#if DECIMAL_TRACE
// The text fixes the order of allocations and releases as well as their number, so reordering
// temporaries inside an operator changes it.
TEST(MyFloatIArith, TraceShowsScratchResultCopiedOut) {
  struct Case {
    const char* what;
    std::function<void(const my_floatI&, const my_floatI&)> run;
    const char* trace;
  } cases[] = {
      {"sum", [](const my_floatI& a, const my_floatI& b) { my_floatI r = a + b; },
       "malloced at 3: <p>\nmalloced at 2: <p>\nto free <p>\nto free <p>\n"},
      {"equal magnitudes",
       [](const my_floatI& a, const my_floatI& b) { my_floatI r = a - b; },
       "in negate_float(), malloced at 5 <p>\nmalloced at 2: <p>\nto free <p>\n"
       "they are equal,minus result is 0\nmalloced at 1: <p>\nto free <p>\nto free <p>\n"},
      {"product by one digit",
       [](const my_floatI&, const my_floatI&) {
         my_floatI two("2");
         my_floatI r = two * two;
       },
       "malloced at 1: <p>\n"                                   // the operand
       "malloced at 1: <p>\n"                                   // accumulator "0"
       "malloced at 3: <p>\n"                                   // partial product
       "malloced at 2: <p>\n"                                   // shifted by 0: a copy
       "malloced at 3: <p>\nmalloced at 2: <p>\nto free <p>\n"  // the sum
       "malloced at 4: <p>\nto free <p>\n"                      // into the accumulator
       "to free <p>\nto free <p>\n"                             // shifted, partial
       "malloced at 2: <p>\nto free <p>\n"                      // result copied out
       "to free <p>\nto free <p>\n"},                           // result, operand
  };
  // half is built before any capture, so its own allocation is not in the traces. The one-digit
  // product builds its operand inside the lambda, so that operand opens and closes its trace.
  my_floatI half("0.5");
  for (const Case& c : cases) {
    StdoutCapture out;
    c.run(half, half);
    EXPECT_EQ(test_support::mask_addresses(out.finish()), c.trace) << c.what;
  }
}
#endif

// Integer and fraction lengths of a result, from its digit string.
struct Widths {
  std::size_t integer, fraction;
  // Kept apart from the fraction length, because "5." has a point but no decimals.
  bool point;
};
Widths widths_of(const my_floatI& v) {
  // Null digits count as an empty string, so both widths become 0 instead of strchr reading
  // through null.
  const char* s = v.digits ? v.digits : "";
  const char* p = std::strchr(s, '.');
  if (!p) return {std::strlen(s), 0, false};
  return {static_cast<std::size_t>(p - s), std::strlen(p + 1), true};
}

my_floatI random_operand(std::mt19937_64& rng) {
  std::string text = test_support::random_decimal_text(rng, 40, 40);
  const char* point = std::strchr(text.c_str(), '.');
  // The constructor takes the point as an index into the text, with -1 for none, the same
  // convention describe prints.
  int pos = point ? static_cast<int>(point - text.c_str()) : -1;
  return my_floatI(text.c_str(), rng() % 2 ? -1 : 1, pos);
}

// Only the sign and the digit string are passed on, so the exact value does not depend on
// v.point_pos.
void set_exact(mpq_t q, const my_floatI& v) { test_support::set_decimal(q, v.minus, v.digits); }

TEST(MyFloatIArith, RandomOperandsAgreeWithExactRationals) {
  // The seed is fixed, so every run draws the same operands; it is printed before the first
  // capture starts.
  const unsigned long seed = 20261221;
  std::printf("random operands, seed %lu\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  Rational qa, qb, expected, got;
  for (int round = 0; round < 1500; ++round) {
    StdoutCapture quiet;
    my_floatI a = random_operand(rng);
    my_floatI b = random_operand(rng);
    my_floatI sum = a + b;
    my_floatI difference = a - b;
    my_floatI product = a * b;
    quiet.finish();
    std::string where = describe(a) + " and " + describe(b);

    set_exact(qa.q, a);
    set_exact(qb.q, b);
    Widths wa = widths_of(a), wb = widths_of(b);
    std::size_t lint = std::max(wa.integer, wb.integer);
    std::size_t lfrac = std::max(wa.fraction, wb.fraction);

    // Sum and difference: exact; the widest fraction; the widest integer part,
    // one more only on a carry of equal signs; opposite signs of equal
    // magnitude give the plain "0".
    struct {
      const char* name;
      const my_floatI& result;
      // True when the magnitudes are added. For a difference this means unlike operand signs,
      // because b counts as negated: 2 - (-3) adds 2 and 3.
      bool same_signs;
      void (*exact)(mpq_ptr, mpq_srcptr, mpq_srcptr);
    } sums[] = {{"sum", sum, a.minus == b.minus, mpq_add},
                {"difference", difference, a.minus != b.minus, mpq_sub}};
    for (const auto& s : sums) {
      s.exact(expected.q, qa.q, qb.q);
      set_exact(got.q, s.result);
      // A wrong value ends the test here, as the width checks below would say nothing useful about
      // it.
      ASSERT_TRUE(mpq_equal(expected.q, got.q)) << s.name << " of " << where << ": "
                                                << describe(s.result) << " != " << expected.str();
      Widths w = widths_of(s.result);
      if (!s.same_signs && mpq_sgn(expected.q) == 0) {
        EXPECT_EQ(describe(s.result), "0@-1") << s.name << " of " << where;
        continue;
      }
      EXPECT_EQ(w.fraction, lfrac) << s.name << " of " << where;
      EXPECT_EQ(w.point, lfrac > 0) << s.name << " of " << where;
      // Two numbers of at most lint integer digits sum to less than 2 * 10^lint, so an extra
      // leading digit can only be 1: 99 + 99 = 198.
      bool carried = s.same_signs && w.integer == lint + 1 && s.result.digits[0] == '1';
      EXPECT_TRUE(w.integer == lint || carried) << s.name << " of " << where;
      // A rational zero has no sign, so a zero that gets this far is compared with a's sign
      // instead: -0 + -0 and -0 - 0 must both stay negative.
      if (mpq_sgn(expected.q) != 0) EXPECT_EQ(s.result.minus, mpq_sgn(expected.q) < 0);
      else EXPECT_EQ(s.result.minus, a.minus) << s.name << " of " << where;
    }

    // Product: exact, with the operands' combined sign also on zero; its
    // fraction is the left one's plus the wider one, except a zero from a
    // negative left operand, which is the one-digit zero.
    mpq_mul(expected.q, qa.q, qb.q);
    set_exact(got.q, product);
    ASSERT_TRUE(mpq_equal(expected.q, got.q))
        << "product of " << where << ": " << describe(product) << " != " << expected.str();
    // The signs combine even for zero: "0" * "-1" must be negative.
    EXPECT_EQ(product.minus, a.minus != b.minus) << "product of " << where;
    Widths w = widths_of(product);
    if (a.minus && mpq_sgn(expected.q) == 0) {
      EXPECT_STREQ(product.digits, "0") << "product of " << where;
    } else {
      // For 1.25 * 12 this is 2 + 2 = 4 decimals.
      EXPECT_EQ(w.fraction, wa.fraction + lfrac) << "product of " << where;
      EXPECT_EQ(w.point, wa.fraction + lfrac > 0) << "product of " << where;
    }
  }
}

// Makes each digit-string allocation of a computation fail in turn: the
// computation must finish, say so exactly once, and leave valid values.
TEST(MyFloatIArith, EveryAllocationMayFail) {
  // The operands are built before counting starts, so no injected failure ever hits them.
  my_floatI a("-12.05");
  my_floatI b("3.5");
  my_floatI zero("0.0");
  struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"sum", [&] { my_floatI r = a + b; }},
      {"difference", [&] { my_floatI r = a - b; }},
      {"equal magnitudes", [&] { my_floatI r = a - a; }},
      {"product", [&] { my_floatI r = a * b; }},
      {"zero product", [&] { my_floatI r = a * zero; }},
      {"product of results", [&] { my_floatI r = (a * b) * (a - b); }},
      {"comparisons", [&] { bool x = a > b, y = b > a, z = (a == b); (void)x, (void)y, (void)z; }},
      {"approx", [&] { my_floatI r = approx(a, b, b, a * b * b, 1); }},
  };
  for (const Case& c : cases) {
    // The counter is cumulative, so the cost of one run is the difference between two readings.
    long before = decimal_fault::allocations_made();
    {
      StdoutCapture quiet;
      c.run();
    }
    long count = decimal_fault::allocations_made() - before;
    // With a count of zero the loop below would not run and the case would pass without testing
    // anything.
    ASSERT_GT(count, 0) << c.what;
    // A computation with 4 allocations runs five times: once to count, then once for each failing
    // allocation. This relies on every run allocating in the same order.
    for (long n = 1; n <= count; ++n) {
      StdoutCapture out;
      decimal_fault::fail_nth_allocation(n);
      c.run();
      // Disarmed before the output is examined, so that a fault that did not fire cannot reach the
      // next run.
      decimal_fault::fail_nth_allocation(0);
      std::vector<std::string> errors = test_support::lines_starting_with(out.finish(), "ERROR:");
      // One line exactly: none would mean a silent failure, and two would mean that the missing
      // digits set off a second report further on.
      ASSERT_EQ(errors.size(), 1u) << c.what << ", allocation " << n;
      // This is a prefix test, so the message may carry more text after these words.
      EXPECT_EQ(errors[0].rfind("ERROR:no memory space", 0), 0u) << c.what << ", allocation " << n;
    }
  }
}

}  // namespace
