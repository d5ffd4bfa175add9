#pragma once
// Failing digit-string allocations on demand, through the decimal library's
// test seam (set_digit_string_fault): every digit-string allocation of the
// test program is counted here, per thread, and the chosen one fails.
// Including this header installs the hook at start-up.
#include <cstddef>

#include "digit_alloc.h"

namespace decimal_fault {
namespace detail {

inline thread_local long countdown = 0;  // 0: none is to fail
inline thread_local long made = 0;

inline bool counting_fault(std::size_t) {
  ++made;
  return countdown != 0 && --countdown == 0;
}

inline const bool installed = (set_digit_string_fault(counting_fault), true);

}  // namespace detail

// Makes the n-th digit-string allocation from now fail (1 = the next one);
// 0 cancels. One failure only; the state is per thread.
inline void fail_nth_allocation(long n) { detail::countdown = n > 0 ? n : 0; }

// Number of digit-string allocations made by this thread so far.
inline long allocations_made() { return detail::made; }

}  // namespace decimal_fault
