#include "host.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

void host_prefer_huge_pages(void* begin, std::size_t size) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (start + size) & ~(huge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void host_share_one_malloc_arena() { mallopt(M_ARENA_MAX, 1); }
