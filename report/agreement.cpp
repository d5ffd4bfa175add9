#include "agreement.h"

#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "decimal_integer.h"
#include "lab_rules.h"
#include "report_data.h"

namespace {

// Leading digits of a long numerator or denominator kept by the fast bounds: the
// bounds then differ by about one part in 10^39, far below a double's 17 digits.
constexpr std::size_t lead_digits = 40;

// The text without blanks at either end.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Sets z from at most `count` leading digits of `digits` (no sign).
void set_leading(mpz_t z, std::string_view digits, std::size_t count) {
  set_decimal(z, digits.substr(0, count));
}

// m = m_num / m_den exactly, both non-negative, from |m|.
void set_double(mpz_t m_num, mpz_t m_den, double m) {
  int exp = 0;
  double f = std::frexp(std::fabs(m), &exp);
  mpz_set_d(m_num, std::ldexp(f, 53));
  exp -= 53;
  mpz_set_ui(m_den, 1);
  if (exp >= 0) {
    mpz_mul_2exp(m_num, m_num, static_cast<mp_bitcnt_t>(exp));
  } else {
    mpz_mul_2exp(m_den, m_den, static_cast<mp_bitcnt_t>(-exp));
  }
}

// m = m_num / m_den exactly, both non-negative, from |m| of any of the machine
// formats (all of them widen to __float128 exactly).
void set_wide(mpz_t m_num, mpz_t m_den, __float128 m) {
  long exp = wide_mantissa(m_num, m);
  mpz_set_ui(m_den, 1);
  if (exp >= 0) {
    mpz_mul_2exp(m_num, m_num, static_cast<mp_bitcnt_t>(exp));
  } else {
    mpz_mul_2exp(m_den, m_den, static_cast<mp_bitcnt_t>(-exp));
  }
}

// Scales a value text's leading digits: z = the first `count` digits, and
// returns how many digits were left off (the power of ten z stands for).
long set_lead(mpz_t z, std::string_view digits, std::size_t count) {
  std::size_t kept = std::min(digits.size(), count);
  set_leading(z, digits, kept);
  return static_cast<long>(digits.size() - kept);
}

// z = z * 10^p for p >= 0.
void times_ten_to(mpz_t z, long p, power_scratch& tens) {
  if (p <= 0) return;
  mpz_mul(z, z, tens.of(static_cast<unsigned long>(p)));
}

// The agreement of m_num / m_den with e_num / e_den (all positive): the largest
// n >= 0 with |m - e| * 10^n <= e, agree_exact when m = e. In integers:
// |m_num e_den - e_num m_den| * 10^n <= e_num m_den.
long agreement_of(const mpz_t e_num, const mpz_t e_den, const mpz_t m_num, const mpz_t m_den,
                  fraction_scratch& s) {
  mpz_mul(s.a, m_num, e_den);
  mpz_submul(s.a, e_num, m_den);
  mpz_abs(s.a, s.a);
  if (mpz_sgn(s.a) == 0) return agree_exact;
  mpz_mul(s.b, e_num, m_den);
  mpz_fdiv_q(s.b, s.b, s.a);  // floor(e / |m - e|)
  if (mpz_sgn(s.b) == 0) return 0;
  // floor(log10) of a positive integer: its decimal length less one, where the
  // length mpz_sizeinbase gives may be one too many.
  long digits = static_cast<long>(mpz_sizeinbase(s.b, 10));
  if (mpz_cmp(s.b, s.tens.of(static_cast<unsigned long>(digits - 1))) < 0) --digits;
  return std::min<long>(digits - 1, agree_exact - 1);
}

// The digits of a numerator text, without its sign.
std::string_view unsigned_part(std::string_view num) {
  return !num.empty() && num.front() == '-' ? num.substr(1) : num;
}

// True when the digits are all zeros.
bool is_zero_text(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

// The sign and zero cases that need no digits: returns true with the count set.
bool trivial_agreement(const fraction_text& f, bool m_zero, bool m_negative, std::int16_t& out) {
  std::string_view n = unsigned_part(f.num);
  bool e_zero = is_zero_text(n);
  bool e_negative = f.num.front() == '-' && !e_zero;
  if (e_zero || m_zero) {
    out = (e_zero && m_zero) ? agree_exact : 0;
    return true;
  }
  if (e_negative != m_negative) {
    out = 0;
    return true;
  }
  return false;
}

std::int16_t clamp_digits(long digits) {
  return static_cast<std::int16_t>(std::min<long>(digits, agree_exact));
}

}  // namespace

long wide_mantissa(mpz_t mantissa, __float128 m) {
  int exp = 0;
  __float128 whole = ldexpq(frexpq(fabsq(m), &exp), 113);  // an integer below 2^113
  __float128 high = floorq(ldexpq(whole, -64));
  mpz_set_ui(mantissa, static_cast<unsigned long>(high));
  mpz_mul_2exp(mantissa, mantissa, 64);
  mpz_add_ui(mantissa, mantissa, static_cast<unsigned long>(whole - ldexpq(high, 64)));
  return exp - 113L;
}

fraction_scratch::fraction_scratch() {
  mpz_inits(num, den, m_num, m_den, a, b, t, claimed, bound_num, bound_den, nullptr);
  mpq_t bound;
  mpq_init(bound);
  mpq_set_str(bound, lab::escape_bound.rational, 10);
  mpq_canonicalize(bound);
  mpz_set(bound_num, mpq_numref(bound));
  mpz_set(bound_den, mpq_denref(bound));
  mpq_clear(bound);
}

fraction_scratch::~fraction_scratch() {
  mpz_clears(num, den, m_num, m_den, a, b, t, claimed, bound_num, bound_den, nullptr);
}

bool parse_fraction_text(std::string_view text, fraction_text& out) {
  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view num = trim(text.substr(0, slash));
  std::string_view den = trim(text.substr(slash + 1));
  if (!is_digit_text(unsigned_part(num)) || !is_digit_text(den) || is_zero_text(den)) return false;
  out = {num, den};
  return true;
}

namespace {

// The count from the whole fraction, with |m| already in s.m_num / s.m_den.
std::int16_t whole_fraction_agreement(const fraction_text& f, fraction_scratch& s) {
  std::string_view n = unsigned_part(f.num);
  set_leading(s.num, n, n.size());
  set_leading(s.den, f.den, f.den.size());
  return clamp_digits(agreement_of(s.num, s.den, s.m_num, s.m_den, s));
}

// The fast count, with |m| already in s.m_num / s.m_den and the trivial cases
// ruled out.
std::int16_t leading_digits_agreement(const fraction_text& f, fraction_scratch& s);

}  // namespace

std::int16_t agreement_digits_exact(const fraction_text& f, double m, fraction_scratch& s) {
  std::int16_t trivial = 0;
  if (trivial_agreement(f, m == 0.0, std::signbit(m), trivial)) return trivial;
  set_double(s.m_num, s.m_den, m);
  return whole_fraction_agreement(f, s);
}

std::int16_t agreement_digits(const fraction_text& f, double m, fraction_scratch& s) {
  std::int16_t trivial = 0;
  if (trivial_agreement(f, m == 0.0, std::signbit(m), trivial)) return trivial;
  set_double(s.m_num, s.m_den, m);
  return leading_digits_agreement(f, s);
}

std::int16_t agreement_digits_wide(const fraction_text& f, __float128 m, fraction_scratch& s) {
  std::int16_t trivial = 0;
  if (trivial_agreement(f, m == 0, signbitq(m) != 0, trivial)) return trivial;
  set_wide(s.m_num, s.m_den, m);
  return leading_digits_agreement(f, s);
}

namespace {

std::int16_t leading_digits_agreement(const fraction_text& f, fraction_scratch& s) {
  std::string_view n = unsigned_part(f.num);
  if (n.size() <= lead_digits && f.den.size() <= lead_digits) return whole_fraction_agreement(f, s);
  // With Nt and Dt the leading digits of the numerator and the denominator, the
  // fraction lies in [lo, hi], lo = Nt / (Dt + 1), hi = (Nt + 1) / Dt, both times
  // the same power of ten (no + 1 for a part kept whole). When m lies outside
  // that interval, e / |m - e| is monotone in e across it, so when both ends give
  // the same count every value between them does too.
  bool n_cut = n.size() > lead_digits, d_cut = f.den.size() > lead_digits;
  long shift = set_lead(s.num, n, lead_digits) - set_lead(s.den, f.den, lead_digits);
  // Apply the power of ten to m instead of the bounds: m / 10^shift against them.
  times_ten_to(s.m_den, shift, s.tens);
  times_ten_to(s.m_num, -shift, s.tens);
  mpz_t lo_den, hi_num;
  mpz_init_set(lo_den, s.den);
  mpz_init_set(hi_num, s.num);
  if (d_cut) mpz_add_ui(lo_den, lo_den, 1);
  if (n_cut) mpz_add_ui(hi_num, hi_num, 1);
  // m outside [lo, hi]: m < lo or m > hi, by cross products.
  mpz_mul(s.a, s.m_num, lo_den);
  mpz_mul(s.b, s.num, s.m_den);
  bool below = mpz_cmp(s.a, s.b) < 0;
  mpz_mul(s.a, s.m_num, s.den);
  mpz_mul(s.b, hi_num, s.m_den);
  bool above = mpz_cmp(s.a, s.b) > 0;
  long at_lo = 0, at_hi = 1;
  if (below || above) {
    at_lo = agreement_of(s.num, lo_den, s.m_num, s.m_den, s);
    at_hi = agreement_of(hi_num, s.den, s.m_num, s.m_den, s);
  }
  mpz_clear(lo_den);
  mpz_clear(hi_num);
  if ((below || above) && at_lo == at_hi) return clamp_digits(at_lo);
  // Undo the power of ten applied to m above, for the whole fraction.
  if (shift != 0) {
    mpz_srcptr power = s.tens.of(static_cast<unsigned long>(shift > 0 ? shift : -shift));
    mpz_divexact(shift > 0 ? s.m_den : s.m_num, shift > 0 ? s.m_den : s.m_num, power);
  }
  return whole_fraction_agreement(f, s);
}

}  // namespace

// The digit counts decide for a bound B with 1 <= B < 10 (N has nd digits, D dd):
static_assert(lab::escape_bound.value >= 1 && lab::escape_bound.value < 10,
              "fraction_escaped's shortcuts take a bound from 1 to 10");

bool fraction_escaped(const fraction_text& f, fraction_scratch& s) {
  if (f.num.front() == '-') return false;
  std::size_t nd = f.num.size(), dd = f.den.size();
  // N >= 10^(nd-1) and B D < 10^(dd+1); N < 10^nd <= 10^(dd-1) <= D.
  if (nd >= dd + 2) return true;
  if (nd + 1 <= dd) return false;
  if (nd > lead_digits || dd > lead_digits) {
    // The bounds lo = Nt / (Dt + 1) and hi = (Nt + 1) / Dt of the leading digits,
    // times 10^shift, decide unless B lies between them.
    long shift = set_lead(s.num, f.num, lead_digits) - set_lead(s.den, f.den, lead_digits);
    mpz_set(s.m_num, s.bound_num);
    mpz_set(s.m_den, s.bound_den);
    times_ten_to(s.m_den, shift, s.tens);   // B / 10^shift against the bounds
    times_ten_to(s.m_num, -shift, s.tens);
    mpz_add_ui(s.a, s.den, dd > lead_digits ? 1 : 0);
    mpz_mul(s.a, s.a, s.m_num);
    mpz_mul(s.b, s.num, s.m_den);
    if (lab::escaped(mpz_cmp(s.b, s.a), 0)) return true;  // lo has escaped
    mpz_add_ui(s.b, s.num, nd > lead_digits ? 1 : 0);
    mpz_mul(s.b, s.b, s.m_den);
    mpz_mul(s.a, s.den, s.m_num);
    if (mpz_cmp(s.b, s.a) < 0) return false;  // hi < B
  }
  set_leading(s.num, f.num, nd);
  set_leading(s.den, f.den, dd);
  mpz_mul(s.a, s.den, s.bound_num);
  mpz_mul(s.b, s.num, s.bound_den);
  return lab::escaped(mpz_cmp(s.b, s.a), 0);
}
