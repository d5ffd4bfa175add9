#pragma once
// The one place where tests reach into a pass: hooks that the program never
// sets (each a null pointer or zero, read once per pixel or pass), set by a
// test before the passes it drives. They may be read on several threads at
// once.
#include <cstddef>

#include "my_floatII.h"

namespace viewer_test_seam {

// Called, when set, on every round's truncated my_floatII real part right after
// approx, so that a test can make the two decimal types disagree.
typedef void (*RealPartPerturbation)(int i, int j, int k, my_floatII& real_II_approx);
void set_real_part_perturbation(RealPartPerturbation hook);
RealPartPerturbation real_part_perturbation();

// Called, when set, on a worker's thread right before it computes pixel
// (i, j), so that a test can make the worker's allocations fail there.
typedef void (*WorkerPixelHook)(int i, int j);
void set_worker_pixel_hook(WorkerPixelHook hook);
WorkerPixelHook worker_pixel_hook();

// Bytes of waiting records beyond which no further unit starts, for the
// passes started from now on (0: the program's own bound).
void set_max_waiting_bytes(std::size_t bytes);
std::size_t max_waiting_bytes();

}  // namespace viewer_test_seam
