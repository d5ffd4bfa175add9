// The built program, run in a temporary folder of its own with stdin closed.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "frame.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct program_run {
  int exit_status;  // as the shell sees it, 0 to 255
  std::string out, err, log, zero;
};

// A fresh, empty folder named after the running test.
fs::path fresh_folder() {
  fs::path dir = fs::temp_directory_path() /
                 ("pellinor_e2e_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs Pellinor with the given argument text (already quoted for the shell) in
// a fresh folder and collects everything it wrote.
program_run run_program(const std::string& arguments) {
  fs::path dir = fresh_folder();
  std::string command = "cd '" + dir.string() + "' && '" PELLINOR_PATH "' " + arguments +
                        " < /dev/null > out.txt 2> err.txt";
  int status = std::system(command.c_str());
  program_run run;
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(dir / "out.txt");
  run.err = read_file(dir / "err.txt");
  run.log = read_file(dir / "log.txt");
  run.zero = read_file(dir / "log_zero.txt");
  fs::remove_all(dir);
  return run;
}

TEST(Program, StartingPastTheLastColumnComputesNothing) {
  program_run run = run_program("500");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, std::string(banner_text) + "\nHit any key to exit...\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.log, "To calc delta...\nEnded calc delta\n");
}

// The last column alone: every point escapes in round 0.
TEST(Program, LastColumnOnly) {
  program_run run = run_program("499");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> out = split_lines(run.out);
  int points = 0;
  for (const std::string& line : out) points += line.rfind("(i,j)(499 ", 0) == 0;
  EXPECT_EQ(points, 250);
  EXPECT_EQ(out.front(), banner_text);
  EXPECT_EQ(out.back(), "Hit any key to exit...");

  std::vector<std::string> log = split_lines(run.log);
  ASSERT_GE(log.size(), 40u);
  const char* const point_499_0[] = {
      "To calc delta...",
      "Ended calc delta",
      "(i,j)(499 0)",
      "(x0I y0I) is ( 5.7340, 2.0)",
      "(x0II y0II) is ( 57340, 20)",
      "[machine float(k = 0)]real:5.73399999999999998578914528479800, "
      "imag:2.00000000000000000000000000000000,z2:36.87875600000000275713318842463195",
      "my floatI(II) : real_I(len:6):  5.7340, ",
      "my floatI(==II) approx: real_I_approx(len:6):  5.7340, ",
      "MPFR value of real:573399999999999999999999999999991, exp:1, [FRACTION: 2867 / 500]",
  };
  for (std::size_t i = 0; i < std::size(point_499_0); ++i) EXPECT_EQ(log[i], point_499_0[i]);
  // Each of the 250 points ends with its summary and three empty lines.
  std::size_t summaries = 0;
  for (const std::string& line : log) summaries += line == " Iterate 0 rounds.";
  EXPECT_EQ(summaries, 250u);
  // Nine zeros per point: three type comparisons and six matching checks.
  EXPECT_EQ(split_lines(run.zero).size(), 250u * 9u);
}

TEST(Program, NoArgumentStartsAtColumn22) {
  // Only the first lines matter; a run of the whole grid would take long, so
  // the program is stopped after its first point by closing the pipe.
  fs::path dir = fresh_folder();
  std::string command =
      "cd '" + dir.string() + "' && '" PELLINOR_PATH "' < /dev/null 2>/dev/null | head -n 2";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256];
  std::string text;
  while (std::fgets(line, sizeof line, pipe)) text += line;
  ::pclose(pipe);
  EXPECT_EQ(text, std::string(banner_text) + "\n(i,j)(22 0)\n");
  fs::remove_all(dir);
}

// A PELLINOR_JOBS the program does not take is named with its control
// characters escaped, so that it cannot act on the terminal that shows it.
TEST(Program, UnusableJobsValueIsShownEscaped) {
  ::setenv("PELLINOR_JOBS", "\x1b[2J4\n", 1);
  program_run run = run_program("500");
  ::unsetenv("PELLINOR_JOBS");
  EXPECT_EQ(run.exit_status, 0);
  const std::string said = "Pellinor: PELLINOR_JOBS=\"\\x1b[2J4\\n\" is not a whole number from 1 to 256; using ";
  EXPECT_EQ(run.err.substr(0, said.size()), said);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// More than one argument: the walk would start at column 22 whatever was
// meant, so the run is refused with the usage line before any file is made
// or anything is written to standard output.
TEST(Program, ExtraArgumentsAreRefusedBeforeAnythingIsWritten) {
  for (const char* arguments : {"499 499", "480 7", "'' ''", "499 499 499"}) {
    SCOPED_TRACE(arguments);
    fs::path dir = fresh_folder();
    std::string command = "cd '" + dir.string() + "' && '" PELLINOR_PATH "' " + arguments +
                          " < /dev/null > ../out_" + std::to_string(::getpid()) + ".txt 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(read_file(dir / "err.txt"), "usage: Pellinor [first-column]\n");
    fs::remove(dir / "err.txt");
    EXPECT_TRUE(fs::is_empty(dir)) << "files were made";
    const fs::path out = dir.parent_path() / ("out_" + std::to_string(::getpid()) + ".txt");
    EXPECT_EQ(read_file(out), "");
    fs::remove(out);
    fs::remove_all(dir);
  }
}

}  // namespace
