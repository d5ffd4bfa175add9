#pragma once
// my_floatII: an exact signed decimal number held as a string of digits only and
// the count of trailing digits that lie behind the point.
//
// Invariants (stated once; every operation relies on them):
//  - value = (minus ? -1 : +1) * (the integer `digits` spells) * 10^-point_pos_r.
//  - `digits` is a NUL-terminated heap string from alloc_digit_string, owned by
//    this value alone; copies duplicate it, destruction frees it and sets it to
//    null. It is null in a default-constructed value, after destruction and after
//    a failed allocation; every reader then treats it as the empty string, which
//    counts as zero.
//  - 0 <= point_pos_r <= strlen(digits) for values built by this type's
//    constructors; the default value has point_pos_r 0.
//  - Nothing is normalised: leading and trailing zeros stay, zero may carry
//    either sign; only approx shortens a value.
//  - Errors are one "ERROR:..." line on std::cout ended by std::endl (or in the
//    thread's capture, decimal_output.h); nothing is
//    thrown or returned.
#include "decimal_build.h"

class my_floatI;

class my_floatII {
 public:
  bool minus;
  char* digits;
  int point_pos_r;

  // minus false, no digit string, point_pos_r 0.
  my_floatII();
  // Parses an optional sign, drops every '.', the last one setting point_pos_r;
  // reports each character that is neither a digit nor '.'. In the harness build
  // an empty digit part ends the process with status -1.
  explicit my_floatII(const char* literal);
  // Takes a copy of digit_string; minus is (sign == -1); no other check.
  my_floatII(const char* digit_string, int sign, int point_pos_r);
  my_floatII(const my_floatII& other);
  // The same number in this layout (conversion between the two types).
  explicit my_floatII(const my_floatI& v);
  my_floatII& operator=(const my_floatII& other);
  ~my_floatII();

  // digits becomes left zeros + digits + right zeros; point_pos_r grows by right.
  void pad_zeros(int left, int right);
  // The string pad_zeros would build, on the heap (malloc); the caller frees it.
  char* padded_digits(int left, int right) const;

  // Exact sum: point_pos_r is the wider fraction; equal magnitudes of different
  // signs give the one-digit zero.
  my_floatII operator+(const my_floatII& rhs) const;
  // *this + negate_float(rhs).
  my_floatII operator-(const my_floatII& rhs) const;
  // The magnitude times d (0 to 9), with this value's sign and point_pos_r.
  my_floatII multiply_by_digit(int d) const;
  // Exact schoolbook product; point_pos_r is the sum of the operands'.
  my_floatII operator*(const my_floatII& rhs) const;
  // Decided by the signs alone when they differ, else by the sign of the difference.
  bool operator>(const my_floatII& rhs) const;
};

// A copy of x with minus flipped (zero too).
my_floatII negate_float(const my_floatII& x);
// Multiplies x by ten to the power n in place and returns it.
my_floatII& shift_point(my_floatII& x, int n);
// True when every character of x's digits is '0'. In the harness build each zero
// found appends "all zeros?? <digits>" to log_zero.txt.
bool is_zero(const my_floatII& x);
// is_zero(a + negate_float(b)).
bool operator==(const my_floatII& a, const my_floatII& b);
#if DECIMAL_HARNESS
// For callers that know two values equal without comparing them: makes the
// report the zero test makes of their comparison, whose difference is the
// one-digit zero "0" (equal magnitudes of different signs add digit by digit to
// a single zero).
void report_equal_comparison();
#endif

// value cut (never rounded) to extra fraction digits beyond the largest of
// frac_x, frac_y and frac_delta; a value below one unit of that place keeps its
// first significant digit and extra more. The harness's variant reports in
// *kept_out 0 when nothing was cut, else 1 + the fraction digits kept.
#if DECIMAL_HARNESS
my_floatII approx(int frac_x, int frac_y, int frac_delta, const my_floatII& value, int extra,
                  int* kept_out);
#else
my_floatII approx(int frac_x, int frac_y, int frac_delta, const my_floatII& value, int extra);
#endif

// True when a and b are the same number, judged both in my_floatI arithmetic and
// in my_floatII arithmetic (both judgements are always made).
bool is_consistent(const my_floatI& a, const my_floatII& b);
