/*
 * Holds decimals as an integer and a power of ten, so that parsing, adding and printing are exact
 * integer work. The parser folds point and exponent into one non-negative scale, sums align both
 * operands to the larger scale, and the printer strips trailing fraction zeros.
 */
#include "exact_decimal.h"

#include <cctype>
#include <cstdlib>

namespace {

// n must not be negative: the cast would make an enormous exponent of it, which is why digits_at
// needs new_scale >= scale.
mpz_class power_of_ten(long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return p;
}

}  // namespace

mpz_class exact_decimal::digits_at(long new_scale) const {
  return digits * power_of_ten(new_scale - scale);
}

mpq_class exact_decimal::rational() const {
  // GMP's rational arithmetic expects lowest terms, so 25/10 has to become 5/2.
  mpq_class q(digits, power_of_ten(scale));
  q.canonicalize();
  return q;
}

std::optional<exact_decimal> parse_exact_decimal(const std::string& text) {
  if (text.empty() || text.size() > longest_decimal_literal) return std::nullopt;
  std::size_t at = 0;
  bool minus = false;
  if (text[at] == '+' || text[at] == '-') minus = text[at++] == '-';
  std::string mantissa;
  long fraction_digits = 0;
  bool point = false;
  for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'); ++at) {
    if (text[at] == '.') {
      if (point) return std::nullopt;
      point = true;
    } else {
      mantissa += text[at];
      if (point) ++fraction_digits;
    }
  }
  if (mantissa.empty()) return std::nullopt;
  long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_minus = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponent_minus = text[at++] == '-';
    std::size_t first = at;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
      exponent = exponent * 10 + (text[at] - '0');
      // Tested at each digit, so a long run of digits is refused before exponent can overflow.
      if (exponent > largest_decimal_exponent) return std::nullopt;
    }
    if (at == first) return std::nullopt;
    if (exponent_minus) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;
  exact_decimal x;
  // The explicit base keeps leading zeros from selecting octal.
  x.digits = mpz_class(mantissa, 10);
  if (minus) x.digits = -x.digits;
  // "1.5e3" has digits 15 and scale 1 - 3 = -2, so it is stored as 1500 with scale 0.
  long scale = fraction_digits - exponent;
  if (scale < 0) {
    x.digits *= power_of_ten(-scale);
    scale = 0;
  }
  x.scale = scale;
  return x;
}

exact_decimal add_multiple(const exact_decimal& a, long n, const exact_decimal& b) {
  exact_decimal r;
  r.scale = a.scale > b.scale ? a.scale : b.scale;
  r.digits = a.digits_at(r.scale) + mpz_class(n) * b.digits_at(r.scale);
  return r;
}

exact_decimal subtract_multiple(const exact_decimal& a, long n, const exact_decimal& b) {
  return add_multiple(a, -n, b);
}

std::string decimal_text(const exact_decimal& x) {
  if (x.digits == 0) return "0";
  mpz_class magnitude = abs(x.digits);
  std::string digits = magnitude.get_str();
  long scale = x.scale;
  while (scale > 0 && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  std::string out = x.digits < 0 ? "-" : "";
  if (scale == 0) return out + digits;
  // Pads so that a digit stands before the point: "5" at scale 3 becomes "0005", then "0.005".
  if (static_cast<long>(digits.size()) <= scale)
    digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
  digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
  return out + digits;
}
