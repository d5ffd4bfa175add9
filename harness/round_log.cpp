#include "round_log.h"

#include <cstring>
#include <string>

#include "digit_alloc.h"
#include "output.h"

namespace {

const char* sign_mark(bool minus) { return minus ? "-" : " "; }

int length_of(const char* digits) { return static_cast<int>(std::strlen(digits_or_empty(digits))); }

// The z2 lines show at most this many leading characters of a digit string.
constexpr std::size_t z2_line_digits = 200;

std::string first_digits(const char* digits) {
  const char* d = digits_or_empty(digits);
  return std::string(d, std::min(std::strlen(d), z2_line_digits));
}

struct comparison_texts {
  const char* consistent_exact;
  const char* consistent_approx;
  const char* approx_I;
  const char* approx_II;
  const char* log_error;
  const char* std_error;
};

const comparison_texts real_texts = {
    "my floatI(II) : real_I(len:%d): %s%s, \n",
    "my floatI(==II) approx: real_I_approx(len:%d): %s%s, \n",
    "my floatI approx: real_I(len:%d): %s%s, \n",
    "my floatII approx: real_II(len:%d): %s%s, \n",
    "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n",
    "ERROR: (approx of) real_I and real_II NOT consistent!",
};

const comparison_texts imaginary_texts = {
    "my floatI(II): imaginary_I(len:%d): %s%s, \n",
    "my floatI(==II) approx: imaginary_I_approx(len:%d): %s%s, \n",
    "my floatI approx: imaginary_I(len:%d): %s%s, \n",
    "my floatII approx: imaginary_II(len:%d): %s%s, \n",
    "---ERROR---: imaginary_I_approx and imaginary_II_approx NOT consistent.\n\n",
    "ERROR: (approx of) imaginary_I and imaginary_II NOT consistent!",
};

template <typename Value>
void value_line(log_group& log, const char* format, const Value& v) {
  log.printf(format, length_of(v.digits), sign_mark(v.minus), digits_or_empty(v.digits));
}

}  // namespace

void log_part_comparison(round_part part, const my_floatI& exact_I, const my_floatI& approx_I,
                         const my_floatII& approx_II) {
  const comparison_texts& t = part == round_part::real ? real_texts : imaginary_texts;
  log_group log;
  if (!log.is_open()) return;
  if (is_consistent(approx_I, approx_II)) {
    value_line(log, t.consistent_exact, exact_I);
    value_line(log, t.consistent_approx, approx_I);
    return;
  }
  value_line(log, t.approx_I, approx_I);
  value_line(log, t.approx_II, approx_II);
  log.printf("%s", t.log_error);
  out_stderr(t.std_error);
}

void log_z2_group(const my_floatI& z2_I, const my_floatI& z2_I_approx, const my_floatII& z2_II,
                  const my_floatII& z2_II_approx) {
  log_group log;
  if (!log.is_open()) return;
  log.printf(" z2_I(len:%d):%s%s\n", length_of(z2_I.digits), sign_mark(z2_I.minus),
             first_digits(z2_I.digits).c_str());
  log.printf(" z2_I_approx(len:%d):%s%s\n", length_of(z2_I_approx.digits),
             sign_mark(z2_I_approx.minus), first_digits(z2_I_approx.digits).c_str());
  log.printf(" z2_II(len:%d, point_pos_r:%d):%s%s\n", length_of(z2_II.digits), z2_II.point_pos_r,
             sign_mark(z2_II.minus), first_digits(z2_II.digits).c_str());
  log.printf(" z2_II_approx(len:%d, point_pos_r:%d):%s%s\n\n", length_of(z2_II_approx.digits),
             z2_II_approx.point_pos_r, sign_mark(z2_II_approx.minus),
             first_digits(z2_II_approx.digits).c_str());
  if (!is_consistent(z2_I_approx, z2_II_approx)) {
    log.printf("---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n");
    out_stderr("ERROR: (approx of) z2_I and z2_II NOT consistent!");
  }
}

void log_lengths_group(const round_lengths& exact_I, const round_lengths& approx_I,
                       const round_lengths& exact_II, const round_lengths& approx_II) {
  log_group log;
  log.printf(" I.THREE NUMBERS LENGTHS ARE:%d,%d,%d\n", exact_I.real, exact_I.imaginary, exact_I.z2);
  log.printf(" I.THREE NUMBERS LENGTHS(approx) ARE:%d,%d,%d\n", approx_I.real, approx_I.imaginary,
             approx_I.z2);
  log.printf("II.THREE NUMBERS LENGTHS ARE:%d,%d,%d\n", exact_II.real, exact_II.imaginary,
             exact_II.z2);
  log.printf("II.THREE NUMBERS LENGTHS(approx) ARE:%d,%d,%d\n\n", approx_II.real,
             approx_II.imaginary, approx_II.z2);
}
