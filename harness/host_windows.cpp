#include "host.h"

// Large pages need a privilege that ordinary users lack; the default pages serve.
void host_prefer_huge_pages(void*, std::size_t) {}

// The C runtime's heap is the process heap, one for all threads.
void host_share_one_malloc_arena() {}
