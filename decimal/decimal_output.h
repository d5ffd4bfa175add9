#pragma once
// Where the decimal library's own output goes: the allocation trace and the
// "ERROR:" lines, both meant for standard output.
//
// The trace is switched at run time in a library built with DECIMAL_TRACE=1
// (on until told otherwise); with DECIMAL_TRACE=0 it is off for good. While
// the trace is on, the operators run the digit-by-digit algorithms whose steps
// it describes; while it is off, the word kernels.
//
// A thread can capture its output into a string instead (decimal_capture),
// so that work done ahead on another thread can be written later, in order.
#include <string>

#ifndef DECIMAL_TRACE
#define DECIMAL_TRACE 0
#endif

namespace decimal_output_detail {
bool trace_flag();
}

// Whether trace lines are written (and the digit algorithms used).
inline bool decimal_trace_on() { return DECIMAL_TRACE && decimal_output_detail::trace_flag(); }

// Switches the trace; no effect in a build without it. Change it only while no
// other thread computes.
void set_decimal_trace(bool on);

// Formats one trace line to standard output, or into this thread's capture.
void decimal_trace_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes text and an end of line to std::cout (flushed), or into this thread's
// capture.
void decimal_error_line(const std::string& text);

// From now on this thread's trace and error lines are appended to *sink
// (nullptr: written again); returns the sink that was in force.
std::string* decimal_capture(std::string* sink);
