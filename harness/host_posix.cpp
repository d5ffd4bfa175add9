/*
 * Caps glibc's malloc at one arena; a refusal goes unreported.
 */
#include "host.h"

#include <malloc.h>

void host_share_one_malloc_arena() { mallopt(M_ARENA_MAX, 1); }
