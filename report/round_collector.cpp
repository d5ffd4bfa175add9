#include "round_collector.h"

#include "decimal_integer.h"
#include "error_bound.h"
#include "lab_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <quadmath.h>
#include <string>

namespace {

// Leading digits kept of a fraction's parts: the value is then known to about
// 1e-49 of itself, far below __float128's 1e-34, and the errors of all formats
// to a few digits. Bits of every mpf value: some 57 decimal digits.
constexpr std::size_t kept_digits = 50;
constexpr mp_bitcnt_t working_bits = 192;

// Beyond this many digits of agreement m is taken to equal e, and the exact count decides.
constexpr double beyond_any_format = 40.0;

// The three lines of a round besides its |z|² that the records use.
enum part : int { part_real = 1, part_imag = 2, part_approx = 4, parts_all = 7 };

// The leading digits (at most kept_digits) of a digit text as an integer, and
// how many digits were left off.
long leading_integer(mpz_t z, std::string_view digits) {
  std::size_t kept = std::min(digits.size(), kept_digits);
  set_decimal(z, digits.substr(0, kept));
  return static_cast<long>(digits.size() - kept);
}

}  // namespace

round_collector::round_collector() {
  for (mpf_ptr v : {re_, im_, z2_, value_, m_, tmp_}) mpf_init2(v, working_bits);
  for (unsigned long k = 0; k < tens_kept; ++k) {
    mpf_init2(tens_[k], working_bits);
    mpf_set_ui(tens_[k], 1);
    for (unsigned long n = 0; n < k; ++n) mpf_mul_ui(tens_[k], tens_[k], 10);
  }
  for (mpz_ptr z : {mantissa_, z2_num_, z2_den_, cut_num_, cut_den_}) mpz_init(z);
}

round_collector::~round_collector() {
  for (mpf_ptr v : {re_, im_, z2_, value_, m_, tmp_}) mpf_clear(v);
  for (auto& t : tens_) mpf_clear(t);
  for (mpz_ptr z : {mantissa_, z2_num_, z2_den_, cut_num_, cut_den_}) mpz_clear(z);
}

void round_collector::keep_z2(const fraction_scratch& s) {
  mpz_set(z2_num_, s.num);
  mpz_set(z2_den_, s.den);
}

void round_collector::start(int i, int j) {
  formats_[format_float] = iterate_in<float>(i, j);
  formats_[format_double] = iterate_in<double>(i, j);
  formats_[format_long_double] = iterate_in<long double>(i, j);
  formats_[format_binary128] = iterate_in<__float128>(i, j);
  rounds_.fill(round_detail{});
  parts_seen_.fill(0);
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    rounds_[r].i = i;
    rounds_[r].j = j;
    rounds_[r].round = r;
  }
  for (int f = 0; f < format_count; ++f) {
    const format_rounds& fr = formats_[f];
    c_errors_[f] = c_error_of(i, j, f);
    auto bounds = running_bounds(fr, format_bits[f], underflow_error(format_bits[f]), c_errors_[f]);
    // After its escape round a format is compared no more (agree_none).
    const int last = std::min(fr.escape_round, lab::rounds_per_point - 1);
    for (int r = 0; r <= last; ++r) {
      round_detail& rec = rounds_[r];
      rec.z2_bound[f] = bounds[r].z2;
      rec.own_margin[f] = static_cast<double>(fr.z2[r] - lab::escape_bound.value);
      int exp = 0;
      frexpq(fr.z2[r], &exp);
      rec.z2_ulp_exponent[f] = static_cast<std::int16_t>(exp - format_bits[f]);
      if (f == format_double) {
        rec.re_bound = bounds[r].re;
        rec.im_bound = bounds[r].im;
      }
    }
  }
}

void round_collector::set_value(mpf_t out, const fraction_text& f) {
  bool negative = f.num.front() == '-';
  std::string_view n = negative ? f.num.substr(1) : f.num;
  long shift = leading_integer(cut_num_, n) - leading_integer(cut_den_, f.den);
  mpf_set_z(out, cut_num_);
  mpf_set_z(tmp_, cut_den_);
  mpf_div(out, out, tmp_);
  if (shift != 0) {
    unsigned long power = static_cast<unsigned long>(shift > 0 ? shift : -shift);
    mpf_srcptr scale = power < tens_kept ? tens_[power] : tmp_;
    if (power >= tens_kept) {
      mpz_ui_pow_ui(cut_num_, 10, power);
      mpf_set_z(tmp_, cut_num_);
    }
    if (shift > 0) mpf_mul(out, out, scale);
    else mpf_div(out, out, scale);
  }
  if (negative) mpf_neg(out, out);
}

double round_collector::difference(__float128 m, const mpf_t e) {
  // A value of 64 bits or fewer is the sum of two doubles, exactly.
  double high = static_cast<double>(m);
  __float128 rest = m - high;
  double low = static_cast<double>(rest);
  if (static_cast<__float128>(low) == rest) {
    mpf_set_d(m_, high);
    mpf_set_d(tmp_, low);
    mpf_add(m_, m_, tmp_);
  } else {
    long exp = wide_mantissa(mantissa_, m);
    mpf_set_z(m_, mantissa_);
    if (exp >= 0) {
      mpf_mul_2exp(m_, m_, static_cast<mp_bitcnt_t>(exp));
    } else {
      mpf_div_2exp(m_, m_, static_cast<mp_bitcnt_t>(-exp));
    }
    if (m < 0) mpf_neg(m_, m_);
  }
  mpf_sub(m_, m_, e);
  return mpf_get_d(m_);
}

std::int16_t round_collector::digits_after_difference(const mpf_t e, const fraction_text& f, __float128 m,
                                                      fraction_scratch& s) {
  // |e| / |m - e| is known to some 45 digits; its log10 in double to about
  // 1e-15. Only within 1e-9 of an integer (or at a difference too small to
  // tell from zero) does the exact count decide.
  mpf_abs(tmp_, m_);
  mpf_abs(value_, e);
  if (mpf_sgn(tmp_) == 0) return agreement_digits_wide(f, m, s);
  mpf_div(tmp_, value_, tmp_);
  long exp2 = 0;
  double mantissa = mpf_get_d_2exp(&exp2, tmp_);
  if (mpf_sgn(tmp_) == 0) return 0;
  double lg = std::log10(mantissa) + static_cast<double>(exp2) * std::log10(2.0);
  double whole = std::floor(lg);
  if (lg - whole < 1e-9 || whole + 1 - lg < 1e-9 || lg > beyond_any_format) return agreement_digits_wide(f, m, s);
  return static_cast<std::int16_t>(std::max(0.0, whole));
}

__float128 round_collector::quad_of(const mpf_t e) {
  double high = mpf_get_d(e);
  mpf_set_d(tmp_, high);
  mpf_sub(tmp_, e, tmp_);
  return static_cast<__float128>(high) + mpf_get_d(tmp_);
}

std::int16_t round_collector::narrow_digits(__float128 e, const fraction_text& f, __float128 m, double& error,
                                            fraction_scratch& s) {
  // e holds the fraction to about 1e-32 of itself, a format of 64 bits or
  // fewer errs by 1e-19 of it or more: m - e in __float128 is its error to 13
  // digits, and the ratio's log10 decides the count away from integers.
  __float128 d = m - e;
  error = static_cast<double>(d);
  if (d == 0) return agreement_digits_wide(f, m, s);  // exact, or an error below 1e-32 of e
  double ratio = static_cast<double>((e < 0 ? -e : e) / (d < 0 ? -d : d));
  if (ratio < 1.0) return 0;
  double lg = std::log10(ratio), whole = std::floor(lg);
  if (lg - whole < 1e-9 || whole + 1 - lg < 1e-9 || lg > 30.0) return agreement_digits_wide(f, m, s);
  return static_cast<std::int16_t>(whole);
}

void round_collector::check_line(int r, std::string_view text, const fraction_text& f, fraction_scratch& s) {
  const format_rounds& d = formats_[format_double];
  round_detail& rec = rounds_[r];
  bool real = text.rfind("MPFR value of real:", 0) == 0, imag = text.rfind("MPFR value of imag:", 0) == 0;
  bool approx = text.rfind("MPFR value of z^2(approx):", 0) == 0;
  if (!(real || imag || approx)) return;
  if (approx) {
    // Follows the round's exact |z|²: cut - exact = (Nc De - Ne Dc) / (Dc De),
    // exactly, then rounded; most rounds cut nothing and log the same fraction.
    parts_seen_[r] |= part_approx;
    if (f.num == z2_num_text_ && f.den == z2_den_text_) {
      rec.approx_sign = 0;
      rec.approx_log10 = -std::numeric_limits<double>::infinity();
      return;
    }
    mpz_mul(cut_num_, s.num, z2_den_);
    mpz_submul(cut_num_, z2_num_, s.den);
    mpz_mul(cut_den_, s.den, z2_den_);
    mpf_set_z(value_, cut_num_);
    mpf_set_z(tmp_, cut_den_);
    mpf_div(value_, value_, tmp_);
    rec.approx_sign = mpf_sgn(value_);
    long exp2 = 0;
    double mantissa = mpf_get_d_2exp(&exp2, value_);
    rec.approx_log10 = std::log10(std::fabs(mantissa)) + static_cast<double>(exp2) * std::log10(2.0);
    if (rec.approx_sign == 0) rec.approx_log10 = -std::numeric_limits<double>::infinity();
    return;
  }
  mpf_ptr v = real ? re_ : im_;
  __float128 m = real ? d.re[r] : d.im[r];
  set_value(v, f);
  double error = 0.0;
  bool exact = narrow_digits(quad_of(v), f, m, error, s) == agree_exact;
  (real ? rec.re_exact : rec.im_exact) = mpf_get_d(v);
  (real ? rec.re_error : rec.im_error) = exact ? 0.0 : error;
  parts_seen_[r] |= real ? part_real : part_imag;
}

void round_collector::z2_line(int r, long line, const fraction_text& f, std::int16_t double_agree,
                              fraction_scratch& s) {
  round_detail& rec = rounds_[r];
  rec.line = line;
  set_value(z2_, f);
  z2_num_text_.assign(f.num);
  z2_den_text_.assign(f.den);
  rec.z2_exact = mpf_get_d(z2_);
  mpf_sub_ui(value_, z2_, 4);
  rec.margin = mpf_get_d(value_);
  __float128 e = quad_of(z2_);
  for (int k = 0; k < format_count; ++k) {
    const format_rounds& fr = formats_[k];
    if (fr.escape_round < r) {
      rec.agree[k] = agree_none;  // its z stopped at its own escape
      continue;
    }
    double error = 0.0;
    if (k == format_binary128) {
      error = difference(fr.z2[r], z2_);
      rec.agree[k] = digits_after_difference(z2_, f, fr.z2[r], s);
    } else {
      rec.agree[k] = narrow_digits(e, f, fr.z2[r], error, s);
      if (k == format_double) rec.agree[k] = double_agree;
    }
    rec.z2_error[k] = rec.agree[k] == agree_exact ? 0.0 : error;
  }
}

void round_collector::finish(int rounds, std::vector<round_detail>& out) {
  std::array<exact_parts, lab::rounds_per_point> z{};
  int whole = 0;  // rounds from the first whose parts were all logged
  for (int r = 0; r < rounds; ++r) {
    rounds_[r].parts_logged = parts_seen_[r] == parts_all;
    z[r] = {rounds_[r].re_exact, rounds_[r].im_exact};
    if (rounds_[r].parts_logged && whole == r) ++whole;
  }
  for (int f = 0; f < format_count; ++f) {
    auto parts = c_parts(z, whole, c_errors_[f].re, c_errors_[f].im);
    for (int r = 0; r < rounds; ++r) {
      rounds_[r].z2_c_part[f] = r < whole ? parts[r] : std::numeric_limits<double>::quiet_NaN();
    }
  }
  for (int r = 0; r < rounds; ++r) out.push_back(rounds_[r]);
}
