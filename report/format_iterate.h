#pragma once
// Pellinor's machine iteration of one grid point in any binary floating-point
// type: c from (i, j) and every operation in that type, the way the harness
// computes it in double. The report runs it in float, double, long double and
// __float128 to set the other machine formats beside double.
#include <array>

#include "lab_rules.h"
#include "report_data.h"

// The values one format computes for a point: each round's real and imaginary
// parts and |z|², widened to __float128 (which holds every value of the four
// formats exactly), and the first round whose |z|² escapes.
struct format_rounds {
  std::array<__float128, lab::rounds_per_point> re{}, im{}, z2{};
  int escape_round = lab::rounds_per_point;  // rounds_per_point for never
};

// The harness's rounds in type T: an escaped z stays where it was, so later
// rounds repeat its values.
// c of grid point (i, j) in type T, as the harness computes it in double.
template <typename T>
std::array<T, 2> grid_c_in(int i, int j) {
  const T x_min = T(lab::x_min.value), x_max = T(lab::x_max.value), y_max = T(lab::y_max.value),
          y_min = T(lab::y_min.value);
  const T dx = (x_max - x_min) / T(lab::grid_width);
  const T dy = (y_max - y_min) / T(lab::grid_height);
  const T delta = lab::pitch(dx, dy);
  return {T(i) * delta + x_min, y_max - T(j) * delta};
}

template <typename T>
format_rounds iterate_in(int i, int j) {
  const auto [x0, y0] = grid_c_in<T>(i, j);
  format_rounds out;
  T zr = T(0), zi = T(0);
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    T real = zr * zr - zi * zi + x0;
    T imag = (T(2) * zr) * zi + y0;
    T z2 = real * real + imag * imag;
    out.re[k] = real;
    out.im[k] = imag;
    out.z2[k] = z2;
    if (!lab::escaped(z2, T(lab::escape_bound.value))) {
      zr = real;
      zi = imag;
    } else {
      // z stays where it was: every later round computes the same values.
      out.escape_round = k;
      for (int later = k + 1; later < lab::rounds_per_point; ++later) {
        out.re[later] = out.re[k];
        out.im[later] = out.im[k];
        out.z2[later] = out.z2[k];
      }
      break;
    }
  }
  return out;
}
