// The decimal library's own output: trace lines formatted as printf formats
// them, captured per thread, and the error lines with them.
#include <climits>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal_output.h"

namespace {

// What decimal_trace_line puts into a capture for these pieces.
template <typename... Pieces>
std::string captured(const Pieces&... pieces) {
  TraceBuffer sink;
  TraceSink* previous = decimal_capture(&sink);
  decimal_trace_line(pieces...);
  decimal_capture(previous);
  return std::string(sink.data() ? sink.data() : "", sink.size());
}

template <typename... Args>
std::string printed(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

TEST(DecimalOutputTest, TraceLinesAreFormattedAsPrintfFormatsThem) {
  int block = 0;
  const void* address = &block;
  const void* high = reinterpret_cast<const void*>(~std::uintptr_t{0});
  const char* digits = "000123456789012345678901234567890";
  // Addresses of every hex length, odd and even, and the null one.
  std::vector<const void*> addresses{address, high, static_cast<const void*>(nullptr)};
  for (int bits = 1; bits < 64; bits += 3) {
    addresses.push_back(reinterpret_cast<const void*>((std::uintptr_t{1} << bits) - 3));
  }
  for (const void* p : addresses) {
    EXPECT_EQ(captured("malloced at 1: ", p, "\n"), printed("malloced at 1: %p\n", p));
    EXPECT_EQ(captured("str is ", trace_string(digits), ", at ", p, "\n"),
              printed("str is %s, at %p\n", digits, p));
  }
  for (int d : {0, 7, -3, INT_MAX, INT_MIN}) {
    EXPECT_EQ(captured("f1 ", trace_string(digits), ", minus is ", trace_literal("true"),
                       ".to multiply by ", d, "\n"),
              printed("f1 %s, minus is %s.to multiply by %d\n", digits, "true", d));
  }
  const char* volatile no_text = nullptr;  // not known to the compiler
  EXPECT_EQ(captured("100% ", trace_string(no_text), "\n"), "100% (null)\n");
  EXPECT_EQ(captured("empty ", trace_literal(""), "|\n"), "empty |\n");
}

TEST(DecimalOutputTest, CaptureTakesTraceAndErrorLinesInOrderPerThread) {
  TraceBuffer sink;
  TraceSink* previous = decimal_capture(&sink);
  decimal_trace_line("one ", 1, "\n");
  decimal_error_line("ERROR:no memory space");
  decimal_trace_line("two\n");
  EXPECT_EQ(decimal_capture(previous), &sink);
  EXPECT_EQ(std::string(sink.data(), sink.size()), "one 1\nERROR:no memory space\ntwo\n");
}

// Lines much longer than the buffer's first storage, one after another,
// arrive whole.
TEST(DecimalOutputTest, LongLinesGrowTheCaptureWithoutLosingBytes) {
  const std::string long_digits(100000, '7');
  TraceBuffer sink;
  TraceSink* previous = decimal_capture(&sink);
  std::string expected;
  for (int k = 0; k < 5; ++k) {
    decimal_trace_line("t1 ", trace_text{long_digits.data(), long_digits.size()}, " ", k, "\n");
    expected += "t1 " + long_digits + " " + std::to_string(k) + "\n";
  }
  decimal_capture(previous);
  EXPECT_TRUE(std::string(sink.data(), sink.size()) == expected);
}

}  // namespace
