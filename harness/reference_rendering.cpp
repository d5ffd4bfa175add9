#include "reference_rendering.h"

#include <mpfr.h>

#include <cmath>
#include <cstring>

#include "reference_powers.h"

namespace {

// This thread's integers, kept so that their limbs are obtained once.
struct rendering_integers {
  mpz_t quotient, divisor, scaled;
  power_table fives{5};
  rendering_integers() { mpz_inits(quotient, divisor, scaled, nullptr); }
  ~rendering_integers() { mpz_clears(quotient, divisor, scaled, nullptr); }
  rendering_integers(const rendering_integers&) = delete;
  rendering_integers& operator=(const rendering_integers&) = delete;
};

long bits(mpz_srcptr z) { return static_cast<long>(mpz_sizeinbase(z, 2)); }

// z.quotient = m with |num| / den rounded toward zero to `precision` bits
// being m / 2^s, 2^(precision-1) <= m < 2^precision; returns s. num is not
// zero and both parts have at most `precision` bits, so MPFR holds them
// exactly and its quotient is this floor.
long truncated_quotient(rendering_integers& z, mpz_srcptr num, mpz_srcptr den, int precision) {
  // |num| 2^s / den lies in (2^(precision-1), 2^(precision+1)): its floor has
  // precision bits or one more, which is then halved (a floor of a floor).
  long s = precision - (bits(num) - bits(den));
  // Dividing by den's odd part is quicker; its power of two goes into the shift.
  const auto twos = static_cast<long>(mpz_scan1(den, 0));
  mpz_tdiv_q_2exp(z.divisor, den, static_cast<mp_bitcnt_t>(twos));
  mpz_abs(z.quotient, num);
  const long shift = s - twos;
  if (shift >= 0)
    mpz_mul_2exp(z.quotient, z.quotient, static_cast<mp_bitcnt_t>(shift));
  else
    mpz_tdiv_q_2exp(z.quotient, z.quotient, static_cast<mp_bitcnt_t>(-shift));
  mpz_tdiv_q(z.quotient, z.quotient, z.divisor);
  if (bits(z.quotient) > precision) {
    mpz_tdiv_q_2exp(z.quotient, z.quotient, 1);
    --s;
  }
  return s;
}

// z.scaled = floor(m * 10^k / 2^s), m being z.quotient: 10^k is 5^k 2^k, the
// twos are one shift, and floor(floor(x / a) / b) = floor(x / (a b)).
void scale_quotient(rendering_integers& z, long s, long k) {
  const long twos = k - s;
  mpz_set(z.scaled, z.quotient);
  if (k > 0) mpz_mul(z.scaled, z.scaled, z.fives.of(static_cast<unsigned long>(k)));
  if (twos >= 0)
    mpz_mul_2exp(z.scaled, z.scaled, static_cast<mp_bitcnt_t>(twos));
  else
    mpz_tdiv_q_2exp(z.scaled, z.scaled, static_cast<mp_bitcnt_t>(-twos));
  if (k < 0) mpz_tdiv_q(z.scaled, z.scaled, z.fives.of(static_cast<unsigned long>(-k)));
}

}  // namespace

long render_mpfr_digits_by_mpfr(char* text, mpz_srcptr num, mpz_srcptr den, int precision,
                                std::size_t digits) {
  mpfr_t fn, fd;
  mpfr_init2(fn, precision);
  mpfr_init2(fd, precision);
  mpfr_set_z(fn, num, MPFR_RNDZ);
  mpfr_set_z(fd, den, MPFR_RNDZ);
  mpfr_div(fn, fn, fd, MPFR_RNDZ);
  mpfr_exp_t exponent = 0;
  mpfr_get_str(text, &exponent, 10, digits, fn, MPFR_RNDZ);
  mpfr_clear(fn);
  mpfr_clear(fd);
  return static_cast<long>(exponent);
}

// MPFR rounds correctly: for q = m / 2^s with 10^(e-1) <= q < 10^e its digits
// are floor(q * 10^(digits - e)), which has exactly `digits` digits; e is
// estimated from q's size in doubles and then corrected by that count.
long render_mpfr_digits(char* text, mpz_srcptr num, mpz_srcptr den, int precision,
                        std::size_t digits) {
  if (mpz_sgn(num) == 0 || mpz_sgn(den) <= 0 || bits(num) > precision || bits(den) > precision ||
      digits == 0)
    return render_mpfr_digits_by_mpfr(text, num, den, precision, digits);
  thread_local rendering_integers z;
  const long s = truncated_quotient(z, num, den, precision);
  long binary_exponent = 0;
  const double mantissa = mpz_get_d_2exp(&binary_exponent, z.quotient);
  const double log10_q =
      std::log10(mantissa) + static_cast<double>(binary_exponent - s) * 0.30102999566398120;
  long e = static_cast<long>(std::floor(log10_q)) + 1;
  char* at = text;
  if (mpz_sgn(num) < 0) *at++ = '-';
  // With e off by one (doubles estimate it far more closely than that) the
  // scaled quotient has digits + 1 or digits - 1 digits; text has room for
  // digits + 1, and a longer one is never written.
  for (int tries = 0; tries < 3; ++tries) {
    scale_quotient(z, s, static_cast<long>(digits) - e);
    const std::size_t most = mpz_sizeinbase(z.scaled, 10);
    if (most > digits + 1) {
      ++e;
      continue;
    }
    const std::size_t written = std::strlen(mpz_get_str(at, 10, z.scaled));
    if (written == digits) return e;
    e += written > digits ? 1 : -1;
  }
  return render_mpfr_digits_by_mpfr(text, num, den, precision, digits);
}
