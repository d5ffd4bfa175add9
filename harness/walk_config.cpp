/*
 * Fills in a run's absent options, clamps its ranges to the grid and settles the worker count.
 */
#include "walk_config.h"

#include <algorithm>

#include "jobs.h"
#include "parallel_walk.h"

walk_plan plan_walk(const walk_config& config) {
  walk_plan plan{};
  plan.width = config.width;
  plan.height = config.height;
  plan.first_column = std::max(config.first_column, 0);
  plan.end_column = std::min(config.end_column.value_or(config.width), config.width);
  plan.first_row = std::clamp(config.first_row, 0, config.height);
  // The lower bound is first_row, so first_row 30 with end_row 10 gives 30 and 30, an empty range.
  plan.end_row = std::clamp(config.end_row.value_or(config.height), plan.first_row, config.height);
  plan.wait_for_key = config.wait_for_key;
  const int jobs = jobs_within_address_space(config.jobs ? *config.jobs : jobs_from_environment());
  plan.workers = jobs > 1 ? std::min(jobs, max_workers) : 0;
  return plan;
}
