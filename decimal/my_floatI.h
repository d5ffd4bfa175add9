#pragma once
// my_floatI: an exact signed decimal number held as text, the point kept as a
// character inside the digit string and located from the left.
//
// Invariants (stated once; every operation relies on them):
//  - `digits` is a NUL-terminated heap string from alloc_digit_string, owned by
//    this value alone; copies duplicate it, destruction frees it. It is null in a
//    default-constructed value, after destruction and after a failed allocation;
//    every reader then treats it as the empty string.
//  - `point_pos` is the index of the first '.' in `digits` (also the integer
//    length), or -1 when there is none. Only the first '.' is the point.
//  - Nothing is normalised: leading and trailing zeros stay, zero may carry
//    either sign, results are as wide as their operands require; only approx
//    shortens a value.
//  - Characters are not validated; arithmetic reads each non-point character
//    through char_to_digit.
//  - Errors are one "ERROR:..." line on std::cout ended by std::endl (or in the
//    thread's capture, decimal_output.h); nothing is
//    thrown or returned.
#include "decimal_build.h"

class my_floatII;

class my_floatI {
 public:
  bool minus;
  char* digits;
  int point_pos;

  // minus false, no digit string, point_pos -1.
  my_floatI();
  // Parses an optional sign and copies the rest verbatim. In the harness build
  // the empty literal ends the process with status -1.
  explicit my_floatI(const char* literal);
  // Copies digit_string with the given sign (+1 or -1), after checking that its
  // first '.' stands at expected_point_pos (-1 for none); reports a mismatch.
  my_floatI(const char* digit_string, int sign, int expected_point_pos);
  my_floatI(const my_floatI& other);
  // The same number in this layout (conversion between the two types).
  explicit my_floatI(const my_floatII& v);
  my_floatI& operator=(const my_floatI& other);
  ~my_floatI();

  // Exact sum; the result has the widest integer and fraction of the operands,
  // plus a digit on a final carry.
  my_floatI operator+(const my_floatI& right) const;
  // This value plus negate_float(right).
  my_floatI operator-(const my_floatI& right) const;
  // The magnitude times d (0 to 9), with this value's sign.
  my_floatI multiply_by_digit(int d) const;
  // Exact schoolbook product; its fraction is this value's plus the wider one.
  my_floatI operator*(const my_floatI& right) const;
  // Decided by the signs alone when they differ, else by the sign of the difference.
  bool operator>(const my_floatI& right) const;
};

// c - '0' and d + '0', without any range test; shared with my_floatII. Inline,
// as the digit loops of the arithmetic call them for every digit.
inline int char_to_digit(char c) { return c - '0'; }
inline char digit_to_char(int d) { return static_cast<char>(d + '0'); }

// A fresh copy of x with minus flipped (zero too).
my_floatI negate_float(const my_floatI& x);
// x times ten to the power n, as a new value with x's sign.
my_floatI shift_point(const my_floatI& x, int n);
// True when every character of x's digit string is '0' or '.'.
bool is_zero(const my_floatI& x);
// is_zero(a + negate_float(b)); a arrives as the operation's own copy.
bool operator==(my_floatI a, const my_floatI& b);
// v cut (never rounded) to extra fraction digits beyond the widest fraction of
// x, y and delta; a value below one unit of that place keeps its first
// significant digit and extra more.
my_floatI approx(const my_floatI& x, const my_floatI& y, const my_floatI& delta,
                 const my_floatI& v, int extra);
