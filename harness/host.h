#pragma once
// What the harness asks of its operating system beyond the C++ library and
// the processors and address space that every program asks about
// (host_resources.h): hints for memory. host_posix.cpp
// answers on Linux, host_windows.cpp on Windows; every hint may be refused.
#include <cstddef>

// Asks for [begin, begin + size) to be backed by huge pages where whole ones fit.
void host_prefer_huge_pages(void* begin, std::size_t size);

// Makes every thread allocate from one malloc arena (where there are several).
void host_share_one_malloc_arena();
