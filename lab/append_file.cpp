/*
 * Wraps the descriptor calls for appended text; only file_text converts line ends, so write_fully
 * must be given text already converted.
 */
#include "append_file.h"

#include "output_files.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

namespace lab {

int open_append(const char* name) { return open_output(name, append_flags); }

std::string_view file_text(const char* text, std::size_t size, std::string& room) {
#ifdef _WIN32
  const char* end = text + size;
  room.clear();
  // Each newline gains one byte, so counting them first allows a single reservation: "a\nb\n"
  // takes 4 + 2 = 6.
  room.reserve(size + static_cast<std::size_t>(std::count(text, end, '\n')));
  for (const char* line = text; line != end;) {
    const char* line_end = std::find(line, end, '\n');
    room.append(line, line_end);
    if (line_end == end) break;
    room.append("\r\n", 2);
    line = line_end + 1;
  }
  return room;
#else
  (void)room;
  return std::string_view(text, size);
#endif
}

int write_fully(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const auto n = ::write(fd, text, static_cast<unsigned>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A zero return leaves size as it was and would loop forever, so it ends as an error.
    if (n == 0) return EIO;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int close_file(int fd) {
  // A close interrupted by a signal has still released the descriptor.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

}  // namespace lab
