#pragma once
// Program-wide constants of the viewer: the region's bounds in both decimal
// types (from the laboratory's constants, lab_constants.h), built by static
// initialisation before the program's entry runs and destroyed at exit.
#include "my_floatI.h"
#include "my_floatII.h"

// The region: real axis x_min..x_max, imaginary axis y_min..y_max.
extern const my_floatI x_min_I, x_max_I, y_max_I, y_min_I;
extern const my_floatII x_min_II, x_max_II, y_max_II, y_min_II;
