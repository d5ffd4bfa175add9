#include "digit_alloc.h"

#include <cstddef>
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

namespace {

// Digit strings freed on a thread are kept there for its next ones of the same
// size class: the iteration frees and takes strings of a few sizes by the
// million, and the C library's own per-thread cache holds too few of each, so
// that most went through its arena, locks and heap growth. Each block carries
// its class in a header before the string; blocks of strings too long for a
// class go to malloc and free directly. A block freed on another thread than
// the one that took it joins that thread's cache. Under AddressSanitizer
// nothing is kept, so that a use after free is still found.
constexpr std::size_t kHeaderBytes = 16;  // keeps the string as aligned as malloc's block
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 32;      // strings up to 512 bytes
#if defined(__SANITIZE_ADDRESS__)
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
  ++allocation_count;
  char* p = nullptr;
  if (fail_countdown == 0 || --fail_countdown != 0) {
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

namespace decimal_fault {
void fail_nth_allocation(long n) { fail_countdown = n > 0 ? n : 0; }
long allocations_made() { return allocation_count; }
}  // namespace decimal_fault
