#pragma once
// Checks that a run's files belong together: the points of standard output are
// the log's, log_zero.txt holds as many zero tests as the log's checks and
// comparisons made, and the kept exit status fits how the files end.
#include "report_input.h"

// False, with `fault` naming the first file and line that disagrees, when they
// do not belong together.
bool run_files_agree(const report_input& in, input_fault& fault);
