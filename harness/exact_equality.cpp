#include "exact_equality.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// This thread's integers, kept between calls so that their limbs are allocated
// once. The power of ten is formed anew each time: a cache of the latest
// sixteen earned nothing (a whole run 4.21 s with it, 4.17 s without).
struct equality_integers {
  mpz_t digits, left, right, ten_power;

  equality_integers() { mpz_inits(digits, left, right, ten_power, nullptr); }
  ~equality_integers() { mpz_clears(digits, left, right, ten_power, nullptr); }
  equality_integers(const equality_integers&) = delete;
  equality_integers& operator=(const equality_integers&) = delete;
};

// z = the natural number spelt by the n decimal digits at s (n > 0, no leading
// zero), through GMP's digit-value conversion; false when s holds anything but
// digits. A limb holds 19 digits, so n / 19 + 1 limbs have room for the value.
bool set_from_digits(mpz_ptr z, const char* s, std::size_t n) {
  thread_local std::vector<unsigned char> values;
  values.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned char v = static_cast<unsigned char>(s[k] - '0');
    if (v > 9) return false;
    values[k] = v;
  }
  const mp_size_t room = static_cast<mp_size_t>(n / 19 + 1);
  const mp_size_t used = static_cast<mp_size_t>(mpn_set_str(mpz_limbs_write(z, room), values.data(), n, 10));
  mpz_limbs_finish(z, used);
  return true;
}

}  // namespace

// value is D / 10^p for the natural number D its digits spell and p its
// point_pos_r; q = n / d. They are equal when the signs agree and
// D * d == |n| * 10^p. With d = f * 10^m (m the trailing zeros of d's text) that
// is D * f == |n| * 10^(p - m); f and p - m are short for the values of the
// iteration, whose denominators' twos and fives are nearly balanced, so both
// products are a long number times a short one.
bool equals_non_zero_rational(mpq_srcptr q, const char* den_text, const my_floatII& value) {
  const int sign = mpq_sgn(q);
  if (!value.digits || sign == 0 || value.minus != (sign < 0)) return false;
  const std::size_t len = std::strlen(value.digits);
  if (value.point_pos_r < 0 || static_cast<std::size_t>(value.point_pos_r) > len) return false;
  const std::size_t zeros = std::strspn(value.digits, "0");
  if (zeros == len) return false;  // zero, or empty: not the non-zero q
  const std::size_t den_len = std::strlen(den_text);
  std::size_t f_len = den_len;
  while (f_len > 1 && den_text[f_len - 1] == '0') --f_len;
  const std::size_t m = den_len - f_len, p = static_cast<std::size_t>(value.point_pos_r);
  // More tens in d than fraction digits: d does not divide 10^p, so q is no D / 10^p.
  if (den_len == 0 || m > p) return false;
  thread_local equality_integers z;
  if (!set_from_digits(z.digits, value.digits + zeros, len - zeros) ||
      !set_from_digits(z.right, den_text, f_len))
    return false;
  mpz_mul(z.left, z.digits, z.right);
  mpz_ui_pow_ui(z.ten_power, 10, static_cast<unsigned long>(p - m));
  mpz_mul(z.right, mpq_numref(q), z.ten_power);
  return mpz_cmpabs(z.left, z.right) == 0;
}
