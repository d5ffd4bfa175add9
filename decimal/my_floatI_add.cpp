// my_floatI addition, subtraction and negation. Both operands are aligned to
// the widest integer and fraction lengths; equal signs add the aligned digits,
// different signs subtract the smaller magnitude from the larger. Results keep
// the full aligned width (plus a digit on a final carry), leading zeros
// included.
#include <algorithm>
#include <cstring>

#include "digit_alloc.h"
#include "digit_sum.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatI_internal.h"

using floatI_detail::ResultLayout;
using floatI_detail::Shape;
using floatI_detail::shape_of;
using floatI_detail::write_aligned;

namespace {

// Sum of two aligned magnitudes of w = lint + lfrac digits, with the given sign.
// Each column's carry goes to the next one to the left.
my_floatI add_aligned(const char* x, const char* y, std::size_t lint, std::size_t lfrac,
                      int sign) {
  char* sum = scratch_area(scratch_slot::sum, lint + lfrac);
  const int carry = add_digit_columns(x, y, lint + lfrac, sum);
  ResultLayout out(lint, lfrac);
  out.copy(sum);
  int point = -1;
  if (lfrac > 0) point = static_cast<int>(lint) + (carry > 0 ? 1 : 0);
  my_floatI scratch(out.text(carry), sign, point);
  return my_floatI(scratch);
}

// Lowers the aligned digits left of position `at` by one unit of that
// position's place: zeros turn into nines up to the first non-zero digit,
// which drops by one. Stops at the left end (only reachable with characters
// that are not digits).
void borrow_from_left(char* minuend, std::size_t at) {
  while (at > 0) {
    --at;
    if (minuend[at] != '0') {
      minuend[at] = digit_to_char(char_to_digit(minuend[at]) - 1);
      return;
    }
    minuend[at] = '9';
  }
}

// Difference of two aligned magnitudes, minuend the larger (a scratch copy,
// which the borrows change), with the sign of the operand it came from.
my_floatI subtract_aligned(char* minuend, const char* subtrahend, std::size_t lint,
                           std::size_t lfrac, int sign) {
  ResultLayout out(lint, lfrac);
  out.fill([&](std::size_t at) {
    const int top = char_to_digit(minuend[at]);
    const int bottom = char_to_digit(subtrahend[at]);
    int borrow = 0;
    if (top < bottom) {
      borrow_from_left(minuend, at);
      borrow = 10;
    }
    return digit_to_char(top + borrow - bottom);
  });
  int point = lfrac > 0 ? static_cast<int>(lint) : -1;
  my_floatI scratch(out.text(0), sign, point);
  return my_floatI(scratch);
}

}  // namespace

my_floatI literal_add(const my_floatI& a, const my_floatI& b) {
  Shape sa = shape_of(a);
  Shape sb = shape_of(b);
  std::size_t lint = std::max(sa.int_len, sb.int_len);
  std::size_t lfrac = std::max(sa.frac_len, sb.frac_len);
  const std::size_t w = lint + lfrac;
  char* x = scratch_area(scratch_slot::add_x, w);
  char* y = scratch_area(scratch_slot::add_y, w);
  write_aligned(sa, lint, lfrac, x);
  write_aligned(sb, lint, lfrac, y);

  if (a.minus == b.minus) return add_aligned(x, y, lint, lfrac, a.minus ? -1 : 1);

  auto differ = std::mismatch(x, x + w, y);
  if (differ.first == x + w) {
    // Equal magnitudes of opposite signs: the plain one-digit zero, whatever
    // the widths.
    DECIMAL_TRACE_LINE("they are equal,minus result is 0\n");
    return my_floatI("0");
  }
  if (char_to_digit(*differ.first) > char_to_digit(*differ.second))
    return subtract_aligned(x, y, lint, lfrac, a.minus ? -1 : 1);
  return subtract_aligned(y, x, lint, lfrac, b.minus ? -1 : 1);
}

my_floatI literal_subtract(const my_floatI& a, const my_floatI& b) {
  my_floatI negated = negate_float(b);
  return literal_add(a, negated);
}

// With the trace off the word-based kernels compute the same results faster;
// while it is on, the digit algorithms run, whose steps it prints.
my_floatI my_floatI::operator+(const my_floatI& right) const {
  if (!decimal_trace_on() && word_kernels_on()) return fast_add(*this, right);
  return literal_add(*this, right);
}

my_floatI my_floatI::operator-(const my_floatI& right) const {
  if (!decimal_trace_on() && word_kernels_on()) return fast_subtract(*this, right);
  return literal_subtract(*this, right);
}

// The negation is built in a value of its own and handed back as a copy.
my_floatI negate_float(const my_floatI& x) {
  my_floatI negated;
  negated.minus = !x.minus;
  negated.point_pos = x.point_pos;
  if (x.digits) {
    negated.digits = floatI_detail::owned_copy(x.digits, std::strlen(x.digits),
                                               trace_literal("in negate_float(), malloced at 5 "));
    if (!negated.digits) decimal_no_memory_line();
  }
  return my_floatI(negated);
}
