// Builds decimal values from the kernels' results. The sums hand back the
// literal "0" for equal magnitudes of different signs, as the digit-by-digit
// sums do; every other result goes through the constructor from parts.
#include "fast_values.h"

#include <atomic>
#include <cstring>

#include "decimal_output.h"
#include "digit_alloc.h"
#include "fast_kernels.h"
#include "fast_limbs.h"
#include "my_floatII_internal.h"
#include "my_floatI_internal.h"

namespace {

std::atomic<bool> word_kernels{true};

// The per-thread result buffer keeps its capacity between calls.
fast_result& scratch_result() {
  thread_local fast_result r;
  return r;
}

// True for the one-digit positive "0". Of a sum of operands with different
// signs it can only be the equal-magnitude zero: any other difference has a
// non-zero digit.
bool is_plain_zero(const fast_result& r) { return !r.minus && r.digits.size() == 1 && r.digits[0] == '0'; }

// The kernels compute on well-formed values: digit characters only (and one
// point in type I), and a type II fraction no longer than its digits. Anything
// else (left by a malformed literal or a failed allocation) goes to the digit
// algorithms, which define what such values give.
bool well_formed_I(const char* s) {
  if (!s) return true;
  const std::size_t n = std::strlen(s);
  const char* point = static_cast<const char*>(std::memchr(s, '.', n));
  if (!point) return fast_limbs::all_digits(s, n);
  const std::size_t int_len = static_cast<std::size_t>(point - s);
  return fast_limbs::all_digits(s, int_len) && fast_limbs::all_digits(point + 1, n - int_len - 1);
}

bool well_formed_II(const my_floatII& v) {
  const std::size_t n = v.digits ? std::strlen(v.digits) : 0;
  if (v.digits && !fast_limbs::all_digits(v.digits, n)) return false;
  return v.point_pos_r >= 0 && static_cast<std::size_t>(v.point_pos_r) <= n;
}

bool well_formed(const my_floatI& a, const my_floatI& b) {
  return well_formed_I(a.digits) && well_formed_I(b.digits);
}
bool well_formed(const my_floatII& a, const my_floatII& b) {
  return well_formed_II(a) && well_formed_II(b);
}

// A fresh digit string holding r's digits, or nullptr after reporting a failed
// allocation as no_memory_site does (decimal_no_memory_line).
char* owned_digits(const fast_result& r, int no_memory_site) {
  char* s = alloc_digit_string(r.digits.size() + 1);
  if (!s) {
    decimal_no_memory_line(no_memory_site);
    return nullptr;
  }
  std::memcpy(s, r.digits.c_str(), r.digits.size() + 1);
  return s;
}

// The value that the constructor from parts builds from r. The kernels' point
// always stands where r says, so the constructor's consistency test is known to
// pass; the digits are copied once.
my_floatI value_I(const fast_result& r) {
  my_floatI v;
  v.minus = r.minus;
  v.point_pos = r.point;
  v.digits = owned_digits(r, 2);
  return v;
}

my_floatII value_II(const fast_result& r) {
  my_floatII v;
  v.minus = r.minus;
  v.point_pos_r = r.point;
  v.digits = owned_digits(r, 0);
  return v;
}

my_floatI sum_I(bool a_minus, const my_floatI& a, bool b_minus, const my_floatI& b) {
  fast_result& r = scratch_result();
  fast_add_I(a_minus, a.digits, b_minus, b.digits, r);
  if (a_minus != b_minus && is_plain_zero(r)) return my_floatI("0");
  return value_I(r);
}

}  // namespace

void set_word_kernels(bool on) { word_kernels.store(on, std::memory_order_relaxed); }
bool word_kernels_on() { return word_kernels.load(std::memory_order_relaxed); }

my_floatI fast_add(const my_floatI& a, const my_floatI& b) {
  if (!well_formed(a, b)) return literal_add(a, b);
  return sum_I(a.minus, a, b.minus, b);
}

my_floatI fast_subtract(const my_floatI& a, const my_floatI& b) {
  if (!well_formed(a, b)) return literal_subtract(a, b);
  return sum_I(a.minus, a, !b.minus, b);
}

my_floatI fast_multiply(const my_floatI& a, const my_floatI& b) {
  if (!well_formed(a, b)) return literal_multiply(a, b);
  fast_result& r = scratch_result();
  fast_mul_I(a.minus, a.digits, b.minus, b.digits, r);
  return value_I(r);
}

my_floatII fast_add(const my_floatII& a, const my_floatII& b) {
  if (!well_formed(a, b)) return literal_add(a, b);
  fast_result& r = scratch_result();
  fast_add_II(a.minus, a.digits, a.point_pos_r, b.minus, b.digits, b.point_pos_r, r);
  if (a.minus != b.minus && is_plain_zero(r) && r.point == 0) return my_floatII("0");
  return value_II(r);
}

my_floatII fast_multiply(const my_floatII& a, const my_floatII& b) {
  if (!well_formed(a, b)) return literal_multiply(a, b);
  fast_result& r = scratch_result();
  fast_mul_II(a.minus, a.digits, a.point_pos_r, b.minus, b.digits, b.point_pos_r, r);
  return value_II(r);
}
