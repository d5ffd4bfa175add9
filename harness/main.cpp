// Pellinor: walks the grid from the column given as the one argument (22 by
// default) and returns the walk's exit code; more arguments are refused.
#include <cstdio>

#include "arguments.h"
#include "pellinor.h"
#include "standard_descriptors.h"

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  if (!arguments_accepted(argc)) {
    std::fputs(usage_line, stderr);
    return exit_usage;
  }
  walk_config config;
  config.first_column = first_column_from_arguments(argc, argv);
  return run_pellinor_program(config);
}
