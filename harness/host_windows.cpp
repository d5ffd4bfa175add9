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

namespace {
void (*exit_handler)(int, void*) = nullptr;
}  // namespace

// The runtime does not tell an atexit handler the status. While a column runs,
// the one caller of exit() is the decimal library's end on an empty literal,
// whose status is -1; a return from main comes after the walk, when the
// handler has nothing to do.
void host_on_exit(void (*handler)(int status, void*)) {
  exit_handler = handler;
  std::atexit([] { exit_handler(-1, nullptr); });
}

void host_wait_forever() {
  for (;;) Sleep(INFINITE);
}
