#pragma once
// What every program asks of its operating system to size its workers: the
// processors it may use and the room left in its address space.
// host_resources_posix.cpp answers on Linux, host_resources_windows.cpp on
// Windows; every answer may be "don't know".

namespace lab {

// The processors this process may run on (its affinity mask), at least 1.
int processors_available();

// The limit on the address space in bytes, or -1 when there is none.
long long address_space_limit();

// The address space this process uses now, in bytes (0 when unknown).
long long address_space_used();

}  // namespace lab
