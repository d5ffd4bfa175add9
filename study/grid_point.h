#pragma once
// One grid point's c in every form a study needs: exact (a common denominator
// 10^scale), rounded to nearest in each machine format, and as Pellinor
// computes it in double from (i, j).
#include <gmpxx.h>

#include "study_parameters.h"

struct grid_point {
  int i = 0, j = 0;
  exact_decimal re, im;  // c exactly
  float c32[2];
  double c64[2];
  long double c80[2];
  __float128 c128[2];
  double pellinor[2];  // i·pitch + x, y − j·pitch, each operand and operation in double
};

// What all points of column i share: Re c in each form, and the corner and
// pitch in double for Pellinor's c.
struct grid_column {
  int i = 0;
  exact_decimal re;
  float c32;
  double c64;
  long double c80;
  __float128 c128;
  double x, y, delta;  // the corner and the pitch, each the nearest double
};
grid_column make_grid_column(const study_parameters& p, int i);

// Point (i, j) of the study.
grid_point make_grid_point(const study_parameters& p, const grid_column& column, int j);
grid_point make_grid_point(const study_parameters& p, int i, int j);

// The value of x rounded to nearest (ties to even) in each format, subnormals
// and overflow to infinity included, from the exact decimal in one rounding.
float nearest_float(const exact_decimal& x);
double nearest_double(const exact_decimal& x);
long double nearest_long_double(const exact_decimal& x);
__float128 nearest_float128(const exact_decimal& x);
