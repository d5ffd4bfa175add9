#include "text_append.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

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

// Appends format with its arguments as printf would write them. %d, %s and %%
// are put in straight (strings copied into out); at any other conversion what
// was appended is taken back and the whole format goes through vsnprintf, via
// a per-thread scratch buffer that keeps the largest size seen.
void vappendf(std::string& out, const char* format, std::va_list args) {
  const std::size_t start = out.size();
  std::va_list simple;
  va_copy(simple, args);
  const char* text = format;
  const char* p = format;
  for (; *p; ++p) {
    if (*p != '%') continue;
    const char conversion = p[1];
    if (conversion != 'd' && conversion != 's' && conversion != '%') break;
    out.append(text, static_cast<std::size_t>(p - text));
    ++p;
    if (conversion == 'd') {
      append_int(out, va_arg(simple, int));
    } else if (conversion == 's') {
      const char* s = va_arg(simple, const char*);
      out.append(s ? s : "(null)");
    } else {
      out.push_back('%');
    }
    text = p + 1;
  }
  va_end(simple);
  if (!*p) {
    out.append(text, static_cast<std::size_t>(p - text));
    return;
  }
  out.resize(start);
  thread_local std::vector<char> scratch(4096);
  std::va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(scratch.data(), scratch.size(), format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) >= scratch.size()) {
    scratch.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(scratch.data(), scratch.size(), format, args);
  }
  out.append(scratch.data(), static_cast<std::size_t>(n));
}

void append_int(std::string& out, long long n) {
  char digits[24];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

void appendf(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vappendf(out, format, args);
  va_end(args);
}
