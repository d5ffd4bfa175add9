#pragma once
// A whole study from its command line: the parameters, the folder, the blocks
// in order, study.json and timing.json, the exit status.
#include <string>
#include <vector>

#include "study_summary.h"

// Exit statuses: 0 done; 2 a bad argument (one line); 74 an output that could
// not be written (named), with what was written before intact; 128 + the
// signal when SIGINT, SIGTERM or SIGHUP stopped it (points.csv then ends with
// a whole row, and study.json says so); 254 when memory ran out (the rows
// written by then are whole, and study.json says so).
constexpr int study_done = 0, study_usage = 2, study_output_failed = 74, study_out_of_memory = 254;

int run_study(const std::vector<std::string>& args);

// How far a study (or a shard of one) got.
struct run_state {
  bool complete = false;
  std::string stopped;  // why it ended early, empty when it did not
  long long rows = 0, columns = 0;
};

// study.json's text; `shard_member` (empty for a whole study) goes before the summary.
std::string study_json(const study_parameters& p, const study_summary& s, const run_state& r,
                       const std::string& shard_member = "");
