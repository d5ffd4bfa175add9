#pragma once
// The numbers behind each figure, as CSV files in the report folder.
#include <string>

#include "report_input.h"

// Writes the charts' numbers into `folder`: survivors.csv, agreement.csv and
// growth.csv. False (with `error`) on failure.
bool write_chart_csv(const std::string& folder, const report_input& in, std::string& error);

// Writes rounds.csv, one row per logged round, into `folder`. False (with
// `error`) on failure.
bool write_rounds_csv(const std::string& folder, const report_input& in, std::string& error);

// Writes the tables into `folder`: points.csv, wrong.csv, zero_tests.csv and
// summary.csv. False (with `error`) on failure.
bool write_table_csv(const std::string& folder, const report_input& in, std::string& error);
