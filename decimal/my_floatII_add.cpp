// my_floatII: exact sum and difference on point-aligned digit strings, and negation.
#include <algorithm>
#include <vector>

#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

namespace {

// Sum of two magnitudes given as aligned strings of `width` digits; the result
// gains a leading digit on a final carry.
my_floatII add_magnitudes(const char* pa, const char* pb, int width, bool negative, int frac) {
  std::vector<int> carry(static_cast<std::size_t>(width) + 1, 0);
  std::vector<char> reversed(static_cast<std::size_t>(width));
  for (int k = 0; k < width; ++k) {
    const int pos = width - 1 - k;
    int s = char_to_digit(pa[pos]) + char_to_digit(pb[pos]) + carry[k];
    if (s >= 10) {
      carry[k + 1] += 1;
      s -= 10;
    }
    reversed[k] = digit_to_char(s);
  }
  scratch_string str(alloc_scratch(static_cast<std::size_t>(width) + 2));
  char* out = str.get();
  if (carry[width] > 0) *out++ = digit_to_char(carry[width]);
  for (int k = width - 1; k >= 0; --k) *out++ = reversed[k];
  *out = '\0';
  return traced_result(str.get(), sign_of(negative), frac);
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

  std::vector<int> mark(static_cast<std::size_t>(width), 0);
  scratch_string str(alloc_scratch(static_cast<std::size_t>(width) + 1));
  char* out = str.get();
  for (int k = 0; k < width; ++k) {
    const int pos = width - 1 - k;
    const int m = char_to_digit(minuend[pos]);
    const int s = char_to_digit(subtrahend[pos]);
    int digit;
    if (m + mark[k] >= s) {
      digit = m + mark[k] - s;
    } else {
      // Borrow from the nearest non-zero digit to the left; the zeros passed
      // become nines. The guard only matters for strings holding non-digits.
      int j = pos - 1;
      while (j >= 0 && minuend[j] == '0') minuend[j--] = '9';
      if (j >= 0) minuend[j] = static_cast<char>(minuend[j] - 1);
      mark[k] = 10;
      digit = m + 10 - s;
    }
    out[pos] = digit_to_char(digit);
  }
  out[width] = '\0';
  return my_floatII(str.get(), sign_of(negative), frac);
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
  scratch_string pa(a.padded_digits(int_len - int_a, frac - a.point_pos_r));
  scratch_string pb(b.padded_digits(int_len - int_b, frac - b.point_pos_r));
  if (a.minus == b.minus) return add_magnitudes(pa.get(), pb.get(), width, a.minus, frac);
  return subtract_magnitudes(pa.get(), pb.get(), width, a.minus, b.minus, frac);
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
