// Runs Pellinor's walk, as the program does, over a block of the grid:
//   pellinor_range <first column> <end column> [<first row> <end row>]
// Columns from <first column> to before <end column> are computed, and of them
// the rows from <first row> (default 0) to before <end row> (default all).
// Standard input is not read. Returns the walk's exit code.
#include <cstdio>
#include <cstdlib>

#include "pellinor.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s <first column> <end column> [<first row> <end row>]\n",
                 argv[0]);
    return 2;
  }
  walk_config config;
  config.first_column = std::atoi(argv[1]);
  config.end_column = std::atoi(argv[2]);
  if (argc == 5) {
    config.first_row = std::atoi(argv[3]);
    config.end_row = std::atoi(argv[4]);
  }
  config.wait_for_key = false;
  return run_pellinor_program(config);
}
