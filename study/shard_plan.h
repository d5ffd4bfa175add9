#pragma once
// How a study is cut into shards: shard k of K computes one contiguous range of
// the grid's columns, the ranges chosen so that each shard's expected cost (not
// merely its number of columns) is about a K-th of the whole. Every process that
// computes the plan from the same study gets the same ranges.
#include <optional>
#include <string>
#include <vector>

#include "study_parameters.h"

// Shard `index` (from 1) of `count`.
struct shard_choice {
  int index = 1;
  int count = 1;
};

// Columns [first, end) of the grid.
struct column_range {
  int first = 0;
  int end = 0;
  bool operator==(const column_range& o) const { return first == o.first && end == o.end; }
};

// "k/K" with 1 <= k <= K <= 10000 as a shard, else empty.
std::optional<shard_choice> parse_shard_choice(const std::string& text);

// The expected cost of each column, from up to 64 evenly spread rows of it
// iterated in double: each point's rounds (a point inside the set costs every
// round, one that escapes early almost nothing) times the bits they need (64
// and log2 of the orbit's derivative by c), at least 1 per column.
std::vector<double> expected_column_costs(const study_parameters& p);

// The K contiguous ranges, in order, that cover every column once, each holding
// at least one column and about total/K of the cost. Needs 1 <= K <= columns.
std::vector<column_range> balanced_column_ranges(const std::vector<double>& costs, int count);

// The columns of one shard of the study, or the line that says why there is
// none ("--shard 5/8 needs a grid of at least 8 columns").
struct shard_columns_result {
  column_range columns;
  std::string error;
};
shard_columns_result shard_columns(const study_parameters& p, const shard_choice& shard);
