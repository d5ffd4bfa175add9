#pragma once
// The program: read a run's folder, write its report.
#include <string>

struct report_options {
  std::string run_folder;
  std::string out_folder;  // empty: <run_folder>/report
  int jobs = 0;            // 0: one thread per processor the process may run on
};

// Exit codes of pellinor-report.
constexpr int report_ok = 0;
constexpr int report_bad_input = 1;   // no report written
constexpr int report_usage = 2;
constexpr int report_partial = 3;     // a cut-off log: a partial report was written

// Reads the run folder and writes the report; messages go to standard error.
int run_report(const report_options& options);
