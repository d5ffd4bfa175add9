#include "host.h"

// The C runtime's heap is the process heap, one for all threads.
void host_share_one_malloc_arena() {}
