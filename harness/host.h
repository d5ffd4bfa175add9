#pragma once
// What the harness asks of its operating system beyond the C++ library and
// what every program asks about (host_resources.h): a hint for malloc.
// host_posix.cpp answers on Linux, host_windows.cpp on Windows; the hint may be
// refused.

// Makes every thread allocate from one malloc arena (where there are several).
void host_share_one_malloc_arena();
