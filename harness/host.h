#pragma once
// What the harness asks of its operating system beyond the C++ library and
// the processors and address space that every program asks about
// (host_resources.h): how its threads share the heap. host_posix.cpp answers
// on Linux, host_windows.cpp on Windows.

// Makes every thread allocate from one malloc arena (where there are several).
void host_share_one_malloc_arena();
