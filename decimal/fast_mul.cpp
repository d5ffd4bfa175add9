// Products of both decimal types from one limb product, with the result width
// of the schoolbook algorithm that sums one shifted partial product per digit
// of the right operand.
//
// Width rules. Let the right operand's digits be taken one by one from the
// most significant, `lead` alignment zeros first (type I aligns the right
// operand to the wider integer part; type II does not align), then its own
// digits, then `trail` alignment zeros behind its fraction (type I only). The
// partial product of digit j is a times that digit, moved by nint - 1 - j
// places, where nint is the number of integer places of those digits.
//  - Fraction: the last partial product carries a's fraction plus every
//    fraction place of the right operand, and no sum is wider, so the fraction
//    length is a's fraction + b's fraction + trail.
//  - Integer length: a sum is as wide as the wider of its operands, plus one
//    digit when its value needs it, and the running sums only grow, so the
//    integer length is the largest of 1 (the accumulator starts as "0"), the
//    integer length of each partial product summed, and the integer digits of
//    the product's value. A partial product moved by n places has
//    max(int + n, 1) integer digits (int = a's integer length, plus one when a
//    times the digit carries out of a's width), and the first one summed is
//    the widest of them.
//  - A negative left operand makes negative partial products. While they are
//    zeros the accumulator is the positive "0", and each sum hits the
//    equal-magnitude case, which restarts it at the one-digit "0": only the
//    partial products from the first non-zero digit on count. When every
//    partial product is zero the product is the one-digit "0".
//  - The sign is always that of the product, set at the end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fast_kernels.h"
#include "fast_limbs.h"
#include "fast_operand.h"

namespace {

// Copies v's integer and fraction digits into one run in buf.
const char* contiguous_digits(const fast_operand& v, std::string& buf) {
  if (v.frac_len == 0 || v.int_digits + v.int_len == v.frac_digits) return v.int_digits;
  buf.resize(v.width());
  std::memcpy(&buf[0], v.int_digits, v.int_len);
  std::memcpy(&buf[v.int_len], v.frac_digits, v.frac_len);
  return buf.data();
}

// Index of the first character of s[0 .. n) other than '0', or n.
int first_nonzero(const char* s, int n) {
  int k = 0;
  while (k < n && s[k] == '0') ++k;
  return k;
}

// True when d times the n-digit number s needs more than n digits (the carry
// out of multiply_by_digit). Decided from a prefix of s when possible.
bool digit_product_carries(const char* s, int n, int d) {
  if (d <= 1 || n == 0) return false;
  std::uint64_t prefix = 0, power = 1;
  const int k_max = n < 17 ? n : 17;
  for (int k = 0; k < k_max; ++k) {
    prefix = prefix * 10 + static_cast<std::uint64_t>(s[k] - '0');
    power *= 10;
    if (d * prefix >= power) return true;
    if (d * (prefix + 1) <= power) return false;
  }
  int carry = 0;
  for (int k = n - 1; k >= 0; --k) carry = ((s[k] - '0') * d + carry) / 10;
  return carry > 0;
}

// The product shape and digits, with the right operand read as `lead` zeros,
// b's digits and `trail` zeros, nint of them integer places.
struct product_text {
  bool one_digit_zero;  // the one-digit "0" of an all-zero sum
  int int_len;
  int frac_len;
  const char* digits;  // int_len + frac_len digits, valid until the next call
};

product_text multiply_shaped(const fast_operand& a, const fast_operand& b, int lead, int trail,
                             int nint) {
  thread_local std::string a_buf, b_buf, text;
  product_text p{false, 0, 0, nullptr};

  const int wa = a.width(), wb = b.width();
  if (lead + wb + trail == 0) {
    p.one_digit_zero = true;  // no partial product: the accumulator's "0"
    return p;
  }
  const char* ad = contiguous_digits(a, a_buf);
  const char* bd = contiguous_digits(b, b_buf);
  const int a_skip = first_nonzero(ad, wa);
  const int b_skip = first_nonzero(bd, wb);
  const bool zero = a_skip == wa || b_skip == wb;
  if (a.minus && zero) {
    p.one_digit_zero = true;
    return p;
  }

  const int first = a.minus ? lead + b_skip : 0;
  const int first_digit = first < lead || first - lead >= wb ? 0 : bd[first - lead] - '0';
  const int first_int =
      a.int_len + (digit_product_carries(ad, wa, first_digit) ? 1 : 0) + nint - 1 - first;

  p.frac_len = a.frac_len + b.frac_len + trail;
  std::size_t value_digits = 0;
  std::size_t nr = 0;
  const std::uint64_t* product = nullptr;
  if (!zero) {
    product = fast_limbs::product_of_digits(ad + a_skip, wa - a_skip, bd + b_skip, wb - b_skip,
                                            &nr);
    value_digits = fast_limbs::count_digits(product, nr);
  }
  const int value_int = std::max(0, static_cast<int>(value_digits) + trail - p.frac_len);
  p.int_len = std::max(1, std::max(first_int, value_int));

  const int total = p.int_len + p.frac_len;
  text.resize(total);
  fast_limbs::product_to_digits(product, nr, &text[0], total - trail);
  std::memset(&text[total - trail], '0', trail);
  p.digits = text.data();
  return p;
}

}  // namespace

void fast_mul_I(bool a_minus, const char* a_digits, bool b_minus, const char* b_digits,
                fast_result& out) {
  const fast_operand a = fast_operand_I(a_minus, a_digits);
  const fast_operand b = fast_operand_I(b_minus, b_digits);
  const int lint = std::max(a.int_len, b.int_len);
  const int lfrac = std::max(a.frac_len, b.frac_len);
  const product_text p = multiply_shaped(a, b, lint - b.int_len, lfrac - b.frac_len, lint);
  out.minus = a_minus != b_minus;
  if (p.one_digit_zero) {
    out.digits.assign("0");
    out.point = -1;
    return;
  }
  set_result_I(out, p.digits, p.int_len, p.frac_len);
}

void fast_mul_II(bool a_minus, const char* a_digits, int a_point_pos_r, bool b_minus,
                 const char* b_digits, int b_point_pos_r, fast_result& out) {
  const fast_operand a = fast_operand_II(a_minus, a_digits, a_point_pos_r);
  const fast_operand b = fast_operand_II(b_minus, b_digits, b_point_pos_r);
  const product_text p = multiply_shaped(a, b, 0, 0, b.int_len);
  out.minus = a_minus != b_minus;
  if (p.one_digit_zero) {
    out.digits.assign("0");
    out.point = 0;
    return;
  }
  out.digits.assign(p.digits, p.int_len + p.frac_len);
  out.point = p.frac_len;
}
