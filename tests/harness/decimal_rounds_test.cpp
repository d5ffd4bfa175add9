// The whole program walked in process on chosen columns and rows, with its
// four outputs captured in memory.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "check_hooks.h"
#include "frame.h"
#include "my_floatII.h"
#include "pellinor.h"
#include "test_support.h"

namespace {

std::string read_data(const char* name) {
  std::ifstream in(std::string(HARNESS_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

walk_config points(int column, int first_row, int end_row) {
  walk_config config;
  config.first_column = column;
  config.end_column = column + 1;
  config.first_row = first_row;
  config.end_row = end_row;
  config.wait_for_key = false;
  return config;
}

void expect_same_lines(const std::string& actual, const std::string& expected, const char* what) {
  std::vector<std::string> a = split_lines(actual), e = split_lines(expected);
  for (std::size_t i = 0; i < a.size() && i < e.size(); ++i)
    ASSERT_EQ(a[i], e[i]) << what << " line " << i + 1;
  EXPECT_EQ(a.size(), e.size()) << what;
  EXPECT_EQ(actual, expected) << what;  // line ends included
}

// The first two points of column 22, both escaping in round 0, against
// expectations worked out by hand from the decimal rules.
TEST(DecimalRounds, FirstTwoPointsOfColumn22) {
  captured_run run = capture_run([] { return run_pellinor(points(22, 0, 2)); });
  ASSERT_EQ(run.code, 0);
  expect_same_lines(run.output.log, read_data("column22_rows0_1.log"), "log.txt");
  expect_same_lines(run.output.out,
                    std::string(banner_text) + "\n" + read_data("column22_rows0_1.out") +
                        "Hit any key to exit...\n",
                    "stdout");
  expect_same_lines(run.output.zero, read_data("column22_rows0_1.zero"), "log_zero.txt");
  EXPECT_EQ(run.output.err, "");
}

// Without a log file its lines are lost, but the comparisons of the two
// types and the reference checks still run: standard output and log_zero.txt
// are those of a run with the log.
TEST(DecimalRounds, UnwritableLogLosesOnlyItsLines) {
  captured_run run = capture_run([] { return run_pellinor(points(22, 0, 2)); }, false);
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.output.log, "");
  EXPECT_EQ(run.output.out, std::string(banner_text) + "\n" + read_data("column22_rows0_1.out") +
                                "Hit any key to exit...\n");
  expect_same_lines(run.output.zero, read_data("column22_rows0_1.zero"), "log_zero.txt");
  EXPECT_EQ(run.output.err, "");
}

// Columns 99 to 101 (x near -0.65) across the upper edge of the main
// cardioid: points escaping in many different rounds, and points inside the
// set running ten rounds with digit strings doubling every round. Every check
// agrees and the two decimal types stay consistent.
TEST(DecimalRounds, WalkAcrossTheSetsEdgeEndsWithoutMismatch) {
  walk_config config = points(99, 76, 110);
  config.end_column = 102;
  captured_run run = capture_run([&] { return run_pellinor(config); });
  ASSERT_EQ(run.code, 0) << run.output.err;
  EXPECT_EQ(run.output.err, "");
  int by_rounds[lab::rounds_per_point + 1] = {};
  for (const std::string& line : split_lines(run.output.out)) {
    int k = -1;
    if (std::sscanf(line.c_str(), " Iterate %d rounds.", &k) == 1) ++by_rounds[k];
  }
  EXPECT_GT(by_rounds[10], 20);
  int escape_rounds_seen = 0;
  for (int k = 0; k < lab::rounds_per_point; ++k) escape_rounds_seen += by_rounds[k] > 0;
  EXPECT_GE(escape_rounds_seen, 5);
  EXPECT_EQ(run.output.log.find("NOT consistent"), std::string::npos);
  EXPECT_EQ(run.output.log.find("ERROR"), std::string::npos);
  // Round 9's exact parts are far longer than their cut forms.
  std::string::size_type last = run.output.log.rfind("II.THREE NUMBERS LENGTHS ARE:");
  ASSERT_NE(last, std::string::npos);
  int real = 0, imaginary = 0, z2 = 0;
  ASSERT_EQ(std::sscanf(run.output.log.c_str() + last, "II.THREE NUMBERS LENGTHS ARE:%d,%d,%d",
                        &real, &imaginary, &z2),
            3);
  EXPECT_GT(real, 1000);
  EXPECT_GT(z2, 2000);
}

// On a 500 x 400 grid (pitch 0.01) point (25, 200) is c = -2 in every
// arithmetic: z goes 0, -2, 2, 2, ... with |z|^2 exactly 4 from round 0 on.
// No arithmetic may count that as an escape, and every check agrees.
TEST(DecimalRounds, SquaredModulusOfExactlyFourDoesNotEscape) {
  walk_config config = points(25, 200, 201);
  config.height = 400;
  captured_run run = capture_run([&] { return run_pellinor(config); });
  ASSERT_EQ(run.code, 0) << run.output.err;
  EXPECT_EQ(run.output.err, "");
  EXPECT_NE(run.output.out.find("(i,j)(25 200)\n"), std::string::npos);
  EXPECT_NE(run.output.out.find(" Iterate 10 rounds.\n"), std::string::npos);
  const std::string& log = run.output.log;
  EXPECT_NE(log.find("(x0I y0I) is (-2.00000, 0)\n(x0II y0II) is (-200000, 0)\n"), std::string::npos)
      << log.substr(0, 300);
  EXPECT_NE(log.find("[machine float(k = 0)]real:-2.00000000000000000000000000000000, "
                     "imag:0.00000000000000000000000000000000,z2:4.00000000000000000000000000000000"),
            std::string::npos);
  EXPECT_NE(log.find("[machine float(k = 9)]real:2.00000000000000000000000000000000,"),
            std::string::npos);
  EXPECT_EQ(log.find("ERROR"), std::string::npos);
}

// Each check, given a wrong my_floatII value, ends the walk with its own code
// after logging the reference it compared; no key prompt follows.
int perturbed_check = 0;
void add_one_unit(int check, my_floatII& value) {
  if (check != perturbed_check) return;
  std::string digits = value.digits;
  digits.back() = digits.back() == '9' ? '8' : static_cast<char>(digits.back() + 1);
  value = my_floatII(digits.c_str(), value.minus ? -1 : 1, value.point_pos_r);
}

TEST(DecimalRounds, AWrongValueEndsTheWalkWithItsChecksCode) {
  struct Case {
    int check;
    int code;
    const char* last_value_line;  // start of the check's value line in log.txt
    const char* value_digits;     // the perturbed digits as reported
    int point_pos_r;
    const char* fraction;
  } cases[] = {
      {1, -3, "MPFR value of real:", "18981", 4, "-949 / 500"},
      {2, -7, "MPFR value of real_approx:", "18981", 4, "-949 / 500"},
      {3, -5, "MPFR value of imag:", "21", 1, "2 / 1"},
      {4, -5, "MPFR value of imag_approx:", "21", 1, "2 / 1"},
      {5, -4, "MPFR value of z^2:", "760240401", 8, "1900601 / 250000"},
      {6, -8, "MPFR value of z^2(approx):", "760240401", 8, "1900601 / 250000"},
  };
  check_hooks::before_check = add_one_unit;
  for (const Case& c : cases) {
    perturbed_check = c.check;
    captured_run run = capture_run([] { return run_pellinor(points(22, 0, 2)); });
    EXPECT_EQ(run.code, c.code) << "check " << c.check;
    std::string err = " fII result: " + std::string(c.value_digits) +
                      ", point_pos_r:  " + std::to_string(c.point_pos_r) + " \n GMP result: " +
                      c.fraction + " \n";
    EXPECT_EQ(run.output.err, err) << "check " << c.check;
    std::vector<std::string> log = split_lines(run.output.log);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[log.size() - 3], "ERROR: MPFR calculation not consistent! ");
    EXPECT_EQ(log[log.size() - 2], std::string("     GMP result: ") + c.fraction + " ");
    EXPECT_EQ(log[log.size() - 1], " but,fII result: " + std::string(c.value_digits) +
                                       ", point_pos_r:  " + std::to_string(c.point_pos_r) + " ");
    // The check's value line and follow line come before the report.
    std::size_t value_line = log.size() - (c.check == 6 ? 6 : 5);
    EXPECT_EQ(log[value_line].rfind(c.last_value_line, 0), 0u) << log[value_line];
    EXPECT_EQ(run.output.out.find("Hit any key"), std::string::npos);
    EXPECT_EQ(run.output.out.find("(i,j)(22 1)"), std::string::npos);
  }
  check_hooks::before_check = nullptr;
}

TEST(DecimalRounds, MissingCheckBuffersEndTheWalkWithMinus2) {
  check_hooks::deny_buffers_at_check = 3;
  captured_run run = capture_run([] { return run_pellinor(points(22, 0, 2)); });
  check_hooks::deny_buffers_at_check = 0;
  EXPECT_EQ(run.code, -2);
  EXPECT_EQ(run.output.err, "ERROR: no space for GMP/MPFR calculation at 2.\n");
  EXPECT_EQ(run.output.out.find("Hit any key"), std::string::npos);
}

}  // namespace
