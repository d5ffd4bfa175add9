#pragma once
// Where the decimal library's own output goes: the allocation trace and the
// "ERROR:" lines, both meant for standard output.
//
// The trace is switched at run time in a library built with DECIMAL_TRACE=1
// (on until told otherwise); with DECIMAL_TRACE=0 it is off for good. While
// the trace is on, the operators run the digit-by-digit algorithms whose steps
// it describes; while it is off, the word kernels.
//
// A thread can capture its output into a buffer instead (decimal_capture),
// so that work done ahead on another thread can be written later, in order.
#include <cstddef>
#include <cstring>
#include <string>

#include "trace_buffer.h"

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

// A run of characters in a trace line whose length is known (a digit string,
// "true"); printed as printf's "%s" prints it.
struct trace_text {
  const char* data;
  std::size_t size;
};
// The text of s, measured; a null s reads "(null)", as printf has it.
inline trace_text trace_string(const char* s) {
  return s ? trace_text{s, std::strlen(s)} : trace_text{"(null)", 6};
}

// A string literal as a trace_text.
template <std::size_t N>
constexpr trace_text trace_literal(const char (&s)[N]) {
  return trace_text{s, N - 1};
}

namespace decimal_output_detail {
// Where a line of at most n bytes is formatted: the end of this thread's
// capture, or a buffer of the thread's own for standard output.
char* line_room(std::size_t n);
// The line ends at end: kept in the capture, or written to standard output.
void line_done(char* end);

// Each piece's most bytes, and its bytes written at `at` (returning the end),
// as printf prints "%s" (a literal or trace_text), "%p" and "%d".
template <std::size_t N>
constexpr std::size_t bound(const char (&)[N]) { return N - 1; }
constexpr std::size_t bound(const trace_text& t) { return t.size; }
constexpr std::size_t bound(const void*) { return 2 + 2 * sizeof(void*); }
constexpr std::size_t bound(int) { return 11; }

template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}
inline char* put(char* at, const trace_text& t) {
  std::memcpy(at, t.data, t.size);
  return at + t.size;
}
char* put(char* at, const void* address);
char* put(char* at, int number);
}  // namespace decimal_output_detail

// Writes one trace line made of the pieces (string literals, trace_text,
// addresses as const void*, int) to standard output or into this thread's
// capture, byte for byte as printf would with "%s", "%p" and "%d".
template <typename... Pieces>
void decimal_trace_line(const Pieces&... pieces) {
  using namespace decimal_output_detail;
  char* at = line_room((bound(pieces) + ... + std::size_t{0}));
  ((at = put(at, pieces)), ...);
  line_done(at);
}

// Writes text and an end of line into this thread's capture, or else where the
// program's error_line hook writes it (decimal_hooks.h; by default std::cout,
// flushed).
void decimal_error_line(const std::string& text);

// From now on this thread's trace and error lines are appended to *sink
// (nullptr: written again); returns the sink that was in force.
TraceSink* decimal_capture(TraceSink* sink);
