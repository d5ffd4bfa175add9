// my_floatI zero test, comparisons and the approx cut. Comparisons subtract
// with the addition core and look at the sign and digits of the difference.
#include <algorithm>
#include <cstddef>

#include "digit_alloc.h"
#include "fast_compare.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatI_internal.h"

using floatI_detail::Shape;
using floatI_detail::shape_of;

bool is_zero(const my_floatI& x) {
  const char* c = digits_or_empty(x.digits);
  while (*c == '0' || *c == '.') ++c;
  return *c == '\0';
}

bool operator==(my_floatI a, const my_floatI& b) { return is_zero(a + negate_float(b)); }

// Differing signs decide alone, so a positive zero is greater than a negative
// one.
bool my_floatI::operator>(const my_floatI& right) const {
  if (!decimal_trace_on() && word_kernels_on()) {
    // With the same signs the difference is the one-digit zero for equal
    // magnitudes (not greater) and otherwise has the sign of the larger one.
    digit_runs a, b;
    if (minus != right.minus) return !minus;
    if (digit_runs_of(*this, &a) && digit_runs_of(right, &b)) {
      const int c = compare_magnitudes(a, b);
      return minus ? c < 0 : c > 0;
    }
  }
  my_floatI left(*this);
  if (!left.minus && right.minus) return true;
  if (left.minus && !right.minus) return false;
  my_floatI difference = left + negate_float(right);
  if (difference.minus) return false;
  return !is_zero(difference);
}

// Works on a copy of v and shortens it by writing a terminator into its digit
// string; the copy is then handed back as a new value. A negative extra counts
// as 0, so that a cut never reaches into the integer part.
my_floatI approx(const my_floatI& x, const my_floatI& y, const my_floatI& delta,
                 const my_floatI& v, int extra) {
  my_floatI shortened(v);
  Shape s = shape_of(shortened);
  std::size_t more = extra > 0 ? static_cast<std::size_t>(extra) : 0;
  std::size_t m = std::max({shape_of(x).frac_len, shape_of(y).frac_len, shape_of(delta).frac_len});
  if (!s.has_point || s.frac_len <= m + more) return my_floatI(shortened);

  char* text = shortened.digits;
  std::size_t head = s.int_len + m + 1;  // integer part, point, first m fraction digits
  bool at_least_one_unit =
      std::any_of(text, text + head, [](char c) { return c != '0' && c != '.'; });
  if (at_least_one_unit) {
    text[s.length - (s.frac_len - (m + more))] = '\0';
    return my_floatI(shortened);
  }

  // Below one unit of the m-th fraction place: keep the first significant
  // digit and `more` digits after it.
  std::size_t first = head;
  while (first < s.length && text[first] == '0') ++first;
  if (first == s.length) return my_floatI("0");
  if (s.length - first - 1 <= more) return my_floatI(shortened);
  text[first + more + 1] = '\0';
  return my_floatI(shortened);
}
