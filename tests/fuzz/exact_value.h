#pragma once
// Exact rational values of decimal values and literals, computed with GMP, so
// that the decimal arithmetic can be checked against an independent result.
// Only meaningful for digit strings made of '0' to '9' (and, for my_floatI, the
// point at point_pos).
#include <gmpxx.h>

#include <cstring>
#include <string>

#include "digit_alloc.h"
#include "my_floatI.h"
#include "my_floatII.h"

namespace exact {

// sign * (the integer spelled by digit_chars, empty = 0) / 10^frac.
inline mpq_class scaled(const std::string& digit_chars, long frac, bool minus) {
  mpz_class n(0);
  if (!digit_chars.empty()) n.set_str(digit_chars, 10);
  mpz_class den;
  mpz_ui_pow_ui(den.get_mpz_t(), 10, static_cast<unsigned long>(frac));
  mpq_class q(minus ? mpz_class(-n) : n, den);
  q.canonicalize();
  return q;
}

// The number a well-formed literal denotes: optional sign, digits, at most one '.'.
inline mpq_class of_literal(const std::string& literal) {
  std::size_t i = 0;
  bool minus = false;
  if (!literal.empty() && (literal[0] == '-' || literal[0] == '+')) {
    minus = literal[0] == '-';
    i = 1;
  }
  std::string digits;
  long frac = 0;
  bool seen_point = false;
  for (; i < literal.size(); ++i) {
    if (literal[i] == '.') {
      seen_point = true;
      continue;
    }
    digits.push_back(literal[i]);
    if (seen_point) ++frac;
  }
  return scaled(digits, frac, minus);
}

// Fraction length of a my_floatI: characters behind its point, 0 without one.
inline int fraction_length(const my_floatI& v) {
  if (v.point_pos < 0) return 0;
  return static_cast<int>(std::strlen(digits_or_empty(v.digits))) - v.point_pos - 1;
}

inline mpq_class of(const my_floatI& v) {
  std::string s = digits_or_empty(v.digits);
  if (v.point_pos >= 0) s.erase(static_cast<std::size_t>(v.point_pos), 1);
  return scaled(s, fraction_length(v), v.minus);
}

inline mpq_class of(const my_floatII& v) {
  return scaled(digits_or_empty(v.digits), v.point_pos_r, v.minus);
}

inline bool all_digits(const char* s) {
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// A my_floatI built by the arithmetic from digit-only operands: a digit string
// of digits and at most one '.', which stands at point_pos.
inline bool well_formed(const my_floatI& v) {
  if (!v.digits) return false;
  const char* point = std::strchr(v.digits, '.');
  int expected = point ? static_cast<int>(point - v.digits) : -1;
  if (v.point_pos != expected) return false;
  std::string rest = v.digits;
  if (point) rest.erase(static_cast<std::size_t>(expected), 1);
  return all_digits(rest.c_str());
}

// A my_floatII built by the arithmetic: digits only, 0 <= point_pos_r <= length.
inline bool well_formed(const my_floatII& v) {
  if (!v.digits || !all_digits(v.digits)) return false;
  return v.point_pos_r >= 0 && v.point_pos_r <= static_cast<int>(std::strlen(v.digits));
}

// True when r is v cut toward zero to r's own fraction length `r_frac`, keeping at
// least `min_frac` fraction digits (or all of v's when it has fewer), and not
// longer than v: the contract of approx.
inline bool is_truncation(const mpq_class& v, long v_frac, const mpq_class& r, long r_frac,
                          long min_frac) {
  if (abs(r) > abs(v)) return false;
  if (sgn(r) != 0 && sgn(r) != sgn(v)) return false;
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(r_frac));
  if ((abs(v) - abs(r)) * unit >= 1) return false;  // more than the cut digits lost: rounding
  if (r_frac > v_frac) return false;
  long floor_frac = v_frac < min_frac ? v_frac : min_frac;
  if (r_frac < floor_frac && sgn(v) != 0) return false;  // only a zero may become "0"
  return true;
}

}  // namespace exact
