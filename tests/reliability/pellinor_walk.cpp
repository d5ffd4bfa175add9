// Runs Pellinor's walk over a chosen block of the grid, as the program would:
//   pellinor_walk <first column> <end column> <end row>
// Columns from <first column> to before <end column> are computed, rows from 0 to
// before <end row>; standard input is not read. Returns the walk's exit code.
#include <cstdio>
#include <cstdlib>

#include "pellinor.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <first column> <end column> <end row>\n", argv[0]);
    return 2;
  }
  walk_config config;
  config.first_column = std::atoi(argv[1]);
  config.end_column = std::atoi(argv[2]);
  config.end_row = std::atoi(argv[3]);
  config.wait_for_key = false;
  return run_pellinor_program(config);
}
