#include "pellinor.h"

#include <memory>
#include <new>

#include "console.h"
#include "decimal_hooks.h"
#include "decimal_rounds.h"
#include "gmp_memory.h"
#include "host_resources.h"
#include "jobs.h"
#include "output.h"
#include "parallel_walk.h"

namespace {

// The decimal library's lines go with the rest of the harness's output (its
// zeros to log_zero.txt through the same writer), its shortage of memory
// marks the column it happened in, and its end of the
// program ends the walk after everything before that point is written.
void install_decimal_hooks() {
  decimal_hooks hooks;
  hooks.end_program = walk_end_program;
  hooks.error_line = output_library_error_line;
  hooks.zero_found = output_zero_line;
  hooks.memory_exhausted = output_library_out_of_memory;
  set_decimal_hooks(hooks);
}

}  // namespace

int run_pellinor(const walk_config& config) {
  decimal_rounds decimal;
  int code = run_walk_parallel(plan_walk(config), decimal,
                               [] { return std::make_unique<decimal_rounds>(); });
  return code == 0 && output_files_failed() ? exit_lost_log : code;
}

int run_pellinor_program(const walk_config& config) {
  install_stop_signals();
  ignore_file_size_signal();
  install_decimal_hooks();
  // A worker whose GMP numbers find no memory stops, and the walk goes on.
  lab::gmp_allocation_throws();
  // Under a limit on the address space, each thread's own malloc arena would
  // reserve 64 MB of it: all threads share the one arena then.
  if (address_space_limited()) lab::share_one_malloc_arena();
  return run_pellinor(config);
}
