#pragma once
// Everything the report is written from.
#include <string>

#include "map_extremes.h"
#include "precision_analysis.h"
#include "report_data.h"

struct report_input {
  std::string run_folder;
  log_summary log;
  zero_summary zero;
  stdout_summary out;
  ending_summary ending;
  long points_lost = 0;   // computed by the run but not in its log (a log that could not be written whole)
  lab_findings findings;  // from log's points and rounds
  map_marks marks;        // the points the maps mark, from log's points and rounds
};
