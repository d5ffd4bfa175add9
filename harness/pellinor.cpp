#include "pellinor.h"

#include <memory>

#include "decimal_rounds.h"
#include "jobs.h"
#include "parallel_walk.h"

int run_pellinor(const walk_config& config) {
  decimal_rounds decimal;
  const int jobs = config.jobs > 0 ? config.jobs : jobs_from_environment();
  if (jobs <= 1) return run_walk(config, decimal);
  return run_walk_parallel(config, decimal, [] { return std::make_unique<decimal_rounds>(); },
                           jobs);
}
