#include "host.h"

#include <windows.h>

#include <cstdlib>

// Large pages need a privilege that ordinary users lack; the default pages serve.
void host_prefer_huge_pages(void*, std::size_t) {}

// Windows has fewer priority levels than nice has steps: any lowering is one level.
void host_lower_thread_priority(int steps) {
  if (steps > 0) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

// The C runtime's heap is the process heap, one for all threads.
void host_share_one_malloc_arena() {}
