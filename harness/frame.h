#pragma once
// The harness's frame: start-up, the grid walk with the machine-double rounds,
// the lines the frame writes itself, and the end prompt.
#include <atomic>

#include "walk_extensions.h"
#include "walk_plan.h"

// The start banner, one line.
extern const char* const banner_text;

// Runs the program's frame with ext filling the extension points and returns
// the exit code: 0 after a complete walk, -1 for an unsupported size, or the
// negative code with which a decimal round ended the program. This is the
// walk of parallel_walk.h without workers: each column is computed into
// memory and then written by the one writer, as there; plan.workers is not
// looked at.
int run_walk(const walk_plan& plan, walk_extensions& ext);

// The pieces of run_walk.

// Writes the banner, refuses an unsupported size (-1) and runs the decimal
// start-up (its log lines written together); returns 0 and the machine step
// in *delta when the walk can go on. Memory that the start-up cannot have is
// std::bad_alloc, with nothing of the start-up written.
int walk_start(const walk_plan& plan, walk_extensions& ext, double* delta);
// How a column's walk ended: all its points done, stopped by *cancel before a
// point, or a decimal round ended the program with exit_code (the column stops
// there).
enum class column_end { complete, cancelled, program_ends };
struct column_outcome {
  column_end end = column_end::complete;
  int exit_code = 0;  // the program's, when end is program_ends
};
// Column i as the walk runs it, from its column start to its column advance.
column_outcome walk_column(const walk_plan& plan, int i, double delta, walk_extensions& ext,
                           const std::atomic<bool>* cancel = nullptr);
// What follows a complete walk: the release, the prompt and the key wait
// (any key, see console.h).
int walk_end(const walk_plan& plan, walk_extensions& ext);

// The machine-double state of one point.
struct machine_point {
  double x0, y0, zr, zi;
};

// One machine round of round k: computes real, imag and z2 from the point's z,
// logs them, and takes them as the new z unless z2 has escaped.
void machine_round(machine_point& p, int k);
