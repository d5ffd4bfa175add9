#include "digit_alloc.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {
thread_local long fail_countdown = 0;
thread_local long allocation_count = 0;
thread_local long failure_count = 0;
}  // namespace

#ifdef _WIN32
namespace {

// Threads' destructors of thread_local objects (this library's scratch, among
// others): libstdc++ keeps them under a thread key of its own that it makes at
// the first registration, by which time the emulated TLS of MinGW-w64 has made
// its key, whose destructor frees the objects' storage. winpthreads runs key
// destructors in the order the keys were made, so the objects would be
// destroyed after their memory went. Registering a destructor before anything
// else touches TLS makes libstdc++'s key first. This file is part of every
// program that uses the library.
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*);
extern "C" char __dso_handle;

void nothing(void*) {}

struct thread_destructors_first {
  thread_destructors_first() { __cxa_thread_atexit(nothing, nullptr, &__dso_handle); }
};
__attribute__((init_priority(101))) thread_destructors_first make_key_first;

}  // namespace
#endif

char* alloc_digit_string(std::size_t bytes) {
  ++allocation_count;
  char* p = nullptr;
  if (fail_countdown == 0 || --fail_countdown != 0) p = static_cast<char*>(std::malloc(bytes));
  if (!p) ++failure_count;
  return p;
}

long digit_allocations_failed() { return failure_count; }

char* alloc_scratch(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return static_cast<char*>(p);
}

char* scratch_area(scratch_slot slot, std::size_t bytes) {
  thread_local std::vector<char> areas[static_cast<int>(scratch_slot::count)];
  std::vector<char>& area = areas[static_cast<int>(slot)];
  // Never empty, so that even a zero-byte area is a real block.
  const std::size_t need = bytes ? bytes : 1;
  if (area.size() < need) area.resize(need < 2 * area.size() ? 2 * area.size() : need);
  return area.data();
}

void free_digit_string(char* p) { std::free(p); }

namespace decimal_fault {
void fail_nth_allocation(long n) { fail_countdown = n > 0 ? n : 0; }
long allocations_made() { return allocation_count; }
}  // namespace decimal_fault
