#pragma once
// The view of an operand that the word-based kernels share between the two
// decimal types: its integer digits and its fraction digits as two character
// runs (without the point), and its sign.
#include <cstring>

#include "fast_kernels.h"

struct fast_operand {
  bool minus;
  const char* int_digits;
  int int_len;
  const char* frac_digits;
  int frac_len;

  int width() const { return int_len + frac_len; }
  // Digit k (0 = most significant) of the integer digits followed by the
  // fraction digits.
  char digit_at(int k) const { return k < int_len ? int_digits[k] : frac_digits[k - int_len]; }
};

// A type I digit string: the integer digits stand before its first '.', the
// fraction digits after it; without a '.' the whole string is the integer.
inline fast_operand fast_operand_I(bool minus, const char* digits) {
  if (!digits) digits = "";
  const char* point = std::strchr(digits, '.');
  fast_operand v;
  v.minus = minus;
  v.int_digits = digits;
  if (point) {
    v.int_len = static_cast<int>(point - digits);
    v.frac_digits = point + 1;
    v.frac_len = static_cast<int>(std::strlen(point + 1));
  } else {
    v.int_len = static_cast<int>(std::strlen(digits));
    v.frac_digits = digits + v.int_len;
    v.frac_len = 0;
  }
  return v;
}

// A type II digit string: its last point_pos_r digits are the fraction.
inline fast_operand fast_operand_II(bool minus, const char* digits, int point_pos_r) {
  if (!digits) digits = "";
  const int len = static_cast<int>(std::strlen(digits));
  fast_operand v;
  v.minus = minus;
  v.int_digits = digits;
  v.int_len = len - point_pos_r;
  v.frac_digits = digits + v.int_len;
  v.frac_len = point_pos_r;
  return v;
}

// Writes a type I result: the int_len integer digits at digits, then '.' and
// the frac_len fraction digits after them when there are any; the point
// stands at the '.' or is -1 without one.
inline void set_result_I(fast_result& out, const char* digits, int int_len, int frac_len) {
  out.digits.assign(digits, int_len);
  if (frac_len > 0) {
    out.digits.push_back('.');
    out.digits.append(digits + int_len, frac_len);
    out.point = int_len;
  } else {
    out.point = -1;
  }
}
