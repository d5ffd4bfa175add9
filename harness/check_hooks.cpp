/*
 * Holds both hooks' storage; null and 0 select no check.
 */
#include "check_hooks.h"

namespace check_hooks {
void (*before_check)(int, my_floatII&) = nullptr;
int deny_buffers_at_check = 0;
}  // namespace check_hooks
