#pragma once
// The numbers behind each figure, as CSV files in the report folder.
#include <string>

#include "report_input.h"

// Writes points.csv, wrong.csv, survivors.csv, agreement.csv, growth.csv,
// zero_tests.csv and summary.csv into `folder`. False (with `error`) on failure.
bool write_csv_files(const std::string& folder, const report_input& in, std::string& error);
