#pragma once
// Comparisons of decimal values read straight from their digit strings, for
// the trace-off build: two magnitudes are compared digit by digit instead of
// forming their difference. Only well-formed values are read this way (digit
// characters, one point in type I, a type II fraction no longer than its
// digits); callers hand every other case to the arithmetic.
#include <cstddef>

#include "my_floatI.h"
#include "my_floatII.h"

// A value's magnitude as two digit runs, its integer part and its fraction,
// with the leading zeros of the integer part and the trailing zeros of the
// fraction left out, so that equal magnitudes have equal runs.
struct digit_runs {
  const char* int_digits;
  std::size_t int_len;
  const char* frac_digits;
  std::size_t frac_len;

  bool is_zero() const { return int_len == 0 && frac_len == 0; }
};

// The runs of a well-formed value with a digit string; false otherwise.
bool digit_runs_of(const my_floatI& v, digit_runs* out);
bool digit_runs_of(const my_floatII& v, digit_runs* out);

// -1, 0 or 1 as the magnitude of a is below, equal to or above that of b.
int compare_magnitudes(const digit_runs& a, const digit_runs& b);
