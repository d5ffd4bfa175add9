#pragma once
// The log groups of one decimal round: the comparisons of the truncated real
// and imaginary parts, the z2 group and the lengths group. Each is one opening
// of log.txt; the comparisons run whether or not it opens.
#include "my_floatI.h"
#include "my_floatII.h"

// Which part a comparison group is about; it selects the texts.
enum class round_part { real, imaginary };

// Logs the exact and truncated my_floatI part when its truncated form is
// consistent with the my_floatII one; otherwise logs both truncated forms and
// the error line, and reports the inconsistency on standard error.
void log_part_comparison(round_part part, const my_floatI& exact_I, const my_floatI& approx_I,
                         const my_floatII& approx_II);

// Logs the four z2 values (at most lab::shown_z2_digits digits each, with the
// full length) and, when the truncated ones are inconsistent, the error line
// and message.
void log_z2_group(const my_floatI& z2_I, const my_floatI& z2_I_approx, const my_floatII& z2_II,
                  const my_floatII& z2_II_approx);

struct round_lengths {
  int real, imaginary, z2;
};

// Logs the digit-string lengths of the exact and truncated parts of both types.
void log_lengths_group(const round_lengths& exact_I, const round_lengths& approx_I,
                       const round_lengths& exact_II, const round_lengths& approx_II);
