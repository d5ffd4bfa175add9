#include "text_format.h"

#include <cstdarg>
#include <cstdio>

// Formats straight into the string's spare room; when that is too small it
// grows the string to the exact size and formats once more.
void appendf(std::string& out, const char* format, ...) {
  const std::size_t at = out.size();
  std::size_t room = out.capacity() - at;
  if (room < 256) room = 256;
  out.resize(at + room);
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(&out[at], room, format, args);
  va_end(args);
  if (n < 0) {
    out.resize(at);
  } else if (static_cast<std::size_t>(n) < room) {
    out.resize(at + static_cast<std::size_t>(n));
  } else {
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}
