#pragma once
// The whole program behind main(): the frame with the decimal rounds filling
// its extension points.
#include "frame.h"

// Runs the harness as the program does and returns its exit code.
int run_pellinor(const walk_config& config);
