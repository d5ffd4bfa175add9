#include "digit_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Null but in a test; read on every thread that computes, hence atomic.
std::atomic<digit_string_source> test_source{nullptr};
thread_local long failure_count = 0;
}  // namespace

char* alloc_digit_string(std::size_t bytes) {
  const digit_string_source source = test_source.load(std::memory_order_relaxed);
  char* p = source ? source(bytes) : static_cast<char*>(std::malloc(bytes));
  if (!p) ++failure_count;
  return p;
}

void set_digit_string_source(digit_string_source source) { test_source.store(source); }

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
