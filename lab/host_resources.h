#pragma once
// What every program asks of its operating system to size its workers: the
// processors it may use and the room left in its address space; and a hint for
// its largest buffers.
// host_resources_posix.cpp answers on Linux, host_resources_windows.cpp on
// Windows; every answer may be "don't know".

#include <cstddef>

namespace lab {

// The processors this process may run on (its affinity mask), at least 1.
int processors_available();

// The limit on the address space in bytes, or -1 when there is none.
long long address_space_limit();

// The address space this process uses now, in bytes (0 when unknown).
long long address_space_used();

// Makes every thread allocate from one malloc arena (where there are several):
// under a limit on the address space, each thread's own arena would reserve
// 64 MB of it. A hint; it may be refused.
void share_one_malloc_arena();

// Asks for [begin, begin + size) to be backed by huge pages where whole ones
// fit: fewer page faults for a buffer filled at once. A hint; it may be refused.
void prefer_huge_pages(void* begin, std::size_t size);

}  // namespace lab
