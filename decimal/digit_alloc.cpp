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

namespace {

// Digit strings freed on a thread are kept there for its next ones of the same
// size class: the iteration frees and takes strings of a few sizes by the
// million, and the C library's own per-thread cache holds too few of each, so
// that most went through its arena, locks and heap growth. Each block carries
// its class in a header before the string; blocks of strings too long for a
// class go to malloc and free directly. A block freed on another thread than
// the one that took it joins that thread's cache. Under AddressSanitizer
// nothing is kept, so that a use after free is still found, nor on Windows,
// where the programs' malloc has a heap per thread already.
constexpr std::size_t kHeaderBytes = 16;  // keeps the string as aligned as malloc's block
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 32;      // strings up to 512 bytes
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr std::size_t kKeptPerClass = 0;
#else
constexpr std::size_t kKeptPerClass = 64;
#endif
constexpr unsigned char kUncached = 0xff;

struct kept_blocks {
  char* blocks[kClasses][kKeptPerClass ? kKeptPerClass : 1];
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

// The size class of a string of bytes bytes, or kUncached.
unsigned char class_of(std::size_t bytes) {
  const std::size_t c = (bytes + kClassBytes - 1) / kClassBytes;
  return c < kClasses ? static_cast<unsigned char>(c) : kUncached;
}

// A fresh block for a string of bytes bytes in class c; nullptr when malloc
// has none.
char* new_block(std::size_t bytes, unsigned char c) {
  const std::size_t room = c == kUncached ? bytes : c * kClassBytes;
  char* block = static_cast<char*>(std::malloc(kHeaderBytes + (room ? room : 1)));
  if (!block) return nullptr;
  block[0] = static_cast<char>(c);
  return block + kHeaderBytes;
}

}  // namespace

char* alloc_digit_string(std::size_t bytes) {
  const digit_string_fault fault = test_fault.load(std::memory_order_relaxed);
  char* p = nullptr;
  if (!fault || !fault(bytes)) {
    const unsigned char c = class_of(bytes);
    if (c != kUncached && kept.count[c] > 0) {
      p = kept.blocks[c][--kept.count[c]] + kHeaderBytes;
    } else {
      p = new_block(bytes, c);
    }
  }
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
  if (!p) return;
  char* block = p - kHeaderBytes;
  const unsigned char c = static_cast<unsigned char>(block[0]);
  if (c == kUncached || kept_closed || kept.count[c] >= kKeptPerClass) {
    std::free(block);
    return;
  }
  if (kept.count[c] == 0) open_kept();
  kept.blocks[c][kept.count[c]++] = block;
}
