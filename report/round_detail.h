#pragma once
// What the report keeps of each logged round of each point beyond the agreement
// digits: the escape margin, the errors of the machine formats and of the
// approx cut, all against the exact reference fractions of log.txt.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "machine_formats.h"

struct round_detail {
  int i = 0, j = 0, round = 0;
  long line = 0;             // the round's "MPFR value of z^2:" line in log.txt
  double z2_exact = 0.0;     // the exact |z|², rounded to double
  double margin = 0.0;       // exact |z|² - 4, computed before rounding
  // |z|² agreement digits of each format, agree_none where the format had
  // already escaped in an earlier round (its z stopped there).
  std::array<std::int16_t, format_count> agree{};
  // Each format's |z|² minus the exact value; 0 where it is exact.
  std::array<double, format_count> z2_error{};
  double re_exact = 0.0, im_exact = 0.0;    // the exact parts, rounded to double
  double re_error = 0.0, im_error = 0.0;    // double's parts minus the exact ones
  // The approx cut's |z|² minus the exact |z|², as sign and log10 of its size
  // (it falls far below the smallest double): -infinity when the cut is exact.
  int approx_sign = 0;
  double approx_log10 = 0.0;
  bool parts_logged = false;                // the real, imaginary and approx lines were read
  // Each format's own escape margin, its |z|² - 4.
  std::array<double, format_count> own_margin{};
  // One unit in the last place of each format's |z|² is 2^z2_ulp_exponent.
  std::array<std::int16_t, format_count> z2_ulp_exponent{};
  // The running bound of each format's |z|² error (error_bound.h), and of
  // double's parts.
  std::array<double, format_count> z2_bound{};
  double re_bound = 0.0, im_bound = 0.0;
  // The part of each format's |z|² error due to its c: |z|² iterated exactly
  // from the format's own c less the exact |z|²; NaN where a round's parts
  // were not all logged. The rest of z2_error is the arithmetic's.
  std::array<double, format_count> z2_c_part{};
};

// A format's escape margin over its error in |z|² at a round: how far the error
// is from putting the escape test on the wrong side (infinity where exact).
inline double escape_call_ratio(const round_detail& d, int format) {
  return d.z2_error[format] == 0.0 ? std::numeric_limits<double>::infinity() : std::fabs(d.margin / d.z2_error[format]);
}

// A format's relative error of |z|² at a round, |error| / |exact|.
inline double z2_relative_error(const round_detail& d, int format) {
  return d.z2_error[format] == 0.0 ? 0.0 : std::fabs(d.z2_error[format] / d.z2_exact);
}
