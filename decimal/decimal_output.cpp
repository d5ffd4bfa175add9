#include "decimal_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace {

std::atomic<bool> trace_switch{true};
thread_local std::string* capture_sink = nullptr;

// Appends the formatted text to sink, growing it once when the first try
// does not fit.
void append_formatted(std::string& sink, const char* format, std::va_list args) {
  char small[256];
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    sink.append(small, static_cast<std::size_t>(n));
  } else {
    const std::size_t at = sink.size();
    sink.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&sink[at], static_cast<std::size_t>(n) + 1, format, again);
    sink.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

}  // namespace

namespace decimal_output_detail {
bool trace_flag() { return trace_switch.load(std::memory_order_relaxed); }
}  // namespace decimal_output_detail

void set_decimal_trace(bool on) { trace_switch.store(on, std::memory_order_relaxed); }

void decimal_trace_printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  if (capture_sink) {
    append_formatted(*capture_sink, format, args);
  } else {
    std::vprintf(format, args);
  }
  va_end(args);
}

void decimal_error_line(const std::string& text) {
  if (capture_sink) {
    capture_sink->append(text);
    capture_sink->push_back('\n');
    return;
  }
  std::cout << text << std::endl;
}

std::string* decimal_capture(std::string* sink) {
  std::string* previous = capture_sink;
  capture_sink = sink;
  return previous;
}
