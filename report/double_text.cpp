/*
 * Prints a double with 32 decimals into a stack buffer and compares the result byte for byte with
 * the text.
 */
#include "double_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

bool is_fixed_32_text(std::string_view text, double value) {
  // The longest finite value takes a sign, 309 digits, a point and 32 decimals: 343 characters.
  char printed[400];
  std::size_t n = 0;
  if (std::isfinite(value)) {
    auto r = std::to_chars(printed, printed + sizeof printed, value, std::chars_format::fixed, 32);
    if (r.ec != std::errc()) return false;
    n = static_cast<std::size_t>(r.ptr - printed);
  } else {
    int written = std::snprintf(printed, sizeof printed, "%.32lf", value);
    if (written <= 0) return false;
    n = static_cast<std::size_t>(written);
  }
  return text == std::string_view(printed, n);
}
