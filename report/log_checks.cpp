#include "log_checks.h"

#include <algorithm>
#include <string>

rendering_scratch::rendering_scratch() {
  mpfr_init2(num, MPFR_PREC_MIN);
  mpfr_init2(den, MPFR_PREC_MIN);
}

rendering_scratch::~rendering_scratch() {
  mpfr_clear(num);
  mpfr_clear(den);
}

long check_precision(long point_pos_r) { return 53 * (point_pos_r / 15 + 2); }

namespace {

// Sets z from a decimal text with an optional leading '-'.
void set_text(mpz_t z, std::string_view text) {
  std::string t(text);
  mpz_set_str(z, t.c_str(), 10);
}

// Renders num / den at `precision` bits the way Pellinor does; false when the
// result differs from the logged text and exponent.
bool rendering_is(fraction_scratch& z, rendering_scratch& r, long precision, std::string_view text,
                  long exponent) {
  mpfr_set_prec(r.num, precision);
  mpfr_set_prec(r.den, precision);
  mpfr_set_z(r.num, z.num, MPFR_RNDZ);
  mpfr_set_z(r.den, z.den, MPFR_RNDZ);
  mpfr_div(r.num, r.num, r.den, MPFR_RNDZ);
  std::size_t digits = mpfr_get_str_ndigits(10, precision);
  r.text.assign(digits + 2, '\0');
  mpfr_exp_t exp = 0;
  mpfr_get_str(r.text.data(), &exp, 10, 0, r.num, MPFR_RNDZ);
  return exp == exponent && std::string_view(r.text.c_str()) == text;
}

}  // namespace

void load_fraction(const fraction_text& f, fraction_scratch& z) {
  set_text(z.num, f.num);
  set_text(z.den, f.den);
}

bool rendering_matches(std::string_view mpfr_text, long exponent, long precision, fraction_scratch& z,
                       rendering_scratch& r) {
  if (precision > 0) return rendering_is(z, r, precision, mpfr_text, exponent);
  // The digit count grows by about 16 for every 53 bits: find the candidates.
  std::size_t shown = mpfr_text.size() - (!mpfr_text.empty() && mpfr_text.front() == '-' ? 1 : 0);
  long estimate = static_cast<long>(shown / 16);
  for (long blocks = std::max(2L, estimate - 2); blocks <= estimate + 3; ++blocks) {
    if (mpfr_get_str_ndigits(10, 53 * blocks) == shown) {
      return rendering_is(z, r, 53 * blocks, mpfr_text, exponent);
    }
  }
  return false;
}

bool decimal_matches(const shown_decimal& v, fraction_scratch& z) {
  std::string digits = v.digits;
  long fraction_digits = v.point_pos_r;
  if (v.point_pos_r < 0) {
    // my_floatI writes a whole number (a zero) without its point.
    std::size_t point = digits.find('.');
    if (point == std::string::npos) point = static_cast<std::size_t>(v.length) - 1;
    else digits.erase(point, 1);
    fraction_digits = v.length - static_cast<long>(point) - 1;
  }
  long missing = v.length - static_cast<long>(v.digits.size());
  if (digits.empty() || fraction_digits < 0 || missing < 0 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // n = |num| * 10^fraction_digits / den must be a whole number: the value's digits.
  mpz_ui_pow_ui(z.t, 10, static_cast<unsigned long>(fraction_digits));
  mpz_mul(z.a, z.num, z.t);
  mpz_abs(z.a, z.a);
  if (!mpz_divisible_p(z.a, z.den)) return false;
  mpz_divexact(z.a, z.a, z.den);
  if (missing > 0) {
    mpz_ui_pow_ui(z.t, 10, static_cast<unsigned long>(missing));
    mpz_fdiv_q(z.a, z.a, z.t);
  }
  mpz_set_str(z.b, digits.c_str(), 10);
  if (mpz_cmp(z.a, z.b) != 0) return false;
  bool zero = mpz_sgn(z.b) == 0 && missing == 0;
  return zero || v.minus == (mpz_sgn(z.num) < 0);
}
