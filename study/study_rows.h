#pragma once
// The unit of a study's work: the formatted rows of a stretch of one column,
// with their summary. A column of up to rows_per_block rows is one block;
// taller columns are cut into blocks of that many rows, so that no unit's text
// grows with the grid. Blocks go out in column order, top to bottom.
#include <atomic>
#include <string>

#include "study_summary.h"

constexpr int rows_per_block = 4096;

struct rows_block {
  std::string text;  // the rows, each with its end of line
  study_summary summary;
  bool complete = false;  // false when `stop` cut it short (then text is to be dropped)
};

// How many blocks the study has, and which column and rows block `b` covers.
long long block_count(const study_parameters& p);
void block_rows(const study_parameters& p, long long b, int& column, int& row_begin, int& row_end);

// The rows of column i from row_begin to row_end (exclusive). Looks at `stop`
// (when given) before each point and gives up once it is set.
rows_block compute_rows(const study_parameters& p, int column, int row_begin, int row_end,
                        const std::atomic<bool>* stop = nullptr);
