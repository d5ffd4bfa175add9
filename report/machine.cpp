#include "machine.h"

machine_rounds machine_iterate(int i, int j) {
  const double x_min = -2.25, x_max = 2.25, y_max = 2.0, y_min = -2.0;
  const double dx = (x_max - x_min) / grid_width;
  const double dy = (y_max - y_min) / grid_height;
  const double delta = dx > dy ? dx : dy;
  const double x0 = i * delta + x_min;
  const double y0 = y_max - j * delta;
  machine_rounds out;
  double zr = 0.0, zi = 0.0;
  for (int k = 0; k < rounds_per_point; ++k) {
    double real = zr * zr - zi * zi + x0;
    double imag = (2.0 * zr) * zi + y0;
    double z2 = real * real + imag * imag;
    out.real[k] = real;
    out.imag[k] = imag;
    out.z2[k] = z2;
    if (!(z2 > 4.0)) {
      zr = real;
      zi = imag;
    } else if (out.escape_round == rounds_per_point) {
      out.escape_round = k;
    }
  }
  return out;
}
