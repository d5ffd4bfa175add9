#include "fast_compare.h"

#include <cstring>

#include "fast_limbs.h"

namespace {

// The runs of int_len integer digits at s followed by frac_len fraction
// digits at frac, trimmed of the zeros that do not count.
digit_runs trimmed(const char* s, std::size_t int_len, const char* frac, std::size_t frac_len) {
  while (int_len > 0 && *s == '0') {
    ++s;
    --int_len;
  }
  while (frac_len > 0 && frac[frac_len - 1] == '0') --frac_len;
  return digit_runs{s, int_len, frac, frac_len};
}

}  // namespace

bool digit_runs_of(const my_floatI& v, digit_runs* out) {
  if (!v.digits) return false;
  const std::size_t n = std::strlen(v.digits);
  const char* point = static_cast<const char*>(std::memchr(v.digits, '.', n));
  const std::size_t int_len = point ? static_cast<std::size_t>(point - v.digits) : n;
  const char* frac = point ? point + 1 : v.digits + n;
  const std::size_t frac_len = point ? n - int_len - 1 : 0;
  if (!fast_limbs::all_digits(v.digits, int_len) || !fast_limbs::all_digits(frac, frac_len))
    return false;
  *out = trimmed(v.digits, int_len, frac, frac_len);
  return true;
}

bool digit_runs_of(const my_floatII& v, digit_runs* out) {
  if (!v.digits || v.point_pos_r < 0) return false;
  const std::size_t n = std::strlen(v.digits);
  const std::size_t frac_len = static_cast<std::size_t>(v.point_pos_r);
  if (frac_len > n || !fast_limbs::all_digits(v.digits, n)) return false;
  *out = trimmed(v.digits, n - frac_len, v.digits + n - frac_len, frac_len);
  return true;
}

// Without leading zeros, the longer integer part is the larger one; equal
// lengths compare as text, and then the fractions, a missing digit being 0.
int compare_magnitudes(const digit_runs& a, const digit_runs& b) {
  if (a.int_len != b.int_len) return a.int_len < b.int_len ? -1 : 1;
  int c = std::memcmp(a.int_digits, b.int_digits, a.int_len);
  if (c != 0) return c < 0 ? -1 : 1;
  const std::size_t common = a.frac_len < b.frac_len ? a.frac_len : b.frac_len;
  c = std::memcmp(a.frac_digits, b.frac_digits, common);
  if (c != 0) return c < 0 ? -1 : 1;
  // The longer fraction ends in a non-zero digit, so it is the larger.
  if (a.frac_len == b.frac_len) return 0;
  return a.frac_len < b.frac_len ? -1 : 1;
}
