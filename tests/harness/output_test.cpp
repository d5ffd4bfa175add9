// The output module: captures passed on with standard error kept where it
// fell, and log groups counted as written only when they end.
#include <string>

#include <gtest/gtest.h>

#include "decimal_output.h"
#include "output.h"

namespace {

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
  log_line("whole\n");
  try {
    log_group group;
    group.add("cut short\n");
    out_stdout("a\n");
    decimal_error_line("ERROR:no memory space");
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
