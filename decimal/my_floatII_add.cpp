// my_floatII: exact sum and difference on point-aligned digit strings, and negation.
#include <algorithm>

#include "digit_sum.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

namespace {

// Sum of two magnitudes given as aligned strings of `width` digits; the result
// gains a leading digit on a final carry. Each column's carry goes to the next
// one to the left; the digits are written from the right, one place after the
// start of str, which keeps the first byte for that carry.
my_floatII add_magnitudes(const char* pa, const char* pb, int width, bool negative, int frac) {
  scratch_string str(alloc_scratch(static_cast<std::size_t>(width) + 2));
  char* digits = str.get() + 1;
  const int carry = add_digit_columns(pa, pb, static_cast<std::size_t>(width), digits);
  digits[width] = '\0';
  if (carry > 0) *--digits = digit_to_char(carry);
  return traced_result(digits, sign_of(negative), frac);
}

// Difference of two magnitudes of opposite signs given as aligned strings of
// `width` digits; the larger one lends its sign. Borrows are taken from the
// minuend string itself, so pa and pb are scratch copies.
my_floatII subtract_magnitudes(char* pa, char* pb, int width, bool a_minus, bool b_minus, int frac) {
  int first = 0;
  while (first < width && pa[first] == pb[first]) ++first;
  if (first == width) {
    DECIMAL_TRACE_LINE("they are equal,minus result is 0\n");
    return my_floatII("0");
  }
  const bool a_larger = char_to_digit(pa[first]) > char_to_digit(pb[first]);
  char* minuend = a_larger ? pa : pb;
  const char* subtrahend = a_larger ? pb : pa;
  const bool negative = a_larger ? a_minus : b_minus;

  char* out = scratch_area(scratch_slot::add_result, static_cast<std::size_t>(width) + 1);
  for (int pos = width - 1; pos >= 0; --pos) {
    const int m = char_to_digit(minuend[pos]);
    const int s = char_to_digit(subtrahend[pos]);
    int digit;
    if (m >= s) {
      digit = m - s;
    } else {
      // Borrow from the nearest non-zero digit to the left; the zeros passed
      // become nines. The guard only matters for strings holding non-digits.
      int j = pos - 1;
      while (j >= 0 && minuend[j] == '0') minuend[j--] = '9';
      if (j >= 0) minuend[j] = static_cast<char>(minuend[j] - 1);
      digit = m + 10 - s;
    }
    out[pos] = digit_to_char(digit);
  }
  out[width] = '\0';
  return my_floatII(out, sign_of(negative), frac);
}

// The string padded_digits would give, in the scratch area of slot.
char* padded_operand(const my_floatII& x, int left, int right, scratch_slot slot) {
  const int len = digit_count(x);
  char* padded = scratch_area(slot, padded_size(len, left, right));
  write_padded(padded, digits_of(x), len, left, right);
  return padded;
}

}  // namespace

// The operands are aligned on their points by zero padding to I integer and
// F fraction digits, the wider of each.
my_floatII literal_add(const my_floatII& a, const my_floatII& b) {
  const int int_a = digit_count(a) - a.point_pos_r;
  const int int_b = digit_count(b) - b.point_pos_r;
  const int int_len = std::max(int_a, int_b);
  const int frac = std::max(a.point_pos_r, b.point_pos_r);
  const int width = int_len + frac;
  char* pa = padded_operand(a, int_len - int_a, frac - a.point_pos_r, scratch_slot::add_x);
  char* pb = padded_operand(b, int_len - int_b, frac - b.point_pos_r, scratch_slot::add_y);
  if (a.minus == b.minus) return add_magnitudes(pa, pb, width, a.minus, frac);
  return subtract_magnitudes(pa, pb, width, a.minus, b.minus, frac);
}

// With the trace off the word-based kernels compute the same results faster;
// while it is on, the digit algorithms run, whose steps it prints.
my_floatII my_floatII::operator+(const my_floatII& rhs) const {
  if (!decimal_trace_on() && word_kernels_on()) return fast_add(*this, rhs);
  return literal_add(*this, rhs);
}

my_floatII my_floatII::operator-(const my_floatII& rhs) const { return *this + negate_float(rhs); }

my_floatII negate_float(const my_floatII& x) {
  my_floatII copy(x);
  copy.minus = !x.minus;
  return copy;
}
