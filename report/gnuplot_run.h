#pragma once
// Runs gnuplot on a script of the report, its pictures drawn by several
// processes side by side.
#include <string>

// Writes folder/<name>.gp with `text` and draws its pictures in `folder` with
// up to `processes` gnuplot processes at once (the script cut by gnuplot_parts,
// consecutive pictures to each), their messages in <name>.log (removed when
// empty), each within the time bound of PELLINOR_REPORT_GNUPLOT_SECONDS (120 s
// unless set). False, with `error` saying what happened to the first process
// that failed, when gnuplot cannot be started, runs out of time, is killed,
// fails, or leaves any file of the script's `set output` lines without a PNG.
bool run_gnuplot(const std::string& folder, const std::string& name, const std::string& text, int processes,
                 std::string& error);
