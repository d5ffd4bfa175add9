/*
 * Answers from the Linux kernel's view of the process: its affinity mask, its soft RLIMIT_AS and
 * /proc. Each query falls back to a plain value when the system refuses, so callers need no error
 * path.
 */
#include "host_resources.h"

#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <thread>

namespace lab {

int processors_available() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

long long address_space_limit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<long long>(limit.rlim_cur);
}

long long address_space_used() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long pages = 0;
  if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
  std::fclose(f);
  // The first number in statm is the whole virtual size, counted in pages.
  return pages * sysconf(_SC_PAGESIZE);
}

void share_one_malloc_arena() { mallopt(M_ARENA_MAX, 1); }

void prefer_huge_pages(void* begin, std::size_t size) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  // Start rounds up and end rounds down to 2 MiB: a 4 MiB buffer at 1 MiB gives first = 2 MiB and
  // last = 4 MiB, one whole page.
  const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (start + size) & ~(huge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace lab
