#pragma once
// The harness's frame: start-up, the grid walk with the machine-double rounds,
// the lines the frame writes itself, and the end prompt.
#include <atomic>

#include "lab_constants.h"
#include "walk_extensions.h"

constexpr int default_first_column = 22;

// What one run walks. The defaults are the program's; tests narrow the range.
struct walk_config {
  int width = lab::grid_width;
  int height = lab::grid_height;
  int first_column = default_first_column;
  // Columns from end_column on are not walked at all. Rows before first_row and
  // from end_row on are walked as skipped rows. -1 means the whole width / height.
  int end_column = -1;
  int first_row = 0;
  int end_row = -1;
  // Reads one character after the prompt (the program); tests switch it off.
  bool wait_for_key = true;
  // Workers computing columns at once; 0 takes PELLINOR_JOBS or the default.
  int jobs = 0;
};

// The start banner, one line.
extern const char* const banner_text;

// Runs the program's frame with ext filling the extension points and returns
// the exit code: 0 after a complete walk, -1 for an unsupported size, or the
// negative code with which a decimal round ended the program. This is the
// walk of parallel_walk.h without workers: each column is computed into
// memory and then written by the one writer, as there.
int run_walk(const walk_config& config, walk_extensions& ext);

// The pieces of run_walk.

// Writes the banner, refuses an unsupported size (-1) and runs the decimal
// start-up (its log lines written together); returns 0 and the machine step
// in *delta when the walk can go on. Memory that the start-up cannot have is
// std::bad_alloc, with nothing of the start-up written.
int walk_start(const walk_config& config, walk_extensions& ext, double* delta);
// Column i as the walk runs it, from its column start to its column advance.
// Returns 0, or the negative code that ended the program (the column stops
// there). When *cancel becomes true the column stops before its next point
// and walk_cancelled is returned.
constexpr int walk_cancelled = 1;
int walk_column(const walk_config& config, int i, double delta, walk_extensions& ext,
                const std::atomic<bool>* cancel = nullptr);
// What follows a complete walk: the release, the prompt and the key wait
// (any key, see console.h).
int walk_end(const walk_config& config, walk_extensions& ext);
// The last column the walk visits, plus one.
int walk_end_column(const walk_config& config);

// The machine-double state of one point.
struct machine_point {
  double x0, y0, zr, zi;
};

// One machine round of round k: computes real, imag and z2 from the point's z,
// logs them, and takes them as the new z unless z2 is above 4.
void machine_round(machine_point& p, int k);
