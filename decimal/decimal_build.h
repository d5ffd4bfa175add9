#pragma once
// Per-program switches of the decimal library. They are set by the build (one
// library per program, see CMakeLists.txt); the defaults here only serve a
// stray compilation outside that build.
//   DECIMAL_TRACE    1: the allocation trace is compiled in; whether it is
//                       written is decided at run time (decimal_output.h)
//   DECIMAL_HARNESS  1: the cross-check harness's variant
#ifndef DECIMAL_TRACE
#define DECIMAL_TRACE 0
#endif
#ifndef DECIMAL_HARNESS
#define DECIMAL_HARNESS 0
#endif

#include "decimal_hooks.h"
#include "decimal_output.h"

// Writes one allocation trace line (the pieces of decimal_trace_line) when the
// trace is compiled in and switched on; compiles to nothing otherwise (the
// arguments are still type-checked).
#define DECIMAL_TRACE_LINE(...)                                \
  do {                                                         \
    if (decimal_trace_on()) decimal_trace_line(__VA_ARGS__);   \
  } while (0)

// An address as a trace line prints it.
inline const void* trace_address(const void* p) { return p; }
