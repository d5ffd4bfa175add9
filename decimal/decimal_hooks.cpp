/*
 * Keeps one process-wide set of callbacks and sends the library's process-level events through it,
 * using built-in behaviour where a callback is null.
 */
#include "decimal_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "decimal_output.h"
#include "zero_log.h"

namespace {
decimal_hooks installed;

// The library's line for a digit string it could not have.
constexpr char no_memory_text[] = "ERROR:no memory space";
}  // namespace

void set_decimal_hooks(const decimal_hooks& hooks) { installed = hooks; }

const decimal_hooks& installed_decimal_hooks() { return installed; }

void decimal_end_program(int status) {
  // A hook that returns anyway falls through to the default exit, which keeps the [[noreturn]]
  // promise.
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

void decimal_no_memory_line(int site) {
  if (installed.memory_exhausted) installed.memory_exhausted();
  std::string line;
  // The 12 covers the space and the longest int, the 11 characters of -2147483648.
  line.reserve(sizeof no_memory_text + 12);  // one allocation for the whole line
  line.append(no_memory_text);
  if (site != 0) line.append(" ").append(std::to_string(site));
  decimal_error_line(line);
}
