#pragma once
// Checks that a run's files belong together: the points of standard output are
// the log's, log_zero.txt holds as many zero tests as the log's checks and
// comparisons made, and the kept exit status fits how the files end.
//
// How far the files may differ follows from how Pellinor ends: a whole run
// (the key prompt, then 0, or the signal that ended it at the prompt) writes
// them all whole; a stop in a column leaves each at the end of a column, one
// file at most a column ahead; a run that ended 74 walked the whole grid but
// each output it names on standard error (every one when it names none, as
// when standard error's own file could not be written) may stop anywhere, and
// so may stdout.txt, which make run's tee writes beside them.
#include "report_input.h"

// True when the kept ending lets `output` be a prefix of any length of the
// run's (missing included).
bool output_may_be_short(const ending_summary& ending, run_output output);

// False, with `fault` naming the first file and line that disagrees, when they
// do not belong together.
bool run_files_agree(const report_input& in, input_fault& fault);

// The points the run computed that its log lacks: what a run that ended 74
// lost of log.txt (0 otherwise).
long points_lost_from_log(const report_input& in);
