#pragma once
// The page of a pellinor-study folder: the answer first, maps of the truth and
// of each format's wrong decisions, digits and c's share on Re/Im axes, a table
// per format, and the CSV files. It reads study.json and points.csv only.
#include <string>

#include "report_run.h"

// True when folder holds a study (its study.json names pellinor-study).
bool is_study_folder(const std::string& folder);

// Reads the study folder and writes its report (options.out_folder or
// <folder>/report), with report_run's exit codes.
int run_study_report(const report_options& options);
