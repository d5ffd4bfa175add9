#pragma once
// The places in the grid walk where the decimal work joins the frame. The frame
// itself only iterates in machine double; an implementation of this interface
// adds the other arithmetics. The defaults do nothing, so a bare
// walk_extensions gives the machine-only walk.
#include "lab_constants.h"

// What a decimal round answers: go on, the point escaped, or the program ends
// with exit_code.
enum class round_step { go_on, escaped, program_ends };
struct round_answer {
  round_step step = round_step::go_on;
  int exit_code = 0;  // the program's, when step is program_ends
};
constexpr round_answer round_go_on{round_step::go_on, 0};
constexpr round_answer round_escaped{round_step::escaped, 0};
constexpr round_answer round_ends_program(int exit_code) {
  return {round_step::program_ends, exit_code};
}

// The exit code of a walk that memory ended: a reference check without its
// buffers, or a column that the writer alone cannot hold.
constexpr int exit_out_of_memory = -2;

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
  // After the machine step of round k.
  virtual round_answer decimal_round(int /*k*/) { return round_go_on; }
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
