#include "decimal_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

std::atomic<bool> trace_switch{true};
thread_local std::string* capture_sink = nullptr;

// Standard output as a sink for the formatter: the pieces go straight into
// its buffer, in order with everything else printed there.
struct StdoutSink {
  void append(const char* text, std::size_t size) { std::fwrite(text, 1, size, stdout); }
  void append(const char* text) { std::fputs(text, stdout); }
  void push_back(char c) { std::putchar(c); }
};

// Appends the formatted text to sink through vsnprintf, growing it once when
// the first try does not fit.
void append_vsnprintf(StdoutSink&, const char* format, std::va_list args) {
  std::vprintf(format, args);
}

void append_vsnprintf(std::string& sink, const char* format, std::va_list args) {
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

// Whether format holds only the conversions the trace lines use (%s, %p, %d
// and %%, without flags or widths).
bool plain_conversions(const char* format) {
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    ++c;
    if (*c != 's' && *c != 'p' && *c != 'd' && *c != '%') return false;
  }
  return true;
}

template <typename Sink>
void append_hex(Sink& sink, std::uintptr_t v) {
  char text[2 + 2 * sizeof v];
  char* end = text + sizeof text;
  char* at = end;
  do {
    *--at = "0123456789abcdef"[v & 0xf];
    v >>= 4;
  } while (v != 0);
  *--at = 'x';
  *--at = '0';
  sink.append(at, static_cast<std::size_t>(end - at));
}

template <typename Sink>
void append_int(Sink& sink, int d) {
  char text[12];
  char* end = text + sizeof text;
  char* at = end;
  long long v = d;
  const bool negative = v < 0;
  if (negative) v = -v;
  do {
    *--at = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--at = '-';
  sink.append(at, static_cast<std::size_t>(end - at));
}

// Appends the formatted text to sink, byte for byte as glibc's printf writes
// it: the trace's few conversions are done here (the general formatter is
// several times slower on long digit strings), anything else by vsnprintf.
template <typename Sink>
void append_formatted(Sink& sink, const char* format, std::va_list args) {
  if (!plain_conversions(format)) {
    append_vsnprintf(sink, format, args);
    return;
  }
  const char* run = format;
  for (const char* c = std::strchr(format, '%'); c; c = std::strchr(c + 1, '%')) {
    sink.append(run, static_cast<std::size_t>(c - run));
    ++c;
    if (*c == 's') {
      const char* text = va_arg(args, const char*);
      sink.append(text ? text : "(null)");
    } else if (*c == 'p') {
      const void* p = va_arg(args, const void*);
      if (p) {
        append_hex(sink, reinterpret_cast<std::uintptr_t>(p));
      } else {
        sink.append("(nil)");
      }
    } else if (*c == 'd') {
      append_int(sink, va_arg(args, int));
    } else {
      sink.push_back('%');
    }
    run = c + 1;
  }
  sink.append(run);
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
    StdoutSink out;
    append_formatted(out, format, args);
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
