#include "pellinor.h"

#include <memory>

#include "console.h"
#include "decimal_rounds.h"
#include "jobs.h"
#include "output.h"
#include "parallel_walk.h"

int run_pellinor(const walk_config& config) {
  decimal_rounds decimal;
  const int jobs = config.jobs > 0 ? config.jobs : jobs_from_environment();
  int code = jobs <= 1 ? run_walk(config, decimal)
                       : run_walk_parallel(config, decimal,
                                           [] { return std::make_unique<decimal_rounds>(); }, jobs);
  return code == 0 && output_files_failed() ? exit_lost_log : code;
}

int run_pellinor_program(const walk_config& config) {
  install_stop_signals();
  output_route_library_lines();
  return run_pellinor(config);
}
