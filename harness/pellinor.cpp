#include "pellinor.h"

#include <gmp.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "console.h"
#include "decimal_hooks.h"
#include "decimal_rounds.h"
#include "host.h"
#include "jobs.h"
#include "output.h"
#include "parallel_walk.h"

namespace {

// GMP's memory, with a failure thrown as std::bad_alloc instead of ending the
// process, so that a worker short of memory stops and the walk goes on.
void* gmp_allocate(std::size_t size) {
  void* p = std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* gmp_reallocate(void* p, std::size_t /*old_size*/, std::size_t size) {
  void* q = std::realloc(p, size);
  if (!q) throw std::bad_alloc();
  return q;
}

void gmp_free(void* p, std::size_t /*size*/) { std::free(p); }

// The decimal library's lines go with the rest of the harness's output, its
// shortage of memory marks the column it happened in, and its end of the
// program ends the walk after everything before that point is written.
void install_decimal_hooks() {
  decimal_hooks hooks;
  hooks.end_program = walk_end_program;
  hooks.error_line = output_library_error_line;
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
  mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
  // Under a limit on the address space, each thread's own malloc arena would
  // reserve 64 MB of it: all threads share the one arena then.
  if (address_space_limited()) host_share_one_malloc_arena();
  return run_pellinor(config);
}
