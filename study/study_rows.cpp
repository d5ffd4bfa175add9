#include "study_rows.h"

#include "point_row.h"

long long block_count(const study_parameters& p) {
  const long long per_column = (p.height + rows_per_block - 1) / rows_per_block;
  return per_column * p.width;
}

void block_rows(const study_parameters& p, long long b, int& column, int& row_begin, int& row_end) {
  const long long per_column = (p.height + rows_per_block - 1) / rows_per_block;
  column = static_cast<int>(b / per_column);
  row_begin = static_cast<int>(b % per_column) * rows_per_block;
  row_end = row_begin + rows_per_block < p.height ? row_begin + rows_per_block : p.height;
}

rows_block compute_rows(const study_parameters& p, int column, int row_begin, int row_end,
                        const std::atomic<bool>* stop) {
  rows_block out;
  out.text.reserve(static_cast<std::size_t>(row_end - row_begin) * 64 * (1 + p.studied_formats().size()));
  const grid_column shared = make_grid_column(p, column);
  // Each point that needs Arb starts at the bits the last one that needed it
  // took: the same guess whoever computes the block, so the same rows.
  long guess = 64;
  own_c_memo memo;
  for (int j = row_begin; j < row_end; ++j) {
    if (stop && stop->load(std::memory_order_relaxed)) return out;
    const grid_point g = make_grid_point(p, shared, j);
    const point_result r = study_point(g, p, guess, &memo);
    if (r.bits >= 64) guess = r.bits;
    append_point_row(out.text, p, g, r);
    out.summary.add(r, p);
  }
  out.complete = true;
  return out;
}
