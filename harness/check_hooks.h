#pragma once
// Test-only entry points into the reference checks. Both are inert in the
// program: nothing in it sets them.
class my_floatII;

namespace check_hooks {
// When set, called with the check's number (1 to 6) and the my_floatII value
// just before that check runs; a test may change the value to make it fail.
extern void (*before_check)(int check, my_floatII& value);
// When set to a check's number, that check finds its buffers unobtainable.
extern int deny_buffers_at_check;
}  // namespace check_hooks
