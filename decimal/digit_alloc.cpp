#include "digit_alloc.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Null but in a test; read on every thread that computes, hence atomic.
std::atomic<digit_string_fault> test_fault{nullptr};
thread_local long failure_count = 0;
}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define DIGIT_STRINGS_KEPT 1
#endif

namespace {

#ifdef DIGIT_STRINGS_KEPT
// Digit strings freed on a thread are kept there for its next ones of the same
// size class: the iteration frees and takes strings of a few sizes by the
// million, and the C library's own per-thread cache holds too few of each, so
// that most went through its arena, locks and heap growth. A block's class is
// what malloc says it holds (malloc_usable_size) in whole 16-byte steps, so
// that a kept block always has room for the strings of its class and the
// string is the block itself (no header: memory checkers see the block as
// malloc gave it). Blocks too long for a class go back to free. A block freed
// on another thread than the one that took it joins that thread's cache.
// Elsewhere (AddressSanitizer, which must see every use after free, and
// Windows, whose malloc in the programs has a heap per thread already) strings
// go straight to malloc and free.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 32;  // strings up to 496 bytes
constexpr std::size_t kKeptPerClass = 64;

struct kept_blocks {
  char* blocks[kClasses][kKeptPerClass];
  unsigned char count[kClasses];
};
// Trivial, so that it outlives every destructor of the thread; the closer
// below frees its blocks at the thread's end, after which strings go straight
// back to free.
thread_local kept_blocks kept;
thread_local bool kept_closed = false;

struct kept_closer {
  ~kept_closer() {
    kept_closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      while (kept.count[c] > 0) std::free(kept.blocks[c][--kept.count[c]]);
    }
  }
};

// Makes sure the thread's kept blocks are freed when it ends.
void open_kept() {
  thread_local kept_closer closer;
  (void)closer;
}

// A string of bytes bytes, from the thread's kept blocks of its class when
// there is one, else from malloc (nullptr when it has none).
char* take_block(std::size_t bytes) {
  const std::size_t c = bytes <= kClassBytes ? 1 : (bytes + kClassBytes - 1) / kClassBytes;
  if (c >= kClasses) return static_cast<char*>(std::malloc(bytes));
  if (kept.count[c] > 0) return kept.blocks[c][--kept.count[c]];
  return static_cast<char*>(std::malloc(c * kClassBytes));
}

// Keeps block p for a later string of its class, or frees it.
void give_back(char* p) {
  const std::size_t c = malloc_usable_size(p) / kClassBytes;
  if (c >= kClasses || kept_closed || kept.count[c] >= kKeptPerClass) {
    std::free(p);
    return;
  }
  if (kept.count[c] == 0) open_kept();
  kept.blocks[c][kept.count[c]++] = p;
}
#else
char* take_block(std::size_t bytes) { return static_cast<char*>(std::malloc(bytes ? bytes : 1)); }
void give_back(char* p) { std::free(p); }
#endif

}  // namespace

char* alloc_digit_string(std::size_t bytes) {
  const digit_string_fault fault = test_fault.load(std::memory_order_relaxed);
  char* p = !fault || !fault(bytes) ? take_block(bytes) : nullptr;
  if (!p) ++failure_count;
  return p;
}

void set_digit_string_fault(digit_string_fault fault) { test_fault.store(fault); }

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

void free_digit_string(char* p) {
  if (p) give_back(p);
}
