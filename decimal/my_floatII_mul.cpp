// my_floatII: product by one digit, moving the point, and the schoolbook product.
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

namespace {
trace_text bool_text(bool b) { return b ? trace_literal("true") : trace_literal("false"); }
}  // namespace

my_floatII literal_multiply_by_digit(const my_floatII& a, int d) {
  const char* digits = digits_of(a);
  const int len = digit_count(a);
  // As in the sum: written from the right, the first byte kept for a carry.
  scratch_string str(alloc_scratch(static_cast<std::size_t>(len) + 2));
  char* out = str.get() + 1;
  int carry = 0;
  for (int pos = len - 1; pos >= 0; --pos) {
    int v = char_to_digit(digits[pos]) * d + carry;
    carry = 0;
    if (v > 9) {
      carry = v / 10;
      v %= 10;
    }
    out[pos] = digit_to_char(v);
  }
  out[len] = '\0';
  if (carry > 0) *--out = digit_to_char(carry);
  return traced_result(out, sign_of(a.minus), a.point_pos_r);
}

my_floatII my_floatII::multiply_by_digit(int d) const { return literal_multiply_by_digit(*this, d); }

// Zeros are appended when the point would pass the last digit, and prepended
// so that one integer digit (a zero) remains when it would pass the first.
// When the padding cannot be allocated x keeps its number.
my_floatII& shift_point(my_floatII& x, int n) {
  const int p = x.point_pos_r;
  if (n > 0) {
    if (n < p) {
      x.point_pos_r = p - n;
    } else if (pad_in_place(x, 0, n - p)) {
      x.point_pos_r = 0;
    }
  } else if (n < 0) {
    const int int_len = digit_count(x) - p;
    if (-n < int_len || pad_in_place(x, -n - int_len + 1, 0)) x.point_pos_r = p - n;
  }
  return x;
}

// Each digit of b, most significant first, contributes a times that digit moved
// to its place. The partial products carry a's sign; the product's sign is set
// at the end.
my_floatII literal_multiply(const my_floatII& a, const my_floatII& b) {
  const bool negative = a.minus != b.minus;
  const char* b_digits = digits_of(b);
  const int len = digit_count(b);
  const trace_text a_text = trace_string(digits_of(a));
  my_floatII accumulator("0");
  for (int pos = 0; pos < len; ++pos) {
    const int d = char_to_digit(b_digits[pos]);
    DECIMAL_TRACE_LINE("f1.digits is at ", trace_address(a.digits), ", it is ", a_text,
                       ", minus is ", bool_text(a.minus), ".to multiply by ", d, "\n");
    my_floatII t = literal_multiply_by_digit(a, d);
    DECIMAL_TRACE_LINE("t1.digits is at ", trace_address(t.digits), ", it is ",
                       trace_string(digits_of(t)), ", minus is ", bool_text(t.minus), ".\n");
    shift_point(t, len - b.point_pos_r - 1 - pos);
    accumulator = literal_add(accumulator, my_floatII(t));
  }
  accumulator.minus = negative;
  return my_floatII(accumulator);
}

// With the trace off the word-based kernel computes the same product faster;
// while it is on, the digit algorithm runs, whose steps it prints.
my_floatII my_floatII::operator*(const my_floatII& rhs) const {
  if (!decimal_trace_on() && word_kernels_on()) return fast_multiply(*this, rhs);
  return literal_multiply(*this, rhs);
}
