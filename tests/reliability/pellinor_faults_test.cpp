// Pellinor under hostile conditions: failing allocations during a walk, output
// files that cannot be written, standard input closed or at its end at the key
// prompt, and arguments that are huge, negative, non-numeric or out of range.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "digit_alloc.h"
#include "frame.h"
#include "output.h"
#include "pellinor.h"
#include "quiet_stdout.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "Hit any key to exit...";

std::string nothing_computed_output() { return std::string(banner_text) + "\n" + kPrompt + "\n"; }

// ---------------------------------------------------------------------------
// Arguments, end to end: read as atoi reads in-range text, saturated outside.

struct argument_case {
  const char* argument;
  int first_column;  // -1: past the grid, nothing is computed
};

class PellinorArgument : public ::testing::TestWithParam<argument_case> {};

TEST_P(PellinorArgument, StartsWhereAtoiWouldAndSaturates) {
  const argument_case& c = GetParam();
  fs::path dir = child::fresh_folder();
  if (c.first_column < 0) {
    child::result r = child::run(PELLINOR_PATH, {c.argument}, dir);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, nothing_computed_output());
    EXPECT_EQ(r.err, "");
  } else {
    // The banner, then the first point line; the rest of the walk is not waited for.
    child::result r = child::run(PELLINOR_PATH, {c.argument}, dir, child::stdin_mode::end_of_file, 2);
    std::vector<std::string> lines = child::lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], banner_text);
    EXPECT_EQ(lines[1], "(i,j)(" + std::to_string(c.first_column) + " 0)");
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PellinorArgument,
    ::testing::Values(
        argument_case{"abc", 0}, argument_case{"", 0}, argument_case{"-5", 0},
        argument_case{" \t+498", 498}, argument_case{"499abc", 499}, argument_case{"-0", 0},
        argument_case{"500", -1}, argument_case{"2147483647", -1},
        // Past INT_MAX: saturates instead of wrapping (2^32 + 22 would wrap to 22).
        argument_case{"2147483648", -1}, argument_case{"4294967318", -1},
        argument_case{"99999999999999999999999999999999", -1},
        // Below INT_MIN: saturates (-(2^32 - 499) would wrap to 499).
        argument_case{"-2147483648", 0}, argument_case{"-4294966797", 0},
        argument_case{"-99999999999999999999999999999999", 0}));

// ---------------------------------------------------------------------------
// Standard input at its end or closed at the key prompt: the run ends with 0.

class PellinorStdin : public ::testing::TestWithParam<child::stdin_mode> {};

TEST_P(PellinorStdin, KeyPromptEndsTheRunWithZero) {
  fs::path dir = child::fresh_folder();
  child::result r = child::run(PELLINOR_PATH, {"500"}, dir, GetParam());
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, nothing_computed_output());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Modes, PellinorStdin,
                         ::testing::Values(child::stdin_mode::end_of_file, child::stdin_mode::closed));

// ---------------------------------------------------------------------------
// Output files that cannot be written. Root ignores permission bits, so a file
// is made unopenable by a directory of its name, and unwritable by a link to
// /dev/full (it opens, but every write fails).

enum class blocker { directory, full_device };

struct file_fault {
  const char* file;
  blocker how;
};

void block(const fs::path& dir, const file_fault& f) {
  if (f.how == blocker::directory)
    fs::create_directory(dir / f.file);
  else
    fs::create_symlink("/dev/full", dir / f.file);
}

class PellinorUnwritableFile : public ::testing::TestWithParam<file_fault> {};

// One column (250 points) of the real program: exit code, standard output and
// standard error stay those of an unhindered run; a file that still works gets
// the same lines as before.
TEST_P(PellinorUnwritableFile, RunGoesOnWithTheSameResults) {
  const file_fault& f = GetParam();
  fs::path clean_dir = child::fresh_folder("_clean");
  child::result clean = child::run(PELLINOR_PATH, {"499"}, clean_dir);
  ASSERT_TRUE(clean.exited);

  fs::path dir = child::fresh_folder();
  block(dir, f);
  child::result r = child::run(PELLINOR_PATH, {"499"}, dir);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_status, clean.exit_status);
  EXPECT_EQ(r.out, clean.out);
  const bool log_blocked = std::string(f.file) == "log.txt";
  if (!log_blocked) {
    // The consistency messages on standard error belong to the log groups, so
    // they are only comparable while log.txt works.
    EXPECT_EQ(r.err, clean.err);
    EXPECT_EQ(child::read_file(dir / "log.txt"), child::read_file(clean_dir / "log.txt"));
  }
  EXPECT_EQ(fs::is_directory(dir / f.file), f.how == blocker::directory);
  fs::remove_all(dir);
  fs::remove_all(clean_dir);
}

INSTANTIATE_TEST_SUITE_P(Files, PellinorUnwritableFile,
                         ::testing::Values(file_fault{"log.txt", blocker::directory},
                                           file_fault{"log.txt", blocker::full_device},
                                           file_fault{"log_zero.txt", blocker::directory},
                                           file_fault{"log_zero.txt", blocker::full_device}));

// ---------------------------------------------------------------------------
// In process: walks of a few points with their output captured.

walk_config one_point(int column, int rows) {
  walk_config c;
  c.first_column = column;
  c.end_column = column + 1;
  c.end_row = rows;
  c.wait_for_key = false;
  return c;
}

struct walk_run {
  int code;
  output_capture output;
  std::string library_lines;  // the decimal library's std::cout error lines
};

walk_run captured_walk(const walk_config& c, bool log_available = true) {
  walk_run r{0, {}, {}};
  r.output.log_available = log_available;
  quiet_stdout quiet;
  output_capture_begin(&r.output);
  r.code = run_pellinor(c);
  output_capture_begin(nullptr);
  r.library_lines = quiet.text();
  return r;
}

// Every digit-string allocation of point (499, 0) (one round, every reference
// check) fails in turn: the library reports it, and the walk ends with 0 or with
// one of its own exit codes, as a reference check finds the damaged value. It
// never crashes or ends the process (this test would die with it).
TEST(PellinorAllocationFault, DISABLED_EverySiteOfAPointReportsAndEndsCleanly) {
  const walk_config c = one_point(499, 1);
  const long before = decimal_fault::allocations_made();
  walk_run clean = captured_walk(c);
  const long sites = decimal_fault::allocations_made() - before;
  ASSERT_EQ(clean.code, 0) << clean.output.err;
  ASSERT_EQ(clean.library_lines, "");
  ASSERT_GT(sites, 20);

  const std::set<int> codes = {0, -2, -3, -4, -5, -7, -8};
  for (long n = 1; n <= sites; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(sites));
    const long start = decimal_fault::allocations_made();
    decimal_fault::fail_nth_allocation(n);
    walk_run r = captured_walk(c);
    decimal_fault::fail_nth_allocation(0);
    ASSERT_GE(decimal_fault::allocations_made() - start, n);
    EXPECT_EQ(codes.count(r.code), 1u) << r.code;
    EXPECT_NE(r.library_lines.find("ERROR:no memory space"), std::string::npos);
    if (r.code != 0) {
      EXPECT_NE(r.output.err, "");  // a failed check says which
    }
  }
}

// Points inside the set (ten rounds, long digit strings) with log.txt unopenable:
// the walk gives the same exit code and standard output as with the log.
TEST(PellinorUnwritableLog, InsideSetPointsRunTheSame) {
  const walk_config c = one_point(130, 70);  // rows 62 to 69 stay inside
  walk_run with_log = captured_walk(c, true);
  walk_run without_log = captured_walk(c, false);
  ASSERT_EQ(with_log.code, 0) << with_log.output.err;
  EXPECT_NE(with_log.output.out.find(" Iterate 10 rounds."), std::string::npos);
  EXPECT_EQ(without_log.code, with_log.code);
  EXPECT_EQ(without_log.output.out, with_log.output.out);
  EXPECT_EQ(without_log.output.log, "");
}

}  // namespace
