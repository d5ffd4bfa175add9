#pragma once
// The pitches a pass walks with: the horizontal and the vertical step and the
// larger of the two, in machine double and in both decimal types, for the
// pass's client size. A pass computes its own at its start; a pass run inside
// another (a paint dispatched while one is under way) hands its pitches to the
// enclosing pass when it ends, and the rest of that pass goes on with them.
#include "my_floatI.h"
#include "my_floatII.h"

struct PassPitches {
  double dx = 0.0, dy = 0.0, delta = 0.0;
  my_floatI dx_I, dy_I, delta_I;
  my_floatII dx_II, dy_II, delta_II;
};
