#include "decimal_output.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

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

// "0x" and the lowercase hex digits without leading zeros; "(nil)" for null,
// as glibc prints "%p".
char* put(char* at, const void* address) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(address);
  if (v == 0) return put(at, "(nil)");
  int digits = 0;
  for (std::uintptr_t rest = v; rest != 0; rest >>= 4) ++digits;
  at[0] = '0';
  at[1] = 'x';
  char* end = at + 2 + digits;
  for (char* c = end; c != at + 2; v >>= 4) *--c = "0123456789abcdef"[v & 0xf];
  return end;
}

char* put(char* at, int number) {
  char text[12];
  char* end = text + sizeof text;
  char* c = end;
  long long v = number;
  const bool negative = v < 0;
  if (negative) v = -v;
  do {
    *--c = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--c = '-';
  const std::size_t n = static_cast<std::size_t>(end - c);
  std::memcpy(at, c, n);
  return at + n;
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
  std::cout << text << std::endl;
}

TraceSink* decimal_capture(TraceSink* sink) {
  TraceSink* previous = capture_sink;
  capture_sink = sink;
  return previous;
}
