#pragma once
// The places in the grid walk where the decimal work joins the frame. The frame
// itself only iterates in machine double; an implementation of this interface
// adds the other arithmetics. The defaults do nothing, so a bare
// walk_extensions gives the machine-only walk.
#include "lab_constants.h"

// What a decimal round answers: go on, the point escaped, or (negative) the
// exit code that ends the program.
enum round_answer : int { round_go_on = 0, round_escaped = 1 };

class walk_extensions {
 public:
  virtual ~walk_extensions() = default;

  // Once, after the size test, with the step literals of the width and height.
  virtual void startup(const lab::size_step& /*width*/, const lab::size_step& /*height*/) {}
  // At the start of every column.
  virtual void column_start() {}
  // After every row, computed or skipped.
  virtual void row_advance() {}
  // After every column, computed or skipped.
  virtual void column_advance() {}
  // After the frame's point line and machine start.
  virtual void point_start() {}
  // After the machine step of round k: round_go_on, round_escaped or a negative
  // exit code.
  virtual int decimal_round(int /*k*/) { return round_go_on; }
  // After a complete walk.
  virtual void release() {}

  // Brings the state past a whole column that computes no point, for a walk
  // that jumps ahead: the same as its column start, one row advance per row
  // and its column advance, which is what this default does.
  virtual void skip_column(int height) {
    column_start();
    for (int j = 0; j < height; ++j) row_advance();
    column_advance();
  }
};
