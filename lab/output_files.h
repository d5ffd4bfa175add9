#pragma once
// How every program opens a file it writes by name (log.txt, log_zero.txt,
// draw_coordinates.txt, the viewer's image): never waiting. A named pipe, a
// device other than the null device, a socket or a folder under such a name is
// refused at once: opening a pipe would wait for a reader, and none of them
// keeps what is written the way a file does.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

namespace lab {

// The error a refused output gives (what opening a pipe without a reader gives
// without waiting).
constexpr int not_a_regular_file = ENXIO;

// open(2) of `path` with `flags` and `mode` that never waits; -1 and errno
// (not_a_regular_file for an output refused above) when it fails.
int open_output(const char* path, int flags, int mode = 0666);

// A text stream appending to `path`, as fopen(path, "at") but opened through
// open_output; nullptr and errno when it fails.
std::FILE* open_append_stream(const char* path);

// The reason for an error of open_output or of a write, for a message.
const char* output_error_text(int error);

// What follows "<program>: " in the line that names an output a program could
// not write (the report reads Pellinor's back by these words).
constexpr char cannot_write_words[] = "cannot write ";

// Puts "<program>: cannot write <name>: <reason>\n" (the reason from
// output_error_text) into line, cut to room - 1 bytes and NUL-terminated, with
// no allocation, for a program that may be short of memory; returns the
// whole line's length, as snprintf does.
std::size_t format_cannot_write(char* line, std::size_t room, const char* program, const char* name,
                                int error);

// The same line whole, for a name of any length.
std::string cannot_write_line(const char* program, const char* name, int error);

}  // namespace lab
