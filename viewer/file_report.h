#pragma once
// The viewer's text files: a failure to open or write one is said once per
// file and process, on standard error, with the reason; the computation goes
// on as if the lines had been written.
#include <cstddef>

// Writes "Quorvane: cannot write PATH: REASON" to standard error the first
// time it is called for path; later calls for the same path do nothing.
// Standard output is named "standard output".
void report_file_failure(const char* path, int error_number);

// Whether any output has failed so far (the program's status says so).
bool any_output_failed();

// The status of a program whose outputs failed, as the harness's.
constexpr int kExitOutputFailed = 74;

// Appends size bytes of text to the file path with one opening in append text
// mode (a named pipe or a device is refused at once) and closes it; a failure is reported (above) and the text dropped.
// Returns whether the file opened.
bool append_text(const char* path, const char* text, std::size_t size);

// append_text for a NUL-terminated line.
bool append_line(const char* path, const char* line);
