#pragma once
// One pixel of the image: the iteration z <- z^2 + c run side by side in
// machine double, my_floatI and my_floatII, up to ten rounds. After each round
// the decimal parts are cut with approx, the two decimal types are checked
// against each other, and the round is traced to log.txt; a disagreement shows
// a message box and the computation goes on. The round count comes from the
// my_floatII arithmetic alone and selects the pixel's colour.
#include "my_floatI.h"
#include "my_floatII.h"
#include "win32.h"

// Rounds a pixel gets at most; a pixel that survives all of them is black.
constexpr int kMaxRounds = 10;

// Computes and paints pixel (i, j) of hdc for the point c given in the three
// arithmetics, with the pass's pitches and its constants 2 and 4.0; returns
// the escape round (0 to 9), or 10 when |z|^2 never exceeded 4. Leaves every
// argument unchanged.
int iterate_pixel(HDC hdc, int i, int j, double x0, double y0, const my_floatI& x0I,
                  const my_floatI& y0I, const my_floatII& x0II, const my_floatII& y0II,
                  const my_floatI& delta_I, const my_floatII& delta_II, const my_floatI& two_I,
                  const my_floatI& four_I, const my_floatII& two_II, const my_floatII& four_II);

namespace pixel_iteration_testing {
// Called, when set, on every round's truncated my_floatII real part right after
// approx, so that a test can make the two decimal types disagree.
typedef void (*RealPartPerturbation)(int i, int j, int k, my_floatII& real_II_approx);
void set_real_part_perturbation(RealPartPerturbation hook);
}  // namespace pixel_iteration_testing
