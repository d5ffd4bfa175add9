// The decimal library's own output: trace lines formatted as printf formats
// them, captured per thread, and the error lines with them.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "decimal_output.h"

namespace {

// What decimal_trace_printf puts into a capture for these arguments.
template <typename... Args>
std::string captured(const char* format, Args... args) {
  std::string sink;
  std::string* previous = decimal_capture(&sink);
  decimal_trace_printf(format, args...);
  decimal_capture(previous);
  return sink;
}

template <typename... Args>
std::string printed(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

TEST(DecimalOutputTest, TraceLinesAreFormattedAsPrintfFormatsThem) {
  int block = 0;
  void* address = &block;
  const char* digits = "000123456789012345678901234567890";
  EXPECT_EQ(captured("malloced at 1: %p\n", address), printed("malloced at 1: %p\n", address));
  EXPECT_EQ(captured("to free %p\n", static_cast<void*>(nullptr)),
            printed("to free %p\n", static_cast<void*>(nullptr)));
  EXPECT_EQ(captured("str is %s, at %p\n", digits, address), printed("str is %s, at %p\n", digits, address));
  for (int d : {0, 7, -3, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(captured("f1 %s, minus is %s.to multiply by %d\n", digits, "true", d),
              printed("f1 %s, minus is %s.to multiply by %d\n", digits, "true", d));
  }
  const char* volatile no_text = nullptr;  // not known to the compiler
  EXPECT_EQ(captured("100%% %s\n", static_cast<const char*>(no_text)), "100% (null)\n");
  // Conversions the trace does not use go through the C library.
  EXPECT_EQ(captured("%5d|%-3s|%x\n", 42, "a", 255u), printed("%5d|%-3s|%x\n", 42, "a", 255u));
}

TEST(DecimalOutputTest, CaptureTakesTraceAndErrorLinesInOrderPerThread) {
  std::string sink;
  std::string* previous = decimal_capture(&sink);
  decimal_trace_printf("one %d\n", 1);
  decimal_error_line("ERROR:no memory space");
  decimal_trace_printf("two\n");
  EXPECT_EQ(decimal_capture(previous), &sink);
  EXPECT_EQ(sink, "one 1\nERROR:no memory space\ntwo\n");
}

}  // namespace
