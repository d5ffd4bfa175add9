#pragma once
// What one walk does, decided before it starts: the walk reads it as it is.

// The grid and the part of it a walk computes, and the workers that compute it.
// Invariants: 0 <= first_column, end_column <= width (no column is walked when
// first_column >= end_column); 0 <= first_row <= end_row <= height; workers
// from 0 (the writer computes every column) to max_workers (parallel_walk.h).
struct walk_plan {
  int width;
  int height;
  // Columns first_column to end_column - 1 are walked; the columns before
  // first_column are skipped through, the ones from end_column on never reached.
  int first_column;
  int end_column;
  // Rows outside first_row to end_row - 1 are walked as skipped rows.
  int first_row;
  int end_row;
  // Reads one character after the prompt (the program); tests switch it off.
  bool wait_for_key;
  // Threads computing columns ahead of the writer.
  int workers;
};
