#pragma once
#include <cstddef>

// Every digit string that a decimal value owns is obtained and released here
// (malloc and free underneath, with a per-thread cache of freed blocks), so
// that a test can make allocations fail on demand through the one seam below. Scratch buffers inside the arithmetic do
// not come from here.

// Returns a block of `bytes` bytes, or nullptr when none could be had.
char* alloc_digit_string(std::size_t bytes);

// A scratch block of `bytes` bytes from malloc, released with std::free. When
// it cannot be had, std::bad_alloc is thrown, as by the std::vector scratch
// beside it, rather than writing through a null pointer.
char* alloc_scratch(std::size_t bytes);

// Scratch areas of the digit algorithms that this thread keeps from call to
// call, so that the sums and products of long strings do not go to malloc for
// every step. Each operation uses slots of its own; the area of a slot holds at
// least `bytes` bytes and is valid until the slot is asked for again. Throws
// std::bad_alloc as alloc_scratch does.
enum class scratch_slot { add_x, add_y, sum, add_result, digit_product, shifted, count };
char* scratch_area(scratch_slot slot, std::size_t bytes);

// How many digit-string allocations of this thread have failed so far: a
// caller that must not hand on values made while memory ran short compares
// it before and after.
long digit_allocations_failed();

// Releases a block from alloc_digit_string; nullptr is ignored.
void free_digit_string(char* p);

// Returns s, or "" when s is null: values whose allocation failed have no digit
// string, and every reader treats that as the empty string.
inline const char* digits_or_empty(const char* s) { return s ? s : ""; }

// The test seam: a hook asked before every digit-string allocation, for a
// test that makes chosen allocations fail (tests/support/digit_alloc_faults.h);
// true makes that allocation fail. The programs never set it. It is set before
// any thread computes, and null removes it.
using digit_string_fault = bool (*)(std::size_t bytes);
void set_digit_string_fault(digit_string_fault fault);
