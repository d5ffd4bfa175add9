// The output module: captures passed on with standard error kept where it
// fell, and log groups counted as written only when they end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "decimal_output.h"
#include "output.h"
#include "scratch_folder.h"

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

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The zero test's lines: a column's go with its capture and leave the file
// alone; without a capture they are appended to log_zero.txt, and a
// log_zero.txt that cannot be written is named on standard error and counted
// as a lost output (in a child: a failure is said once per process).
TEST(Output, ZeroLinesGoWithTheCaptureOrToTheirFileWhoseFailureIsSaid) {
#ifdef _WIN32
  // Its children change folder inside death tests, which Windows runs as
  // new processes of the whole test program: not this check's subject.
  GTEST_SKIP() << "death tests that change folder are checked on Linux";
#endif
  namespace fs = std::filesystem;
  const fs::path folder = test_support::make_scratch_folder("pellinor_zero_lines_");
  const fs::path written = folder / "written", refused = folder / "refused";
  fs::create_directories(written);
  fs::create_directories(refused / "log_zero.txt");
  EXPECT_EXIT(
      {
        if (::chdir(written.string().c_str()) != 0) std::_Exit(2);
        output_capture column;
        output_capture_begin(&column);
        output_zero_line("1");
        output_capture_begin(nullptr);
        if (column.zero != "all zeros?? 1\n" || fs::exists("log_zero.txt")) std::_Exit(3);
        output_zero_line("0");
        output_zero_line("25");
        std::_Exit(output_files_failed() ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(file_text(written / "log_zero.txt"), "all zeros?? 0\nall zeros?? 25\n");
  EXPECT_EXIT(
      {
        if (::chdir(refused.string().c_str()) != 0) std::_Exit(2);
        output_zero_line("0");
        output_zero_line("0");
        std::_Exit(output_files_failed() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "^Pellinor: cannot write log_zero.txt: [^\n]+\n$");
  fs::remove_all(folder);
}

}  // namespace
