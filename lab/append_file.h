#pragma once
// Text files as every program appends to them: opened for appending (the
// system puts each write at the end of the file, whoever else writes there),
// created with the usual permissions, never truncated; a group of lines goes
// out with one write call, so that two programs appending to the same file
// interleave whole groups at worst, never parts of lines. On Windows each
// line end is written as CR LF, as fopen's "at" writes it.
#include <fcntl.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

namespace lab {

// How a text file is opened for appending. Binary on Windows: the line ends
// are made there by file_text, since the C runtime's text mode converts in
// pieces of a few hundred bytes, one system call each (under Wine each a
// round trip to its server), which made Pellinor's writer the slow part of
// a run with many workers.
#ifdef _WIN32
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_BINARY | O_NOINHERIT;
#else
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
#endif

// Opens name for appending, through open_output (a named pipe, a device or a
// socket is refused at once); -1 and errno when it cannot.
int open_append(const char* name);

// The lines of text as a file opened with append_flags gets them: on Windows
// with each "\n" as "\r\n" (a "\r" before it is kept, as text mode keeps
// it), put in room; elsewhere the text itself. Throws std::bad_alloc when
// room cannot hold them.
std::string_view file_text(const char* text, std::size_t size, std::string& room);

// Hands the lines of text, as file_text makes them, to write(data, size),
// which returns 0 or an error; returns the first error. One call, or where
// there is no memory for the whole (only on Windows), one per piece of a
// buffer on the stack: the same bytes, and no allocation that could fail in
// a destructor's write.
template <class Write>
int write_file_text(const char* text, std::size_t size, Write write) {
  std::string room;
  try {
    const std::string_view lines = file_text(text, size, room);
    return write(lines.data(), lines.size());
  } catch (const std::bad_alloc&) {
  }
  char piece[4096];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n') piece[used++] = '\r';
    piece[used++] = text[i];
    if (used + 2 > sizeof piece || i + 1 == size) {
      if (int error = write(piece, used)) return error;
      used = 0;
    }
  }
  return 0;
}

// Writes size bytes to fd with one write call, more only when the system
// takes less (a signal, a file-size limit); returns 0 or the error that
// stopped it.
int write_fully(int fd, const char* text, std::size_t size);

// Closes fd; returns 0 or the error the close reported.
int close_file(int fd);

}  // namespace lab
