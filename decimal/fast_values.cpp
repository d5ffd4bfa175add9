// Builds decimal values from the kernels' results. The sums hand back the
// literal "0" for equal magnitudes of different signs, as the digit-by-digit
// sums do; every other result goes through the constructor from parts.
#include "fast_values.h"

#include <atomic>

#include "fast_kernels.h"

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

my_floatI value_I(const fast_result& r) {
  my_floatI scratch(r.digits.c_str(), r.minus ? -1 : 1, r.point);
  return my_floatI(scratch);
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

my_floatI fast_add(const my_floatI& a, const my_floatI& b) { return sum_I(a.minus, a, b.minus, b); }

my_floatI fast_subtract(const my_floatI& a, const my_floatI& b) {
  return sum_I(a.minus, a, !b.minus, b);
}

my_floatI fast_multiply(const my_floatI& a, const my_floatI& b) {
  fast_result& r = scratch_result();
  fast_mul_I(a.minus, a.digits, b.minus, b.digits, r);
  return value_I(r);
}

my_floatII fast_add(const my_floatII& a, const my_floatII& b) {
  fast_result& r = scratch_result();
  fast_add_II(a.minus, a.digits, a.point_pos_r, b.minus, b.digits, b.point_pos_r, r);
  if (a.minus != b.minus && is_plain_zero(r) && r.point == 0) return my_floatII("0");
  return my_floatII(r.digits.c_str(), r.minus ? -1 : 1, r.point);
}

my_floatII fast_multiply(const my_floatII& a, const my_floatII& b) {
  fast_result& r = scratch_result();
  fast_mul_II(a.minus, a.digits, a.point_pos_r, b.minus, b.digits, b.point_pos_r, r);
  my_floatII scratch(r.digits.c_str(), r.minus ? -1 : 1, r.point);
  return my_floatII(scratch);
}
