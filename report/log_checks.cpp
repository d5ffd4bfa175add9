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

// True when `text` and `exponent` are what Pellinor's rendering of num / den at
// `precision` bits gives: q = num / den rounded toward zero to `precision` bits,
// then its first mpfr_get_str_ndigits digits, cut toward zero (MPFR rounds
// correctly, so they are exactly the digits of |q| scaled to that length). The
// digits are checked with products instead of being printed.
bool rendering_is(fraction_scratch& z, rendering_scratch& r, long precision, std::string_view text,
                  long exponent) {
  mpfr_set_prec(r.num, precision);
  mpfr_set_prec(r.den, precision);
  mpfr_set_z(r.num, z.num, MPFR_RNDZ);
  mpfr_set_z(r.den, z.den, MPFR_RNDZ);
  mpfr_div(r.num, r.num, r.den, MPFR_RNDZ);
  bool minus = !text.empty() && text.front() == '-';
  std::string_view digits = text.substr(minus ? 1 : 0);
  std::size_t length = mpfr_get_str_ndigits(10, precision);
  if (digits.size() != length || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  if (mpfr_zero_p(r.num)) return !minus && exponent == 0 && digits.find_first_not_of('0') == std::string_view::npos;
  if (minus != (mpfr_sgn(r.num) < 0) || digits.front() == '0') return false;
  // |q| = m * 2^e2 and the digits claim t <= |q| * 10^k < t + 1, k = length - exponent.
  r.text.assign(digits.data(), digits.size());
  mpz_set_str(z.b, r.text.c_str(), 10);                      // t
  long e2 = mpfr_get_z_2exp(z.a, r.num);
  mpz_abs(z.a, z.a);                                         // m
  long k = static_cast<long>(length) - exponent;
  // Both sides made whole: m * 10^max(k,0) * 2^max(e2,0) against t * s, with the
  // unit s = 10^max(-k,0) * 2^max(-e2,0).
  mpz_set_ui(z.t, 1);
  if (k < 0) mpz_ui_pow_ui(z.t, 10, static_cast<unsigned long>(-k));
  if (e2 < 0) mpz_mul_2exp(z.t, z.t, static_cast<mp_bitcnt_t>(-e2));
  if (k > 0) {
    mpz_ui_pow_ui(z.m_num, 10, static_cast<unsigned long>(k));
    mpz_mul(z.a, z.a, z.m_num);
  }
  if (e2 > 0) mpz_mul_2exp(z.a, z.a, static_cast<mp_bitcnt_t>(e2));
  mpz_submul(z.a, z.b, z.t);                                 // m' - t * s
  return mpz_sgn(z.a) >= 0 && mpz_cmp(z.a, z.t) < 0;
}

}  // namespace

void load_fraction(const fraction_text& f, fraction_scratch& z) {
  set_text(z.num, f.num);
  set_text(z.den, f.den);
}

bool rendering_matches(std::string_view mpfr_text, long exponent, long precision, fraction_scratch& z,
                       rendering_scratch& r) {
  if (precision > 0) return rendering_is(z, r, precision, mpfr_text, exponent);
  // Pellinor's precisions are 53 bits times 2, 3, ...; about 16 digits each.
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
  // The shown digits d stand for d * 10^missing + (the digits not shown), behind
  // fraction_digits decimals: so d * 10^missing * den <= |num| * 10^fraction_digits
  // < (d + 1) * 10^missing * den, with equality on the left when all are shown.
  // Products only: no division of these long numbers.
  mpz_set_str(z.b, digits.c_str(), 10);
  mpz_ui_pow_ui(z.t, 10, static_cast<unsigned long>(fraction_digits));
  mpz_mul(z.a, z.num, z.t);
  mpz_abs(z.a, z.a);                                   // |num| * 10^fraction_digits
  mpz_ui_pow_ui(z.t, 10, static_cast<unsigned long>(missing));
  mpz_mul(z.t, z.t, z.den);                            // 10^missing * den
  mpz_submul(z.a, z.b, z.t);                           // the rest beyond d * 10^missing * den
  if (missing == 0 ? mpz_sgn(z.a) != 0 : mpz_sgn(z.a) < 0 || mpz_cmp(z.a, z.t) >= 0) return false;
  bool zero = mpz_sgn(z.b) == 0 && missing == 0;
  return zero || v.minus == (mpz_sgn(z.num) < 0);
}
