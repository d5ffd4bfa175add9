// The computing operations of the reference checks: one round's exact parts,
// their cut forms, and the writing out of a value into a check's buffers.
#include <mpfr.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "decimal_rational.h"
#include "reference.h"
#include "reference_rendering.h"

check_buffers::~check_buffers() { release(); }

void check_buffers::release() {
  std::free(num);
  std::free(den);
  std::free(mpfr_text);
  num = den = mpfr_text = nullptr;
  num_size = den_size = mpfr_size = 0;
}

int check_precision(int point_pos_r) { return 53 * (point_pos_r / 15 + 2); }

namespace {

// Makes *buffer a zero-filled block of at least `needed` bytes, replacing it
// when it is smaller. False (and *buffer null) when no block could be obtained.
bool ensure_capacity(char** buffer, std::size_t* size, std::size_t needed) {
  if (*buffer && *size >= needed) return true;
  std::free(*buffer);
  *buffer = static_cast<char*>(std::calloc(needed, 1));
  *size = *buffer ? needed : 0;
  return *buffer != nullptr;
}

// Decimal text of z needs at most sizeinbase digits, a sign and the terminator.
std::size_t decimal_text_size(mpz_srcptr z) { return mpz_sizeinbase(z, 10) + 2; }

// mpfr_get_str with 0 digits writes 1 + ceil(bits * log10(2)) digits, a sign and
// the terminator; bits / 3 + 4 covers that and the one digit more that
// render_mpfr_digits may write (bits / 3 - ceil(bits * log10(2)) >= 1 for the
// precisions used, 106 bits and more), and never fewer than the 7 characters
// MPFR asks for.
std::size_t mpfr_text_size(int precision) {
  std::size_t size = static_cast<std::size_t>(precision) / 3 + 4;
  return size < 7 ? 7 : size;
}

// The digits mpfr_get_str writes when asked for 0 digits at `precision` bits,
// kept for the latest precisions of this thread: working them out is a
// multiplication in MPFR of its own, and a round meets the same few
// precisions again and again.
std::size_t rendering_digits(int precision) {
  struct known {
    int precision = 0;
    std::size_t digits = 0;
  };
  constexpr std::size_t kept = 8;
  thread_local known latest[kept];
  thread_local std::size_t next = 0;
  for (const known& k : latest)
    if (k.precision == precision) return k.digits;
  known& k = latest[next];
  next = (next + 1) % kept;
  k.digits = mpfr_get_str_ndigits(10, precision);
  k.precision = precision;
  return k.digits;
}

// Writes r as numerator and denominator text and as the MPFR digit string of
// r rounded toward zero at the buffers' precision.
void render(mpq_srcptr r, check_buffers& b, int* exponent_out) {
  mpz_srcptr zn = mpq_numref(r);
  mpz_srcptr zd = mpq_denref(r);
  mpz_get_str(b.num, 10, zn);
  if (!write_decimal_denominator(b.den, zd)) mpz_get_str(b.den, 10, zd);
  *exponent_out = static_cast<int>(
      render_mpfr_digits(b.mpfr_text, zn, zd, b.precision, rendering_digits(b.precision)));
}

// Writes `sign`, then text and a terminator, at dst.
void put_signed(char* dst, bool sign, std::string_view text) {
  if (sign) *dst++ = '-';
  if (!text.empty()) std::memcpy(dst, text.data(), text.size());
  dst[text.size()] = '\0';
}

// The rendering of r, taken from the memo when it holds r's magnitude at this
// precision. Rounding toward zero is symmetric, so the rendering of -r is that
// of r with a '-' in front of the numerator and of the MPFR digits.
bool write_reference_value(mpq_srcptr r, check_buffers& b, int* exponent_out,
                           rendering_memo* memo) {
  mpz_srcptr zn = mpq_numref(r);
  mpz_srcptr zd = mpq_denref(r);
  const bool ok = ensure_capacity(&b.num, &b.num_size, decimal_text_size(zn)) &&
                  ensure_capacity(&b.den, &b.den_size, decimal_text_size(zd)) &&
                  ensure_capacity(&b.mpfr_text, &b.mpfr_size, mpfr_text_size(b.precision));
  if (!ok) return false;
  const bool negative = mpq_sgn(r) < 0;
  if (const rendered_value* kept = memo ? memo->find(r, b.precision) : nullptr) {
    put_signed(b.num, negative, kept->num);
    put_signed(b.den, false, kept->den);
    put_signed(b.mpfr_text, negative, kept->mpfr);
    *exponent_out = kept->exponent;
    return true;
  }
  render(r, b, exponent_out);
  if (memo) {
    const std::size_t skip = negative ? 1 : 0;
    rendered_value text;
    text.num = b.num + skip;
    text.den = b.den;
    text.mpfr = b.mpfr_text + skip;
    text.exponent = *exponent_out;
    memo->keep(r, b.precision, text);
  }
  return true;
}

// dst = src, cut after kept - 1 fraction digits when kept is not 0.
void cut_copy(mpq_ptr dst, mpq_srcptr src, int kept) {
  mpq_set(dst, src);
  if (kept != 0) cut_decimal_fraction(dst, kept - 1);
}

// dst = a * a + b * b.
void sum_of_squares(mpq_ptr dst, mpq_srcptr a, mpq_srcptr b) {
  mpq_t t;
  mpq_init(t);
  mpq_mul(t, b, b);
  mpq_mul(dst, a, a);
  decimal_add(dst, dst, t);
  mpq_clear(t);
}

}  // namespace

namespace {

// The number of decimal fraction digits of q, a finite decimal fraction: its
// denominator is 2^a * 5^b, and q * 10^max(a, b) is the first integer.
unsigned long fraction_digit_count(mpq_srcptr q) {
  unsigned long twos = 0, fives = 0;
  if (!decimal_denominator_exponents(mpq_denref(q), &twos, &fives)) {
    // Not a decimal fraction: counted as before the shortcut, though the
    // reference never makes one.
    mpz_t rest, five;
    mpz_init(rest);
    twos = mpz_scan1(mpq_denref(q), 0);
    mpz_tdiv_q_2exp(rest, mpq_denref(q), twos);
    mpz_init_set_ui(five, 5);
    fives = mpz_remove(rest, rest, five);
    mpz_clear(five);
    mpz_clear(rest);
  }
  return twos > fives ? twos : fives;
}

// q = n / 10^exponent in canonical form; n is used up.
void set_over_power_of_ten(mpq_ptr q, mpz_ptr n, unsigned long exponent) {
  mpz_t five_power;
  mpz_init(five_power);
  mpz_ui_pow_ui(five_power, 5, exponent);
  set_canonical(q, n, exponent, five_power, exponent);
  mpz_clear(five_power);
}

}  // namespace

// Works on integers: with N = q * 10^count, zeroing the fraction digits from
// keep_digits + 1 on is N truncated toward zero to a multiple of
// 10^(count - keep_digits), so no digit text is needed.
void cut_decimal_fraction(mpq_t q, int keep_digits) {
  const long count = static_cast<long>(fraction_digit_count(q));
  if (keep_digits >= count) return;
  mpz_t n, scale;
  mpz_init(n);
  mpz_init(scale);
  // N = numerator * 10^count / denominator, exactly.
  mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(count));
  mpz_divexact(scale, scale, mpq_denref(q));
  mpz_mul(n, mpq_numref(q), scale);
  // Truncate N to count - keep_digits fewer digits.
  mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(count - keep_digits));
  mpz_tdiv_q(n, n, scale);
  // q = truncated N * 10^(count - keep_digits) / 10^count = truncated N / 10^keep_digits.
  if (keep_digits >= 0) {
    set_over_power_of_ten(q, n, static_cast<unsigned long>(keep_digits));
  } else {
    mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(-keep_digits));
    mpz_mul(mpq_numref(q), n, scale);
    mpz_set_ui(mpq_denref(q), 1);
  }
  mpz_clear(n);
  mpz_clear(scale);
}

bool reference_real(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  if (!ref.z_squared) {
    mpq_mul(ref.ref_real_sq, ref.ref_zr, ref.ref_zr);
    mpq_mul(ref.ref_imaginary_sq, ref.ref_zi, ref.ref_zi);
  }
  // The squares are those of zr and zi either way; they are overwritten below
  // by this round's z2.
  ref.z_squared = false;
  ref.parts_squared = false;
  decimal_sub(ref.ref_real, ref.ref_real_sq, ref.ref_imaginary_sq);
  mpq_add(ref.ref_real, ref.ref_real, ref.ref_x);
  ref.real_approx_exact = ref.z2_current = false;
  return write_reference_value(ref.ref_real, buffers, exponent_out, ref.memo.get());
}

bool reference_imaginary(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  decimal_mul(ref.ref_imaginary, ref.ref_zr, ref.ref_zi);
  mpq_mul(ref.ref_imaginary, ref.ref_imaginary, ref.ref_two);
  mpq_add(ref.ref_imaginary, ref.ref_imaginary, ref.ref_y);
  ref.imaginary_approx_exact = ref.z2_current = false;
  return write_reference_value(ref.ref_imaginary, buffers, exponent_out, ref.memo.get());
}

bool reference_z2(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  mpq_mul(ref.ref_real_sq, ref.ref_real, ref.ref_real);
  mpq_mul(ref.ref_imaginary_sq, ref.ref_imaginary, ref.ref_imaginary);
  decimal_add(ref.ref_z2, ref.ref_real_sq, ref.ref_imaginary_sq);
  ref.parts_squared = true;
  ref.z2_current = true;
  return write_reference_value(ref.ref_z2, buffers, exponent_out, ref.memo.get());
}

bool reference_real_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                           int /*length*/, int kept) {
  cut_copy(ref.ref_real_approx, ref.ref_real, kept);
  ref.real_approx_exact = mpq_equal(ref.ref_real_approx, ref.ref_real) != 0;
  return write_reference_value(ref.ref_real_approx, buffers, exponent_out, ref.memo.get());
}

bool reference_imaginary_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                                int /*length*/, int kept) {
  cut_copy(ref.ref_imaginary_approx, ref.ref_imaginary, kept);
  ref.imaginary_approx_exact = mpq_equal(ref.ref_imaginary_approx, ref.ref_imaginary) != 0;
  return write_reference_value(ref.ref_imaginary_approx, buffers, exponent_out, ref.memo.get());
}

bool reference_z2_approx(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  if (ref.real_approx_exact && ref.imaginary_approx_exact && ref.z2_current)
    mpq_set(ref.ref_z2_approx, ref.ref_z2);
  else
    sum_of_squares(ref.ref_z2_approx, ref.ref_real_approx, ref.ref_imaginary_approx);
  return write_reference_value(ref.ref_z2_approx, buffers, exponent_out, ref.memo.get());
}
