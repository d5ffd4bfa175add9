#include "decimal_output.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "decimal_hooks.h"

namespace {

std::atomic<bool> trace_switch{true};
thread_local TraceSink* capture_sink = nullptr;
// Lines for standard output are formatted here and handed to stdio at once,
// so that they stay in order with everything else printed there: short ones in
// the thread's array, longer ones in a block of their own. Nothing here has a
// destructor, as the program-wide values print their releases after the
// thread's own objects are gone.
thread_local char stdout_short[4096];
thread_local char* stdout_long = nullptr;

}  // namespace

namespace decimal_output_detail {

bool trace_flag() { return trace_switch.load(std::memory_order_relaxed); }

char* line_room(std::size_t n) {
  if (capture_sink) return capture_sink->room(n);
  if (n <= sizeof stdout_short) return stdout_short;
  stdout_long = static_cast<char*>(std::malloc(n));
  if (!stdout_long) throw std::bad_alloc();
  return stdout_long;
}

void line_done(char* end) {
  if (capture_sink) {
    capture_sink->commit(end);
    return;
  }
  const char* start = stdout_long ? stdout_long : stdout_short;
  std::fwrite(start, 1, static_cast<std::size_t>(end - start), stdout);
  std::free(stdout_long);
  stdout_long = nullptr;
}

// The two hex digits of every byte value, for writing addresses two digits at
// a time (about 650 million of them go by in a pass).
struct HexPairs {
  char text[512];
  constexpr HexPairs() : text() {
    for (int b = 0; b < 256; ++b) {
      text[2 * b] = "0123456789abcdef"[b >> 4];
      text[2 * b + 1] = "0123456789abcdef"[b & 0xf];
    }
  }
};
constexpr HexPairs kHexPairs;

#ifdef _WIN32
// Sixteen lowercase hex digits with leading zeros, null too, as the MinGW-w64
// runtime's printf prints "%p".
char* put(char* at, const void* address) {
  unsigned long long v = reinterpret_cast<std::uintptr_t>(address);
  for (int k = 14; k >= 0; k -= 2) {
    std::memcpy(at + k, &kHexPairs.text[2 * (v & 0xff)], 2);
    v >>= 8;
  }
  return at + 16;
}
#else
// "0x" and the lowercase hex digits without leading zeros; "(nil)" for null,
// as glibc prints "%p". The digits are written from the right, a byte at a
// time; an odd count ends with a single digit.
char* put(char* at, const void* address) {
  unsigned long long v = reinterpret_cast<std::uintptr_t>(address);
  if (v == 0) return put(at, "(nil)");
  const int digits = (64 - __builtin_clzll(v) + 3) / 4;
  char* const first = at + 2;
  char* const end = first + digits;
  char* p = end;
  while (p - first >= 2) {
    p -= 2;
    std::memcpy(p, &kHexPairs.text[2 * (v & 0xff)], 2);
    v >>= 8;
  }
  if (p != first) *--p = "0123456789abcdef"[v & 0xf];
  at[0] = '0';
  at[1] = 'x';
  return end;
}
#endif

char* put(char* at, int number) {
  if (number >= 0 && number < 10) {
    *at = static_cast<char>('0' + number);
    return at + 1;
  }
  return std::to_chars(at, at + 11, number).ptr;  // "-2147483648" is the longest
}

}  // namespace decimal_output_detail

void set_decimal_trace(bool on) { trace_switch.store(on, std::memory_order_relaxed); }

void decimal_error_line(const std::string& text) {
  if (capture_sink) {
    char* at = capture_sink->room(text.size() + 1);
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\n';
    capture_sink->commit(at + text.size() + 1);
    return;
  }
  if (auto program_line = installed_decimal_hooks().error_line) {
    program_line(text.data(), text.size());
    return;
  }
  std::cout << text << std::endl;
}

TraceSink* decimal_capture(TraceSink* sink) {
  TraceSink* previous = capture_sink;
  capture_sink = sink;
  return previous;
}
