#pragma once
// What a machine format's own values say about its error, without the exact
// reference: a running bound on how far each round's parts and |z|² can lie
// from the exact iteration of the decimal c, and the part of the error that
// c's own rounding causes.
#include <array>

#include "format_iterate.h"

// Bounds on |computed - exact| of a round's real part, imaginary part and |z|².
struct part_bounds {
  double re = 0.0, im = 0.0, z2 = 0.0;
};

// c's error in a format: its own c (round 0's parts) less the exact decimal c
// of grid point (i, j), each rounded up to the next double.
struct c_error {
  double re = 0.0, im = 0.0;
};
c_error c_error_of(int i, int j, int format);

// The running bound of every round of a format of `bits` significand bits.
// Each operation rounded to nearest errs by at most u |its result| (u = 2^-bits)
// plus `tiny` (half the smallest subnormal, for an underflow); an error carried
// in from the previous round widens through the operation's exact derivative
// plus the product of the errors, so the bound is strict, not only to first
// order. Rounds after the format's own escape repeat its escape round's bound.
std::array<part_bounds, lab::rounds_per_point> running_bounds(const format_rounds& r, int bits, double tiny,
                                                              const c_error& dc);

// Half the smallest subnormal of a format, as the bound above takes it (double's
// own where the format's is below any double).
double underflow_error(int bits);

// The exact parts of one round, rounded to double.
struct exact_parts {
  double re = 0.0, im = 0.0;
};

// The part of a format's |z|² error due to c: |z|² of the exact iteration from
// the format's own c less the exact |z|² of each round, from the exact parts of
// every round and c's signed error (dc_re, dc_im). The difference of the two
// orbits follows d' = 2 z d + d² + dc exactly; only its evaluation in long
// double and the exact parts' rounding to double limit it, to some 15 digits.
std::array<double, lab::rounds_per_point> c_parts(const std::array<exact_parts, lab::rounds_per_point>& z,
                                                  int rounds, long double dc_re, long double dc_im);
