#pragma once
// Program-wide values of the viewer: the region the image covers, the pixel
// pitches of the last supported pass (in machine double and in both decimal
// types), the colour of each escape round, and the supported client sizes
// with their step literals. The decimal values are built by static
// initialisation before the program's entry runs, and destroyed at exit.
#include "my_floatI.h"
#include "my_floatII.h"
#include "win32.h"

// The region: real axis x_min..x_max, imaginary axis y_min..y_max.
extern const double x_min, x_max, y_min, y_max;
extern const my_floatI x_min_I, x_max_I, y_max_I, y_min_I;
extern const my_floatII x_min_II, x_max_II, y_max_II, y_min_II;

// Horizontal pitch, vertical pitch and the larger of the two, as the last
// supported pass computed them (default-constructed before the first one).
extern double dx, dy, delta;
extern my_floatI dx_I, dy_I, delta_I;
extern my_floatII dx_II, dy_II, delta_II;

// Colour of a pixel that escapes in round k (0 to 9 are reachable).
constexpr int kRoundColourCount = 50;
extern const COLORREF round_colours[kRoundColourCount];

// A supported client size and its pitch literal, exactly 1/size.
struct ClientSizeStep {
  int size;
  const char* step;
};
constexpr int kClientSizeStepCount = 6;
extern const ClientSizeStep client_size_steps[kClientSizeStepCount];

// The step literal for a client width or height, or null when the size is not
// supported.
const char* step_literal_for(int size);
