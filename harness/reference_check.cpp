#include "reference_check.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "check_hooks.h"
#include "digit_alloc.h"
#include "exact_equality.h"
#include "output.h"
#include "walk_extensions.h"

namespace {

enum class computing { real, real_approx, imaginary, imaginary_approx, z2, z2_approx };

struct check_texts {
  computing operation;
  const char* value_label;  // then the MPFR text, exponent, numerator, denominator
  const char* follow_line;
  const char* no_space;     // standard error when a buffer is missing
  int exit_code;
};

// Indexed by check number - 1, in the order a round runs them.
const check_texts checks[6] = {
    {computing::real, "MPFR value of real:",
     " ----  to check againt real_partII...\n", "ERROR: no space for GMP/MPFR calculation at 1.\n",
     -3},
    {computing::real_approx, "MPFR value of real_approx:",
     " ----  to check againt real_partII_approx...\n",
     "ERROR: no space for GMP/MPFR calculation at 6.\n", -7},
    {computing::imaginary, "MPFR value of imag:",
     " ----  to check againt imaginary_partII...\n",
     "ERROR: no space for GMP/MPFR calculation at 2.\n", -5},
    {computing::imaginary_approx, "MPFR value of imag_approx:",
     " ----  to check againt imaginary_partII_approx...\n",
     "ERROR: no space for GMP/MPFR calculation at 5.\n", -5},
    {computing::z2, "MPFR value of z^2:",
     " ----  to check againt z_abs_squareII...\n", "ERROR: no space for GMP/MPFR calculation at 3.\n",
     -4},
    {computing::z2_approx, "MPFR value of z^2(approx):",
     " ----  to check againt z_abs_squareII_approx...\n\n",
     "ERROR: no space for GMP/MPFR calculation at 4.\n", -8},
};

bool compute(reference_state& ref, computing op, check_buffers& b, int* exponent, int length,
             int kept) {
  switch (op) {
    case computing::real: return reference_real(ref, b, exponent);
    case computing::real_approx: return reference_real_approx(ref, b, exponent, length, kept);
    case computing::imaginary: return reference_imaginary(ref, b, exponent);
    case computing::imaginary_approx:
      return reference_imaginary_approx(ref, b, exponent, length, kept);
    case computing::z2: return reference_z2(ref, b, exponent);
    case computing::z2_approx: return reference_z2_approx(ref, b, exponent);
  }
  return false;
}

char* zeroed_block(std::size_t size) { return static_cast<char*>(std::calloc(size, 1)); }

// The exact value that the check of op compares with.
mpq_srcptr exact_value(const reference_state& ref, computing op) {
  switch (op) {
    case computing::real: return ref.ref_real;
    case computing::real_approx: return ref.ref_real_approx;
    case computing::imaginary: return ref.ref_imaginary;
    case computing::imaginary_approx: return ref.ref_imaginary_approx;
    case computing::z2: return ref.ref_z2;
    case computing::z2_approx: return ref.ref_z2_approx;
  }
  return ref.ref_real;
}

// True when the rendering says that value's digits and point were found equal
// to this magnitude before, and value carries the sign of num, so that value
// equals num / den again.
bool known_equal(const rendered_value* kept, const char* num, const my_floatII& value) {
  return kept && value.digits && kept->verified_point >= 0 &&
         kept->verified_point == value.point_pos_r && value.minus == (num[0] == '-') &&
         kept->verified_digits == value.digits;
}

// matches_fraction, decided without the my_floatII arithmetic for a value that
// the memo's rendering (the one this check just used) has already seen equal
// or that GMP finds equal to the exact value; the memo learns the values found
// equal and not zero. Either shortcut makes the report the full judgement's
// zero test would make, the one-digit zero of equal values.
bool matches_rendered(reference_state& ref, mpq_srcptr exact, const char* num, const char* den,
                      const my_floatII& value) {
  rendered_value* kept = ref.memo ? ref.memo->latest() : nullptr;
  if (known_equal(kept, num, value)) {
    report_equal_comparison();
    return true;
  }
  if (equals_non_zero_rational(exact, den, value)) {
    report_equal_comparison();
    if (kept) ref.memo->note_verified(*kept, value.digits, value.point_pos_r);
    return true;
  }
  return matches_fraction(num, den, value);
}

}  // namespace

namespace {

// The sizes prepare_check_buffers gives for value, in out.
void size_check_buffers(check_buffers& out, const my_floatII& value) {
  std::size_t len = std::strlen(digits_or_empty(value.digits));
  std::size_t pr = value.point_pos_r < 0 ? 0 : static_cast<std::size_t>(value.point_pos_r);
  std::size_t integer_digits = len > pr ? len - pr : 0;
  out.precision = check_precision(static_cast<int>(pr));
  out.num_size = len + 2;
  out.den_size = pr + 2;
  out.mpfr_size = integer_digits + 18 * static_cast<std::size_t>(out.precision / 53);
}

// Makes *block a zero-filled block of `wanted` bytes unless it already is at
// least `held` bytes long; *block is null when none could be obtained.
void keep_or_replace(char** block, std::size_t held, std::size_t& wanted) {
  if (*block && held >= wanted) {
    wanted = held;
    return;
  }
  std::free(*block);
  *block = zeroed_block(wanted);
}

// prepare_check_buffers for the buffers kept in the reference: a block from
// the checks before that is large enough is used again (each text is written
// whole, terminator included, before it is read), a smaller one replaced.
void reuse_check_buffers(check_buffers& b, const my_floatII& value) {
  const std::size_t num_held = b.num ? b.num_size : 0, den_held = b.den ? b.den_size : 0,
                    mpfr_held = b.mpfr_text ? b.mpfr_size : 0;
  size_check_buffers(b, value);
  keep_or_replace(&b.num, num_held, b.num_size);
  keep_or_replace(&b.den, den_held, b.den_size);
  keep_or_replace(&b.mpfr_text, mpfr_held, b.mpfr_size);
}

}  // namespace

void prepare_check_buffers(check_buffers& out, const my_floatII& value) {
  size_check_buffers(out, value);
  out.num = zeroed_block(out.num_size);
  out.den = zeroed_block(out.den_size);
  out.mpfr_text = zeroed_block(out.mpfr_size);
}

bool matches_fraction(const char* num, const char* den, const my_floatII& value) {
  my_floatII a(num);
  my_floatII b(den);
  my_floatII c;
  c = b * value;
  if (a == c) return true;
  const char* digits = digits_or_empty(value.digits);
  std::string err;
  append_pieces(err, " fII result: ", digits, ", point_pos_r:  ", value.point_pos_r, " \n",
                " GMP result: ", num, " / ", den, " \n");
  out_stderr(err);
  log_group log;
  log.add("ERROR: MPFR calculation not consistent! \n", "     GMP result: ", num, " / ", den,
          " \n", " but,fII result: ", digits, ", point_pos_r:  ", value.point_pos_r, " \n");
  return false;
}

int run_reference_check(reference_state& ref, int check, const my_floatII& value, int length,
                        int kept) {
  const check_texts& texts = checks[check - 1];
  check_buffers& buffers = ref.buffers;
  reuse_check_buffers(buffers, value);
  if (check_hooks::deny_buffers_at_check == check) {
    std::free(buffers.num);
    buffers.num = nullptr;
  }
  int exponent = 0;
  if (!buffers.complete() ||
      !compute(ref, texts.operation, buffers, &exponent, length, kept)) {
    out_stderr(texts.no_space);
    reference_release(ref);
    return exit_out_of_memory;
  }
  {
    log_group log;
    log.add(texts.value_label, buffers.mpfr_text, ", exp:", exponent, ", [FRACTION: ", buffers.num,
            " / ", buffers.den, "]\n", texts.follow_line);
  }
  if (!matches_rendered(ref, exact_value(ref, texts.operation), buffers.num, buffers.den, value)) {
    reference_release(ref);
    return texts.exit_code;
  }
  return 0;
}
