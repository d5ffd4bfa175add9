// my_floatI multiplication by schoolbook long multiplication built from the
// value's own operations: the left operand times one digit of the right
// operand, moved to that digit's place, summed into an accumulator.
#include <algorithm>
#include <vector>

#include "digit_alloc.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatI_internal.h"

using floatI_detail::ResultLayout;
using floatI_detail::Shape;
using floatI_detail::shape_of;
using floatI_detail::write_aligned;

namespace {

// x's integer digits followed by its fraction digits, without the point, in
// the scratch area of slot (not terminated).
const char* digits_without_point(const Shape& x, scratch_slot slot) {
  char* plain = scratch_area(slot, x.int_len + x.frac_len);
  write_aligned(x, x.int_len, x.frac_len, plain);
  return plain;
}

// x's digits without its point, with a point put after the first `at` of
// them, in the scratch area for shifted values (terminated).
const char* with_point(const Shape& x, std::size_t at) {
  const std::size_t w = x.int_len + x.frac_len;
  char* text = scratch_area(scratch_slot::shifted, w + 2);
  write_aligned(x, x.int_len, x.frac_len, text + 1);
  std::copy_n(text + 1, at, text);
  text[at] = '.';
  text[w + 1] = '\0';
  return text;
}

}  // namespace

// Each column's carry (up to 8) goes to the next one to the left.
my_floatI literal_multiply_by_digit(const my_floatI& a, int d) {
  Shape s = shape_of(a);
  const char* plain = digits_without_point(s, scratch_slot::digit_product);
  ResultLayout out(s.int_len, s.frac_len);
  int carry = 0;
  out.fill([&](std::size_t at) {
    int product = d * char_to_digit(plain[at]) + carry;
    carry = 0;
    if (product > 9) {
      carry = product / 10;
      product %= 10;
    }
    return digit_to_char(product);
  });
  int point = -1;
  if (s.frac_len > 0) point = static_cast<int>(s.int_len) + (carry > 0 ? 1 : 0);
  return my_floatI(out.text(carry), a.minus ? -1 : 1, point);
}

my_floatI my_floatI::multiply_by_digit(int d) const { return literal_multiply_by_digit(*this, d); }

// Moving the point never drops a zero: leading zeros stay, and a shift to the
// right of every integer digit gives the single integer digit 0.
my_floatI shift_point(const my_floatI& x, int n) {
  if (n == 0) return my_floatI(x);
  Shape s = shape_of(x);
  int sign = x.minus ? -1 : 1;
  const std::size_t w = s.int_len + s.frac_len;
  if (n > 0) {
    std::size_t up = static_cast<std::size_t>(n);
    if (up >= s.frac_len) {
      // Every fraction digit becomes an integer digit, zeros follow.
      char* text = scratch_area(scratch_slot::shifted, w + (up - s.frac_len) + 1);
      write_aligned(s, s.int_len, up, text);
      text[s.int_len + up] = '\0';
      return my_floatI(text, sign, -1);
    }
    return my_floatI(with_point(s, s.int_len + up), sign, static_cast<int>(s.int_len + up));
  }
  std::size_t down = static_cast<std::size_t>(-static_cast<long long>(n));
  if (down >= s.int_len) {
    // "0." and zeros in front of every digit.
    const std::size_t zeros = down - s.int_len;
    char* text = scratch_area(scratch_slot::shifted, 2 + zeros + w + 1);
    text[0] = '0';
    text[1] = '.';
    std::fill_n(text + 2, zeros, '0');
    write_aligned(s, s.int_len, s.frac_len, text + 2 + zeros);
    text[2 + zeros + w] = '\0';
    return my_floatI(text, sign, 1);
  }
  return my_floatI(with_point(s, s.int_len - down), sign, static_cast<int>(s.int_len - down));
}

// The partial products carry a's sign and the accumulator starts as the
// positive "0", so with a negative a the first sums run through the
// different-signs path; the final sign is set from the operands' signs alone.
my_floatI literal_multiply(const my_floatI& a, const my_floatI& b) {
  bool negative = a.minus != b.minus;
  Shape sa = shape_of(a);
  Shape sb = shape_of(b);
  std::size_t lint = std::max(sa.int_len, sb.int_len);
  std::size_t lfrac = std::max(sa.frac_len, sb.frac_len);
  std::size_t w = lint + lfrac;
  std::vector<char> aligned_b(w);
  write_aligned(sb, lint, lfrac, aligned_b.data());

  my_floatI accumulator("0");
  for (std::size_t j = 0; j < w; ++j) {
    my_floatI partial = literal_multiply_by_digit(a, char_to_digit(aligned_b[j]));
    my_floatI shifted = shift_point(partial, static_cast<int>(lint) - 1 - static_cast<int>(j));
    accumulator = literal_add(accumulator, shifted);
  }
  accumulator.minus = negative;
  return my_floatI(accumulator);
}

// With the trace off the word-based kernel computes the same product faster;
// while it is on, the digit algorithm runs, whose steps it prints.
my_floatI my_floatI::operator*(const my_floatI& right) const {
  if (!decimal_trace_on() && word_kernels_on()) return fast_multiply(*this, right);
  return literal_multiply(*this, right);
}
