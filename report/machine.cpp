/*
 * Iterates one grid point in double arithmetic and repacks the rounds as machine_rounds.
 */
#include "machine.h"

#include "format_iterate.h"

machine_rounds machine_iterate(int i, int j) {
  format_rounds d = iterate_in<double>(i, j);
  machine_rounds out;
  for (int k = 0; k < lab::rounds_per_point; ++k) {
    // The iteration itself ran in double, so no wider result is rounded here.
    out.real[k] = static_cast<double>(d.re[k]);
    out.imag[k] = static_cast<double>(d.im[k]);
    out.z2[k] = static_cast<double>(d.z2[k]);
  }
  out.escape_round = d.escape_round;
  return out;
}
