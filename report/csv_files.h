#pragma once
// The numbers behind each figure, as CSV files in the report folder.
#include <string>
#include <vector>

#include "report_input.h"

// Writes the charts' numbers into `folder`: survivors.csv, agreement.csv,
// growth.csv, histogram.csv, distribution.csv, escape_calls.csv and
// components.csv. False (with `error`) on failure.
bool write_chart_csv(const std::string& folder, const report_input& in, std::string& error);

// Writes rounds.csv, one row per logged round, into `folder`. False (with
// `error`) on failure.
bool write_rounds_csv(const std::string& folder, const report_input& in, std::string& error);

// Writes the tables into `folder`: points.csv, wrong.csv, zero_tests.csv and
// summary.csv. False (with `error`) on failure.
bool write_table_csv(const std::string& folder, const report_input& in, std::string& error);

// The columns of one of the charts' files above, in the order written (its
// header's names); empty for any other file.
std::vector<std::string> chart_csv_columns(const std::string& file);

// Where the column `name` of a chart's file is, counted from 1 as gnuplot
// counts; std::logic_error when the file has no such column.
int chart_csv_column(const std::string& file, const std::string& name);
