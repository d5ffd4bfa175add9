/*
 * Turns the command line into the first column to compute, reading the argument digit by digit
 * with a clamp and falling back to a default without one.
 */
#include "arguments.h"

#include <climits>

#include "walk_config.h"

namespace {
bool is_atoi_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int parse_int_like_atoi(const char* text) {
  const char* p = text;
  while (is_atoi_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Accumulate the magnitude, stopping once it is past what an int can hold.
  const long long limit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    // Clamping after each digit keeps the next multiplication by ten well inside long long,
    // however many digits follow.
    if (magnitude > limit) magnitude = limit;
  }
  // The clamp is INT_MAX + 1, so its negation is exactly INT_MIN.
  if (negative) return static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

bool arguments_accepted(int argc) { return argc <= 2; }

int first_column_from_arguments(int argc, const char* const* argv) {
  if (argc == 2) return parse_int_like_atoi(argv[1]);
  return default_first_column;
}
