#pragma once
// What the harness asks of its operating system beyond the C++ library: the
// processors it may use, the limit on its address space, hints for memory and
// thread priority. host_posix.cpp answers on Linux, host_windows.cpp on
// Windows; every answer may be "don't know" and every hint may be refused.
#include <cstddef>

// The processors this process may run on (its affinity mask), at least 1.
int host_processors();

// The limit on the address space in bytes, or -1 when there is none.
long long host_address_space_limit();

// The address space this process uses now, in bytes (0 when unknown).
long long host_address_space_used();

// Asks for [begin, begin + size) to be backed by huge pages where whole ones fit.
void host_prefer_huge_pages(void* begin, std::size_t size);

// Lowers the calling thread's priority by steps (nice steps on Linux).
void host_lower_thread_priority(int steps);

// Makes every thread allocate from one malloc arena (where there are several).
void host_share_one_malloc_arena();
