// The output module: lines formatted as printf formats them, and captures
// passed on with standard error kept where it fell.
#include <climits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "output.h"

namespace {

TEST(Output, AppendfWritesWhatPrintfWrites) {
  const std::string long_digits(5000, '7');
  struct Case {
    const char* format;
    int number;
    const char* text;
  } cases[] = {
      {"(i,j)(%d %s)\n", 0, "0"},
      {"len:%d: %s, \n", -12345, long_digits.c_str()},
      {"%d%s", INT_MIN, ""},
      {"%s|%d", INT_MAX, ""},  // the text comes first
      {"100%% of %d: %s%%", 7, "x"},
      {"[%5d|%-3s]", 42, "ab"},  // widths: through vsnprintf
      {"k = %d, %-4s|", 9, "ab"},  // the same after a plain conversion
  };
  for (const Case& c : cases) {
    std::string expected(8000, '\0'), actual = "prefix:";
    bool text_first = std::string(c.format).rfind("%s", 0) == 0;
    int n = text_first ? std::snprintf(&expected[0], expected.size(), c.format, c.text, c.number)
                       : std::snprintf(&expected[0], expected.size(), c.format, c.number, c.text);
    expected.resize(static_cast<std::size_t>(n));
    if (text_first)
      appendf(actual, c.format, c.text, c.number);
    else
      appendf(actual, c.format, c.number, c.text);
    EXPECT_EQ(actual, "prefix:" + expected) << c.format;
  }
}

TEST(Output, EmittedCaptureKeepsWhereStandardErrorFell) {
  output_capture column, whole;
  whole.out = "before\n";
  output_capture_begin(&column);
  out_stdout("a\n");
  out_stderr("E1");
  out_stdout("b\n");
  out_stderr("E2");
  output_capture_begin(&whole);
  output_emit(column);
  output_capture_begin(nullptr);
  EXPECT_EQ(whole.out, "before\na\nb\n");
  EXPECT_EQ(whole.err, "E1E2");
  using mark = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(whole.err_marks, (std::vector<mark>{{9, 2}, {11, 4}}));
}

// Under a capture, a log group counts as written when it ends, not when an
// exception leaves it (the decimal library's end of the program inside a
// column leaves by one); the library's lines take their place among the
// standard output lines, and its shortage of memory marks the capture.
TEST(Output, CaptureKeepsEndedGroupsAndTheLibrarysLinesInPlace) {
  output_capture column;
  output_capture_begin(&column);
  log_printf("whole\n");
  try {
    log_group group;
    group.printf("cut short\n");
    out_stdout("a\n");
    output_library_error_line("ERROR:no memory space", 21);
    output_library_out_of_memory();
    throw 1;
  } catch (int) {
  }
  out_stdout("b\n");
  output_capture_begin(nullptr);
  EXPECT_EQ(column.log.substr(0, column.log_ends.back()), "whole\n");
  EXPECT_EQ(column.out, "a\nERROR:no memory space\nb\n");
  EXPECT_TRUE(column.library_out_of_memory);
}

}  // namespace
