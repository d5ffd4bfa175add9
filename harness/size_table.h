#pragma once
// The grid sizes the harness supports, each with the step between two pixels as
// a decimal literal and as a rational literal. Steps are looked up, never
// computed, so that every arithmetic starts from the same exact step.

struct size_steps {
  int size;
  const char* decimal_step;   // e.g. "0.002" for 500
  const char* rational_step;  // e.g. "1/500" for 500
};

// The row of the table for size, or nullptr when the size is not supported.
const size_steps* find_size_steps(int size);
