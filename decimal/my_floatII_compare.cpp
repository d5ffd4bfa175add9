// my_floatII: zero test, equality, ordering and the approx cut.
#include <algorithm>
#include <string>

#include "fast_compare.h"
#include "fast_values.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"

bool is_zero(const my_floatII& x) {
  const char* c = digits_of(x);
  while (*c == '0') ++c;
  const bool zero = (*c == '\0');
#if DECIMAL_HARNESS
  if (zero) decimal_zero_found(digits_of(x));
#endif
  return zero;
}

bool operator==(const my_floatII& a, const my_floatII& b) { return is_zero(a + negate_float(b)); }

#if DECIMAL_HARNESS
void report_equal_comparison() { decimal_zero_found("0"); }
#endif

bool my_floatII::operator>(const my_floatII& rhs) const {
  if (!minus && rhs.minus) return true;
  if (minus && !rhs.minus) return false;
  if (!decimal_trace_on() && word_kernels_on()) {
    // The difference of unequal magnitudes has the sign of the larger one and
    // is not zero; equal ones go through the zero test below, which may log.
    digit_runs a, b;
    if (digit_runs_of(*this, &a) && digit_runs_of(rhs, &b)) {
      const int c = compare_magnitudes(a, b);
      if (c != 0) return minus ? c < 0 : c > 0;
    }
  }
  const my_floatII difference = *this + negate_float(rhs);
  if (difference.minus) return false;
  return !is_zero(difference);
}

namespace {

// The cut itself; kept_out, when given, receives 0 when nothing was cut, else
// 1 + the fraction digits kept.
my_floatII cut_to_working_length(int frac_x, int frac_y, int frac_delta, const my_floatII& value,
                                 int extra, int* kept_out) {
  if (kept_out) *kept_out = 0;
  if (extra < 0) extra = 0;
  const char* digits = digits_of(value);
  const int len = digit_count(value);
  const int p = value.point_pos_r;
  const int m = std::max(frac_x, std::max(frac_y, frac_delta));
  if (p <= m || p <= m + extra) return my_floatII(value);

  const int working = m + extra;
  // Integer digits and the first m fraction digits: where a value of at least
  // one unit of the 10^-m place has a non-zero digit.
  const int head = std::clamp(len - p + m, 0, len);
  if (std::any_of(digits, digits + head, [](char c) { return c != '0'; })) {
    const int keep = std::max(len - (p - working), 0);
    if (kept_out) *kept_out = working + 1;
    return my_floatII(std::string(digits, keep).c_str(), sign_of(value.minus), working);
  }
  // A smaller value keeps its first significant digit and `extra` more.
  int first = head;
  while (first < len && digits[first] == '0') ++first;
  if (first == len) return my_floatII("0");
  if (len - first - 1 <= extra) return my_floatII(value);
  const int keep = first + extra + 1;
  const int frac = p - (len - keep);
  if (kept_out) *kept_out = frac + 1;
  return my_floatII(std::string(digits, keep).c_str(), sign_of(value.minus), frac);
}

}  // namespace

#if DECIMAL_HARNESS
my_floatII approx(int frac_x, int frac_y, int frac_delta, const my_floatII& value, int extra,
                  int* kept_out) {
  return cut_to_working_length(frac_x, frac_y, frac_delta, value, extra, kept_out);
}
#else
my_floatII approx(int frac_x, int frac_y, int frac_delta, const my_floatII& value, int extra) {
  return cut_to_working_length(frac_x, frac_y, frac_delta, value, extra, nullptr);
}
#endif
