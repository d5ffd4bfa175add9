// Conversions between the two decimal layouts, and the consistency test that
// judges a pair of values in both arithmetics.
#include <cstring>

#include "digit_alloc.h"
#include "fast_compare.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

// The integer digits, then '.' and the point_pos_r fraction digits when there
// are any. A fraction longer than the digit string gets the missing zeros
// after the point, so the number is kept whatever the layout.
my_floatI::my_floatI(const my_floatII& v) : minus(v.minus), digits(nullptr), point_pos(-1) {
  const char* source = v.digits;
  if (!source) return;
  const int len = static_cast<int>(std::strlen(source));
  const int frac = v.point_pos_r > 0 ? v.point_pos_r : 0;
  const int int_len = len - frac;  // negative when zeros are missing after the point
  const int zeros_after_point = int_len < 0 ? -int_len : 0;
  // A negative point_pos_r stands for that many zeros at the end.
  const int trailing_zeros = v.point_pos_r < 0 ? -v.point_pos_r : 0;
  point_pos = frac == 0 ? -1 : (int_len > 0 ? int_len : 0);

  const std::size_t bytes =
      static_cast<std::size_t>(len + zeros_after_point + trailing_zeros + (frac > 0 ? 1 : 0) + 1);
  digits = alloc_digit_string(bytes);
  if (!digits) {
    decimal_no_memory_line();
    return;
  }
  char* out = digits;
  if (frac == 0) {
    std::memcpy(out, source, static_cast<std::size_t>(len));
    out += len;
    std::memset(out, '0', static_cast<std::size_t>(trailing_zeros));
    out += trailing_zeros;
  } else {
    const int head = int_len > 0 ? int_len : 0;
    std::memcpy(out, source, static_cast<std::size_t>(head));
    out += head;
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(zeros_after_point));
    out += zeros_after_point;
    std::memcpy(out, source + head, static_cast<std::size_t>(len - head));
    out += len - head;
  }
  *out = '\0';
}

// Every character but the point, which becomes the count of characters after it.
my_floatII::my_floatII(const my_floatI& v) : minus(v.minus), digits(nullptr), point_pos_r(0) {
  const char* source = v.digits;
  if (!source) return;
  const int len = static_cast<int>(std::strlen(source));
  if (v.point_pos >= 0 && v.point_pos < len) point_pos_r = len - v.point_pos - 1;

  std::size_t kept = 0;
  for (const char* c = source; *c; ++c) kept += (*c != '.');
  digits = alloc_digit_string(kept + 1);
  if (!digits) {
    decimal_no_memory_line();
    return;
  }
  char* out = digits;
  for (const char* c = source; *c; ++c) {
    if (*c != '.') *out++ = *c;
  }
  *out = '\0';
}

namespace {

// Whether a and b are the same non-zero number with the same sign, read from
// their digits when the trace is off and both are well formed. Both
// judgements of is_consistent then find the one-digit zero of equal
// magnitudes of different signs, and only my_floatII's zero test says so.
bool same_non_zero_value(const my_floatI& a, const my_floatII& b) {
  if (decimal_trace_on() || !word_kernels_on() || a.minus != b.minus) return false;
  digit_runs ra, rb;
  if (!digit_runs_of(a, &ra) || !digit_runs_of(b, &rb) || ra.is_zero()) return false;
  return compare_magnitudes(ra, rb) == 0;
}

}  // namespace

// Each side converts the other's value and subtracts in its own arithmetic;
// both judgements are always made, and the temporaries go in reverse order.
// Equal non-zero values are known to pass both without the arithmetic.
bool is_consistent(const my_floatI& a, const my_floatII& b) {
  if (same_non_zero_value(a, b)) {
#if DECIMAL_HARNESS
    report_equal_comparison();
#endif
    return true;
  }
  const my_floatI b_in_I(b);
  const bool equal_in_I = (a == b_in_I);
  const my_floatII a_in_II(a);
  const bool equal_in_II = (a_in_II == b);
  return equal_in_I && equal_in_II;
}
