#pragma once
// The summary of a run as labelled facts, shared by the page and summary.csv.
#include <string>
#include <vector>

#include "report_input.h"

struct summary_fact {
  std::string key;    // short name, as summary.csv gives it
  std::string label;  // what the page shows
  std::string value;
};

std::vector<summary_fact> summary_facts(const report_input& in);

// How the run ended, in words.
std::string run_ending(const report_input& in);

// Why the report shows fewer points than the run computed, in words; empty
// when it shows them all.
std::string partial_reason(const report_input& in);

// Where the lines of log_zero.txt come from: the equality inside every reference
// check that passed, and the type II equality inside each comparison of the two
// decimal types (three a round); what is left has no known source.
struct zero_origin {
  long reference_checks = 0;
  long type_comparisons = 0;
  long other = 0;
};
zero_origin zero_test_origin(const report_input& in);

// Rounds logged by the complete points.
long rounds_logged(const report_input& in);
