#pragma once
// What a run of the harness asks for, and the walk it comes to.
#include <optional>

#include "lab_constants.h"
#include "walk_plan.h"

constexpr int default_first_column = 22;

// What one run asks for. The defaults are the program's; tests narrow the range.
struct walk_config {
  int width = lab::grid_width;
  int height = lab::grid_height;
  int first_column = default_first_column;
  // Columns from end_column on are not walked at all (none: the whole width).
  std::optional<int> end_column;
  // Rows before first_row and from end_row on are walked as skipped rows
  // (none: to the last row).
  int first_row = 0;
  std::optional<int> end_row;
  // Reads one character after the prompt (the program); tests switch it off.
  bool wait_for_key = true;
  // Columns computed at once (none: PELLINOR_JOBS or the default); one is the
  // sequential walk.
  std::optional<int> jobs;
};

// The walk config asks for: its ranges clamped to the grid, and the workers
// that its jobs (else PELLINOR_JOBS, else one per available processor) come
// to within the walk's cap and the room of the address space.
walk_plan plan_walk(const walk_config& config);
