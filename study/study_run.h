#pragma once
// A whole study from its command line: the parameters, the folder, the blocks
// in order, study.json and timing.json, the exit status.
#include <string>
#include <vector>

// Exit statuses: 0 done; 2 a bad argument (one line); 74 an output that could
// not be written (named), with what was written before intact; 128 + the
// signal when SIGINT, SIGTERM or SIGHUP stopped it (points.csv then ends with
// a whole row, and study.json says so).
constexpr int study_done = 0, study_usage = 2, study_output_failed = 74;

int run_study(const std::vector<std::string>& args);
