#include "text_append.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// The longest "%.32lf" text: a sign, 309 integer digits, the point and 32
// fraction digits.
constexpr std::size_t fixed32_room = 1 + 309 + 1 + 32;

// Infinities and NaNs go through printf itself: how it spells them (a NaN's
// sign above all) differs between C libraries, and its text is the one meant.
void append_fixed32(std::string& out, double x) {
  char text[fixed32_room];
  if (!std::isfinite(x)) {
    const int n = std::snprintf(text, sizeof text, "%.32lf", x);
    if (n > 0) out.append(text, static_cast<std::size_t>(n));
    return;
  }
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 32);
  out.append(text, static_cast<std::size_t>(r.ptr - text));
}

void append_int(std::string& out, long long n) {
  char digits[24];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}
