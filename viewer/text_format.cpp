#include "text_format.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace {
// Room given to a line at first: most lines fit; a longer one is formatted a
// second time at its exact size.
constexpr std::size_t kFirstRoom = 512;
}  // namespace

// Formats straight onto the end of the string (growing it as std::string
// grows, so appending stays linear).
void appendf(std::string& out, const char* format, ...) {
  const std::size_t at = out.size();
  const std::size_t room = kFirstRoom;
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

void append_piece(std::string& out, int number) {
  char text[12];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, number);
  out.append(text, end.ptr);
}
