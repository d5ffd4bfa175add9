#include "decimal_hooks.h"

#include <cstdio>
#include <cstdlib>

#include "decimal_output.h"
#include "zero_log.h"

namespace {
decimal_hooks installed;
}  // namespace

void set_decimal_hooks(const decimal_hooks& hooks) { installed = hooks; }

const decimal_hooks& installed_decimal_hooks() { return installed; }

void decimal_end_program(int status) {
  if (installed.end_program) installed.end_program(status);
  std::fflush(stdout);
  std::exit(status);
}

void decimal_zero_found(const char* digits) {
  if (installed.zero_found) {
    installed.zero_found(digits);
    return;
  }
  zero_log_line(digits);
}

void decimal_no_memory_line(const char* text) {
  if (installed.memory_exhausted) installed.memory_exhausted();
  decimal_error_line(text);
}
