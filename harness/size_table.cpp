/*
 * Finds a supported grid size by linear search; the returned row lies in a constant table and is
 * never freed.
 */
#include "size_table.h"

namespace {
const size_steps table[] = {
    {200, "0.005", "1/200"},   {250, "0.004", "1/250"}, {400, "0.0025", "1/400"},
    {500, "0.002", "1/500"},   {800, "0.00125", "1/800"}, {1000, "0.001", "1/1000"},
};
}  // namespace

const size_steps* find_size_steps(int size) {
  for (const size_steps& row : table)
    if (row.size == size) return &row;
  return nullptr;
}
