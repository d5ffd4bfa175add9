#include "host.h"

// Each thread has a heap of its own (lab/host_allocator_windows.cpp), and
// Windows sets no limit on the address space that they would have to share.
void host_share_one_malloc_arena() {}
