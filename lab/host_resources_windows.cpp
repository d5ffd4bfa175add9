#include "host_resources.h"

#include <windows.h>
#include <psapi.h>

#include <bitset>
#include <climits>

namespace lab {

int processors_available() {
  DWORD_PTR process_mask = 0, system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) {
    const auto count = std::bitset<sizeof(DWORD_PTR) * CHAR_BIT>(process_mask).count();
    if (count > 0) return static_cast<int>(count);
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

// A job object's memory limit would be the counterpart of RLIMIT_AS; a process
// started without one has none, and an exhausted commit charge shows as failed
// allocations, which the programs handle as they do under the Linux limit.
long long address_space_limit() { return -1; }

long long address_space_used() {
  PROCESS_MEMORY_COUNTERS counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long long>(counters.PagefileUsage);
}

// Each thread has a heap of its own (host_allocator_windows.cpp), and Windows
// sets no limit on the address space that they would have to share.
void share_one_malloc_arena() {}

// Large pages need a privilege that ordinary users lack; the default pages serve.
void prefer_huge_pages(void*, std::size_t) {}

}  // namespace lab
