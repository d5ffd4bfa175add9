#pragma once
// Failing digit-string allocations on demand, through the decimal library's
// test seam (set_digit_string_source): every digit string of the test program
// comes from malloc through here, counted per thread. Including this header
// installs the source at start-up.
#include <cstdlib>

#include "digit_alloc.h"

namespace decimal_fault {
namespace detail {

inline thread_local long countdown = 0;  // 0: none is to fail
inline thread_local long made = 0;

inline char* counting_source(std::size_t bytes) {
  ++made;
  if (countdown != 0 && --countdown == 0) return nullptr;
  return static_cast<char*>(std::malloc(bytes));
}

inline const bool installed = (set_digit_string_source(counting_source), true);

}  // namespace detail

// Makes the n-th digit-string allocation from now fail (1 = the next one);
// 0 cancels. One failure only; the state is per thread.
inline void fail_nth_allocation(long n) { detail::countdown = n > 0 ? n : 0; }

// Number of digit-string allocations made by this thread so far.
inline long allocations_made() { return detail::made; }

}  // namespace decimal_fault
