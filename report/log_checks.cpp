#include "log_checks.h"

#include "decimal_integer.h"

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

std::size_t rendering_scratch::digits_for(long precision) {
  constexpr long block = 53;
  if (precision % block != 0) return mpfr_get_str_ndigits(10, precision);
  std::size_t blocks = static_cast<std::size_t>(precision / block);
  if (blocks >= digits_by_blocks_.size()) digits_by_blocks_.resize(blocks + 1, 0);
  std::size_t& known = digits_by_blocks_[blocks];
  if (known == 0) known = mpfr_get_str_ndigits(10, precision);
  return known;
}

void rendering_scratch::set_precision(long precision) {
  if (precision > room_) {
    mpfr_set_prec(num, precision);
    mpfr_set_prec(den, precision);
    room_ = precision;
  } else {
    mpfr_set_prec_raw(num, precision);  // within the room: no new allocation
    mpfr_set_prec_raw(den, precision);
  }
}

long check_precision(long point_pos_r) { return 53 * (point_pos_r / 15 + 2); }

namespace {

// |q| = z.a * 2^e2 for q = num / den rounded toward zero to `precision` bits,
// by an integer division, when num (not zero) and den fit that precision: then
// MPFR takes both as they are, and its quotient is this truncation. False, with
// nothing computed, otherwise.
bool quotient_by_integers(fraction_scratch& z, long precision, long& e2) {
  auto bits = [](mpz_srcptr v) { return static_cast<long>(mpz_sizeinbase(v, 2)); };
  if (mpz_sgn(z.num) == 0 || bits(z.num) > precision || bits(z.den) > precision) return false;
  // |num| 2^s / den lies in (2^(precision-1), 2^(precision+1)): its floor has
  // precision bits, or one more, which are then halved (a floor of a floor).
  long s = precision - (bits(z.num) - bits(z.den));
  // Dividing by den's odd part is quicker; its power of two goes into s.
  auto twos = static_cast<long>(mpz_scan1(z.den, 0));
  mpz_tdiv_q_2exp(z.t, z.den, static_cast<mp_bitcnt_t>(twos));
  mpz_abs(z.a, z.num);
  long shift = s - twos;
  if (shift >= 0) mpz_mul_2exp(z.a, z.a, static_cast<mp_bitcnt_t>(shift));
  else mpz_tdiv_q_2exp(z.a, z.a, static_cast<mp_bitcnt_t>(-shift));
  mpz_tdiv_q(z.a, z.a, z.t);
  if (bits(z.a) > precision) {
    mpz_tdiv_q_2exp(z.a, z.a, 1);
    --s;
  }
  e2 = -s;
  return true;
}

// True when `text` and `exponent` are what Pellinor's rendering of num / den at
// `precision` bits gives: q = num / den rounded toward zero to `precision` bits,
// then its first mpfr_get_str_ndigits digits, cut toward zero (MPFR rounds
// correctly, so they are exactly the digits of |q| scaled to that length). The
// digits are checked with products instead of being printed.
bool rendering_is(fraction_scratch& z, rendering_scratch& r, long precision, std::string_view text,
                  long exponent, const read_claim* near) {
  long e2 = 0;
  bool by_integers = quotient_by_integers(z, precision, e2);
  if (!by_integers) {
    r.set_precision(precision);
    mpfr_set_z(r.num, z.num, MPFR_RNDZ);
    mpfr_set_z(r.den, z.den, MPFR_RNDZ);
    mpfr_div(r.num, r.num, r.den, MPFR_RNDZ);
  }
  bool zero = by_integers ? false : mpfr_zero_p(r.num) != 0;
  bool negative = by_integers ? mpz_sgn(z.num) < 0 : mpfr_sgn(r.num) < 0;
  bool minus = !text.empty() && text.front() == '-';
  std::string_view digits = text.substr(minus ? 1 : 0);
  std::size_t length = r.digits_for(precision);
  if (digits.size() != length || !is_digit_text(digits)) {
    return false;
  }
  if (zero) return !minus && exponent == 0 && digits.find_first_not_of('0') == std::string_view::npos;
  if (minus != negative || digits.front() == '0') return false;
  // |q| = m * 2^e2 and the digits claim t <= |q| * 10^k < t + 1, k = length - exponent.
  long k = static_cast<long>(length) - exponent;
  // t is mostly the claimed value's digits, shifted, less a little: then it is
  // made from the value already read.
  bool near_claim = near && k >= near->claim.fraction_digits &&
                    set_decimal_near(z.b, digits, near->claim.digits, near->value,
                                     static_cast<unsigned long>(k - near->claim.fraction_digits), z.tens);
  if (!near_claim) set_decimal(z.b, digits);                 // t
  if (!by_integers) {
    e2 = mpfr_get_z_2exp(z.a, r.num);
    mpz_abs(z.a, z.a);                                       // m
  }
  // Both sides made whole: m * 10^max(k,0) * 2^max(e2,0) against t * s, with the
  // unit s = 10^max(-k,0) * 2^max(-e2,0); each 10^n is 5^n 2^n, and the power of
  // two both sides share is left off (the comparison is unchanged by it).
  unsigned long k_up = k > 0 ? static_cast<unsigned long>(k) : 0, k_down = k < 0 ? static_cast<unsigned long>(-k) : 0;
  unsigned long e_up = e2 > 0 ? static_cast<unsigned long>(e2) : 0, e_down = e2 < 0 ? static_cast<unsigned long>(-e2) : 0;
  unsigned long twos_up = k_up + e_up, twos_down = k_down + e_down, shared = std::min(twos_up, twos_down);
  if (k_up > 0) mpz_mul(z.a, z.a, z.fives.of(k_up));
  mpz_mul_2exp(z.a, z.a, twos_up - shared);                  // m'
  mpz_mul_2exp(z.t, z.fives.of(k_down), twos_down - shared); // s
  if (k_down == 0) mpz_mul_2exp(z.m_den, z.b, twos_down - shared);
  else mpz_mul(z.m_den, z.b, z.t);                           // t * s
  mpz_sub(z.a, z.a, z.m_den);                                // m' - t * s
  return mpz_sgn(z.a) >= 0 && mpz_cmp(z.a, z.t) < 0;
}

}  // namespace

void load_fraction(const fraction_text& f, fraction_scratch& z) {
  set_decimal(z.num, f.num);
  const denominator& d = z.denominators.of(f.den, z.fives);
  mpz_set(z.den, d.value);
  z.den_decimal = d.decimal;
  z.den_twos = d.twos;
  z.den_fives = d.fives;
}

bool rendering_matches(std::string_view mpfr_text, long exponent, long precision, fraction_scratch& z,
                       rendering_scratch& r, const read_claim* near) {
  if (precision > 0) return rendering_is(z, r, precision, mpfr_text, exponent, near);
  // Pellinor's precisions are 53 bits times 2, 3, ...; about 16 digits each.
  std::size_t shown = mpfr_text.size() - (!mpfr_text.empty() && mpfr_text.front() == '-' ? 1 : 0);
  long estimate = static_cast<long>(shown / 16);
  for (long blocks = std::max(2L, estimate - 2); blocks <= estimate + 3; ++blocks) {
    if (r.digits_for(53 * blocks) == shown) {
      return rendering_is(z, r, 53 * blocks, mpfr_text, exponent, near);
    }
  }
  return false;
}

bool claim_of(const shown_decimal& v, decimal_claim& out) {
  out.minus = v.minus;
  out.digits.assign(v.digits);
  out.fraction_digits = v.point_pos_r;
  if (v.point_pos_r < 0) {
    // my_floatI writes a whole number (a zero) without its point.
    std::size_t point = out.digits.find('.');
    if (point == std::string::npos) point = static_cast<std::size_t>(v.length) - 1;
    else out.digits.erase(point, 1);
    out.fraction_digits = v.length - static_cast<long>(point) - 1;
  }
  out.missing = v.length - static_cast<long>(v.digits.size());
  return !out.digits.empty() && out.fraction_digits >= 0 && out.missing >= 0 &&
         is_digit_text(out.digits);
}

namespace {

// d * unit <= rest < (d + 1) * unit, with equality on the left when `exact`, for
// the rest in z.a and the unit in z.t. The sign of the fraction is checked apart.
bool within_unit(bool exact, fraction_scratch& z, mpz_srcptr unit_times_d) {
  mpz_sub(z.a, z.a, unit_times_d);
  return exact ? mpz_sgn(z.a) == 0 : mpz_sgn(z.a) >= 0 && mpz_cmp(z.a, z.t) < 0;
}

}  // namespace

bool claim_matches(const decimal_claim& c, fraction_scratch& z, mpz_srcptr digits_value) {
  // n = |num| * 10^fraction_digits / den must be a whole number: the value's digits.
  // The shown digits d stand for d * 10^missing + (the digits not shown), behind
  // fraction_digits decimals: so d * 10^missing * den <= |num| * 10^fraction_digits
  // < (d + 1) * 10^missing * den, with equality on the left when all are shown.
  // Products only: no division of these long numbers. Each 10^n is 5^n 2^n, and
  // the powers of two and five both sides share are left off (dividing all three
  // sides by one positive number changes nothing).
  unsigned long fraction = static_cast<unsigned long>(c.fraction_digits), missing = static_cast<unsigned long>(c.missing);
  if (digits_value) mpz_set(z.b, digits_value);
  else set_decimal(z.b, c.digits);
  unsigned long fives = z.den_fives, twos = z.den_twos;
  bool exact = c.missing == 0;
  bool within = false;
  if (z.den_decimal) {
    // rest = |num| 5^fraction 2^fraction, unit = 5^(missing + fives) 2^(missing + twos).
    unsigned long shared_fives = std::min(fraction, missing + fives), shared_twos = std::min(fraction, missing + twos);
    mpz_mul(z.a, z.num, z.fives.of(fraction - shared_fives));
    mpz_abs(z.a, z.a);
    mpz_mul_2exp(z.a, z.a, fraction - shared_twos);
    unsigned long unit_fives = missing + fives - shared_fives, unit_twos = missing + twos - shared_twos;
    mpz_mul_2exp(z.t, z.fives.of(unit_fives), unit_twos);
    if (unit_fives == 0) mpz_mul_2exp(z.m_den, z.b, unit_twos);
    else mpz_mul(z.m_den, z.b, z.t);
    within = within_unit(exact, z, z.m_den);
  } else {
    unsigned long shared = std::min(fraction, missing);
    mpz_mul(z.a, z.num, z.fives.of(fraction));
    mpz_abs(z.a, z.a);
    mpz_mul_2exp(z.a, z.a, fraction - shared);          // |num| * 10^fraction_digits
    mpz_mul(z.t, z.den, z.fives.of(missing));
    mpz_mul_2exp(z.t, z.t, missing - shared);           // 10^missing * den
    mpz_mul(z.m_den, z.b, z.t);
    within = within_unit(exact, z, z.m_den);
  }
  if (!within) return false;
  bool zero = mpz_sgn(z.b) == 0 && c.missing == 0;
  return zero || c.minus == (mpz_sgn(z.num) < 0);
}

bool decimal_matches(const shown_decimal& v, fraction_scratch& z) {
  decimal_claim c;
  return claim_of(v, c) && claim_matches(c, z);
}
