#pragma once
// Text files as every program appends to them: opened for appending (the
// system puts each write at the end of the file, whoever else writes there),
// created with the usual permissions, never truncated; a group of lines goes
// out with one write call, so that two programs appending to the same file
// interleave whole groups at worst, never parts of lines. On Windows the
// descriptor is in text mode, as fopen's "at" opens it: each line end is
// written as CR LF.
#include <fcntl.h>

#include <cstddef>

namespace lab {

// How a text file is opened for appending (text mode on Windows, as fopen's
// "at" opens there: each line end is written as CR LF).
#ifdef _WIN32
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_TEXT | O_NOINHERIT;
#else
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
#endif

// Opens name for appending, through open_output (a named pipe, a device or a
// socket is refused at once); -1 and errno when it cannot.
int open_append(const char* name);

// Writes size bytes to fd with one write call, more only when the system
// takes less (a signal, a file-size limit); returns 0 or the error that
// stopped it.
int write_fully(int fd, const char* text, std::size_t size);

// Closes fd; returns 0 or the error the close reported.
int close_file(int fd);

}  // namespace lab
