#pragma once
// Pellinor's machine-double iteration of one grid point, recomputed: the report
// needs the exact doubles, which the log's 32 fixed decimals do not always give.
#include <array>

#include "report_data.h"

struct machine_rounds {
  std::array<double, lab::rounds_per_point> real{}, imag{}, z2{};  // as each round logs them
  int escape_round = lab::rounds_per_point;  // first round with z² > 4, rounds_per_point for never
};

// Runs the machine rounds of point (i, j) of the laboratory's grid the way the
// harness does: an escaped z stays where it was, so later rounds repeat its z².
machine_rounds machine_iterate(int i, int j);
