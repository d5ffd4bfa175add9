// The computing operations of the reference checks: one round's exact parts,
// their cut forms, and the writing out of a value into a check's buffers.
#include <mpfr.h>

#include <cstdlib>
#include <cstring>

#include "reference.h"

check_buffers::~check_buffers() {
  std::free(num);
  std::free(den);
  std::free(mpfr_text);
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
// the terminator; bits / 3 + 4 covers that (log10(2) < 1/3), and never fewer
// than the 7 characters MPFR asks for.
std::size_t mpfr_text_size(int precision) {
  std::size_t size = static_cast<std::size_t>(precision) / 3 + 4;
  return size < 7 ? 7 : size;
}

// Writes r as numerator and denominator text and as the MPFR digit string of
// r rounded toward zero at the buffers' precision.
bool write_reference_value(mpq_srcptr r, check_buffers& b, int* exponent_out) {
  mpz_t zn, zd;
  mpz_init(zn);
  mpz_set(zn, mpq_numref(r));
  mpz_init(zd);
  mpz_set(zd, mpq_denref(r));
  bool ok = ensure_capacity(&b.num, &b.num_size, decimal_text_size(zn)) &&
            ensure_capacity(&b.den, &b.den_size, decimal_text_size(zd)) &&
            ensure_capacity(&b.mpfr_text, &b.mpfr_size, mpfr_text_size(b.precision));
  if (ok) {
    mpz_get_str(b.num, 10, zn);
    mpz_get_str(b.den, 10, zd);
    mpfr_t fn, fd;
    mpfr_init2(fn, b.precision);
    mpfr_init2(fd, b.precision);
    mpfr_set_z(fn, zn, MPFR_RNDZ);
    mpfr_set_z(fd, zd, MPFR_RNDZ);
    mpfr_div(fn, fn, fd, MPFR_RNDZ);
    mpfr_exp_t exp = 0;
    mpfr_get_str(b.mpfr_text, &exp, 10, 0, fn, MPFR_RNDZ);
    *exponent_out = static_cast<int>(exp);
    mpfr_clear(fn);
    mpfr_clear(fd);
  }
  mpz_clear(zn);
  mpz_clear(zd);
  return ok;
}

// dst = src, cut after kept - 1 fraction digits when kept is not 0.
bool cut_copy(mpq_ptr dst, mpq_srcptr src, int length, int kept) {
  mpq_set(dst, src);
  if (kept == 0) return true;
  return cut_decimal_fraction(dst, length, kept - 1);
}

// dst = a * a + b * b.
void sum_of_squares(mpq_ptr dst, mpq_srcptr a, mpq_srcptr b) {
  mpq_t t;
  mpq_init(t);
  mpq_mul(t, b, b);
  mpq_mul(dst, a, a);
  mpq_add(dst, dst, t);
  mpq_clear(t);
}

}  // namespace

bool cut_decimal_fraction(mpq_t q, int length, int keep_digits) {
  mpq_t ten;
  mpq_init(ten);
  mpq_set_si(ten, 10, 1);
  int count = 0;
  while (mpz_cmp_si(mpq_denref(q), 1) != 0) {
    mpq_mul(q, q, ten);
    ++count;
  }
  // q is now the integer N = value * 10^count; its last count digits are the
  // fraction digits. A wrong value may need more room than length suggests.
  std::size_t size = static_cast<std::size_t>(length < 0 ? 0 : length) + 16;
  std::size_t needed = decimal_text_size(mpq_numref(q));
  if (size < needed) size = needed;
  char* text = static_cast<char*>(std::calloc(size, 1));
  if (!text) {
    mpq_clear(ten);
    return false;
  }
  mpz_get_str(text, 10, mpq_numref(q));
  // Zero fraction digits keep_digits + 1 to count. Digits that would stand left
  // of the text (or on its sign) are implicit leading zeros already.
  std::size_t sign = text[0] == '-' ? 1 : 0;
  long long digits = static_cast<long long>(std::strlen(text) - sign);
  for (int f = keep_digits + 1; f <= count; ++f) {
    long long index = digits - count + (f - 1);
    if (index >= 0) text[sign + static_cast<std::size_t>(index)] = '0';
  }
  mpq_set_str(q, text, 10);
  mpq_canonicalize(q);
  for (int i = 0; i < count; ++i) mpq_div(q, q, ten);
  std::free(text);
  mpq_clear(ten);
  return true;
}

bool reference_real(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  mpq_t t1, t2;
  mpq_init(t1);
  mpq_init(t2);
  mpq_mul(t1, ref.ref_zr, ref.ref_zr);
  mpq_mul(t2, ref.ref_zi, ref.ref_zi);
  mpq_sub(ref.ref_real, t1, t2);
  mpq_add(ref.ref_real, ref.ref_real, ref.ref_x);
  mpq_clear(t1);
  mpq_clear(t2);
  return write_reference_value(ref.ref_real, buffers, exponent_out);
}

bool reference_imaginary(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  mpq_mul(ref.ref_imaginary, ref.ref_zr, ref.ref_zi);
  mpq_mul(ref.ref_imaginary, ref.ref_imaginary, ref.ref_two);
  mpq_add(ref.ref_imaginary, ref.ref_imaginary, ref.ref_y);
  return write_reference_value(ref.ref_imaginary, buffers, exponent_out);
}

bool reference_z2(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  sum_of_squares(ref.ref_z2, ref.ref_real, ref.ref_imaginary);
  return write_reference_value(ref.ref_z2, buffers, exponent_out);
}

bool reference_real_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                           int length, int kept) {
  return cut_copy(ref.ref_real_approx, ref.ref_real, length, kept) &&
         write_reference_value(ref.ref_real_approx, buffers, exponent_out);
}

bool reference_imaginary_approx(reference_state& ref, check_buffers& buffers, int* exponent_out,
                                int length, int kept) {
  return cut_copy(ref.ref_imaginary_approx, ref.ref_imaginary, length, kept) &&
         write_reference_value(ref.ref_imaginary_approx, buffers, exponent_out);
}

bool reference_z2_approx(reference_state& ref, check_buffers& buffers, int* exponent_out) {
  sum_of_squares(ref.ref_z2_approx, ref.ref_real_approx, ref.ref_imaginary_approx);
  return write_reference_value(ref.ref_z2_approx, buffers, exponent_out);
}
