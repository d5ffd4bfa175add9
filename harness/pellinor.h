#pragma once
// The whole program behind main(): the frame with the decimal rounds filling
// its extension points.
#include "frame.h"

// Runs the harness as the program does and returns its exit code: with one
// worker (config.jobs, else PELLINOR_JOBS, else one per available processor)
// the sequential walk, with more the parallel one, whose outputs are the same.
int run_pellinor(const walk_config& config);
