#include "host.h"

#include <malloc.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

void host_prefer_huge_pages(void* begin, std::size_t size) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (start + size) & ~(huge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void host_lower_thread_priority(int steps) {
  const id_t thread = static_cast<id_t>(gettid());
  errno = 0;
  const int nice_now = getpriority(PRIO_PROCESS, 0);
  if (errno != 0) return;
  setpriority(PRIO_PROCESS, thread, std::min(nice_now + steps, 19));
}

void host_share_one_malloc_arena() { mallopt(M_ARENA_MAX, 1); }

void host_on_exit(void (*handler)(int status, void*)) { on_exit(handler, nullptr); }

void host_wait_forever() {
  for (;;) pause();
}
