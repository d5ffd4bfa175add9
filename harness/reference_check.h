#pragma once
// One reference check: a my_floatII result of the round is compared exactly
// with the matching rational of the reference, and both are logged.
#include "my_floatII.h"
#include "reference.h"

// Obtains the zero-filled buffers sized from value (numerator len + 2,
// denominator point_pos_r + 2, MPFR text (len - point_pos_r) +
// 18 * (precision / 53), each at least what its text can need) and sets the
// precision. A buffer that cannot be obtained is left null.
void prepare_check_buffers(check_buffers& out, const my_floatII& value);

// True when num / den equals value exactly, judged in my_floatII arithmetic.
// Otherwise reports the two values on standard error and in log.txt.
bool matches_fraction(const char* num, const char* den, const my_floatII& value);

// Runs check number 1 to 6 (real, real approx, imaginary, imaginary approx,
// z2, z2 approx) on value; length and kept are used by checks 2 and 4 (the
// digit count of the untruncated part and the kept_out of its approx).
// Returns 0 when value matches; otherwise the reference is released and the
// check's exit code is returned (exit_out_of_memory when a buffer could not be
// obtained).
int run_reference_check(reference_state& ref, int check, const my_floatII& value, int length,
                        int kept);
