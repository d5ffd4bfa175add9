// Pellinor under hostile conditions: failing allocations during a walk, output
// files that cannot be written, standard input closed or at its end at the key
// prompt, and arguments that are huge, negative, non-numeric or out of range.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_files.h"
#include "child_process.h"
#include "limited_run.h"
#include "decimal_hooks.h"
#include "decimal_rounds.h"
#include "digit_alloc_faults.h"
#include "frame.h"
#include "host_resources.h"
#include "output.h"
#include "pellinor.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "Hit any key to exit...";

std::string nothing_computed_output() { return std::string(banner_text) + "\n" + kPrompt + "\n"; }

// ---------------------------------------------------------------------------
// Arguments, end to end: the program starts where the parsed value says (the
// parser's own rules are the table of tests/harness/arguments_test.cpp): from
// column 0 for no number or a negative one, nothing computed from 500 on, and
// a value past the range of int that would wrap to a column inside the grid
// stays past it.

struct argument_case {
  const char* argument;
  int first_column;  // -1: past the grid, nothing is computed
};

void PrintTo(const argument_case& c, std::ostream* os) { *os << '"' << c.argument << '"'; }

class PellinorArgument : public ::testing::TestWithParam<argument_case> {};

// A test name for an argument text: letters and digits kept, signs and blanks
// spelled out.
std::string test_name_of(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name.push_back(c);
    else if (c == '-')
      name += "Minus";
    else if (c == '+')
      name += "Plus";
    else
      name += "Blank";
  }
  return name;
}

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
        argument_case{"abc", 0}, argument_case{"-5", 0}, argument_case{" \t+498", 498},
        argument_case{"500", -1},
        // 2^32 + 22 would wrap to 22, -(2^32 - 499) to 499.
        argument_case{"4294967318", -1}, argument_case{"-4294966797", 0}),
    [](const ::testing::TestParamInfo<argument_case>& p) { return test_name_of(p.param.argument); });

// A PELLINOR_JOBS the jobs rule does not take is named on standard error, and
// the run goes on with a worker per processor.
TEST(PellinorJobs, ValueNotTakenIsSaidAndTheDefaultTaken) {
  fs::path dir = child::fresh_folder();
  ::setenv("PELLINOR_JOBS", "many", 1);
  child::result r = child::run(PELLINOR_PATH, {"500"}, dir);
  ::unsetenv("PELLINOR_JOBS");
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, nothing_computed_output());
  EXPECT_EQ(r.err, "Pellinor: PELLINOR_JOBS=\"many\" is not a whole number from 1 to 256; using " +
                       std::to_string(lab::processors_available()) + "\n");
  fs::remove_all(dir);
}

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
                         ::testing::Values(child::stdin_mode::end_of_file, child::stdin_mode::closed),
                         [](const ::testing::TestParamInfo<child::stdin_mode>& p) {
                           return std::string(p.param == child::stdin_mode::closed ? "Closed"
                                                                                    : "AtEndOfFile");
                         });

// ---------------------------------------------------------------------------
// Output files that cannot be written: one column (250 points) of the real
// program, run unprivileged. Standard output stays that of an unhindered run;
// a file that still works gets the same lines as before, log_zero.txt too
// when log.txt is the one that does not open (the comparisons, and the zero
// tests inside them, are checks, not log lines). Each blocked file is said
// once on standard error, and the run that lost lines ends with 74 instead
// of 0.

// The lines a run puts on standard error for a file it cannot write.
std::vector<std::string> file_failure_lines(const std::string& err, std::string* rest) {
  std::vector<std::string> said;
  rest->clear();
  std::size_t begin = 0;
  while (begin < err.size()) {
    std::size_t end = err.find('\n', begin);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(begin, end - begin);
    if (line.rfind("Pellinor: cannot write ", 0) == 0)
      said.push_back(line);
    else
      *rest += line;
    begin = end;
  }
  return said;
}

class PellinorUnwritableFile : public ::testing::TestWithParam<blocked::fault> {};

TEST_P(PellinorUnwritableFile, RunGoesOnWithTheSameResultsAndSaysSo) {
  if (!child::runs_unprivileged(PELLINOR_PATH)) GTEST_SKIP() << "the program cannot run unprivileged";
  const blocked::fault& f = GetParam();
  fs::path clean_dir = child::fresh_folder("_clean");
  child::open_to_everyone(clean_dir);
  child::result clean =
      child::run(PELLINOR_PATH, {"499"}, clean_dir, child::stdin_mode::end_of_file, 0, true);
  ASSERT_TRUE(clean.exited);
  ASSERT_EQ(clean.exit_status, 0);

  fs::path dir = child::fresh_folder();
  if (!blocked::apply(dir, f)) GTEST_SKIP() << "this test may not mount a tmpfs for a full disk";
  child::result r = child::run(PELLINOR_PATH, {"499"}, dir, child::stdin_mode::end_of_file, 0, true);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_status, 74);
  EXPECT_TRUE(blocked::same_text(r.out, clean.out));
  std::string rest;
  std::vector<std::string> said = file_failure_lines(r.err, &rest);
  std::vector<std::string> expected;
  for (const char* file : {"log.txt", "log_zero.txt"}) {
    if (blocked::blocks(f, file)) expected.push_back(blocked::cannot_write_line("Pellinor", file, f));
  }
  std::sort(said.begin(), said.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(said, expected);
  EXPECT_TRUE(blocked::same_text(rest, clean.err));
  blocked::expect_files_as_without_the_fault(dir, clean_dir, f, {"log.txt", "log_zero.txt"});
  blocked::remove(dir);
  blocked::remove(clean_dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PellinorUnwritableFile,
    ::testing::Values(blocked::fault{"ReadOnlyFolder", "", blocked::how::read_only_folder},
                      blocked::fault{"ReadOnlyLog", "log.txt", blocked::how::read_only_file},
                      blocked::fault{"FullLog", "log.txt", blocked::how::full_disk},
                      blocked::fault{"FolderAsLog", "log.txt", blocked::how::folder_of_the_name},
                      blocked::fault{"DanglingLinkAsLog", "log.txt", blocked::how::dangling_link},
                      blocked::fault{"ReadOnlyZeroLog", "log_zero.txt", blocked::how::read_only_file},
                      blocked::fault{"FullZeroLog", "log_zero.txt", blocked::how::full_disk}),
    [](const ::testing::TestParamInfo<blocked::fault>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Under a limit on the address space (ulimit -v, RLIMIT_AS) that leaves no
// room for many workers, any number of them asked for gives the run that the
// sequential walk gives without a limit: no abort, the same bytes everywhere.

TEST(PellinorMemoryLimit, AnyNumberOfWorkersRunsLikeTheSequentialWalk) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory does not fit under the limit";
#endif
  // Pellinor from column 480, standard input empty.
  const std::vector<std::string> args = {PELLINOR_PATH, "480"};
  const limited::run_files unlimited = limited::run_limited(args, {RLIMIT_AS, 0, 1});
  ASSERT_TRUE(WIFEXITED(unlimited.status) && WEXITSTATUS(unlimited.status) == 0) << unlimited.err;
  ASSERT_GT(unlimited.zero.size(), 0u);
  for (rlim_t limit_kb : {30000, 60000, 600000}) {
    for (int jobs : {1, 2, 15, 64, 256}) {
      SCOPED_TRACE("ulimit -v " + std::to_string(limit_kb) + ", jobs " + std::to_string(jobs));
      EXPECT_TRUE(limited::same_files(limited::run_limited(args, {RLIMIT_AS, limit_kb * 1024, jobs}), unlimited));
    }
  }
}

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

// The decimal library's error lines are captured with the rest of standard
// output.
struct walk_run {
  int code;
  output_capture output;
};

walk_run captured_walk(const walk_config& c, bool log_available = true) {
  walk_run r{0, {}};
  r.output.log_available = log_available;
  output_capture_begin(&r.output);
  r.code = run_pellinor(c);
  output_capture_begin(nullptr);
  return r;
}

// The parts of a walk whose digit-string allocations are failed in turn: the
// first occurrence of each extension point, and one computed point from its
// start to the row advance after it.
enum class walk_phase { startup, column_start, row_advance, column_advance, point };

// The program's decimal rounds, with the n-th digit-string allocation from the
// start of one phase made to fail, and that phase's allocations counted.
class faulted_rounds : public decimal_rounds {
 public:
  faulted_rounds(walk_phase where, long fail_at) : where_(where), fail_at_(fail_at) {}

  void startup(const lab::size_step& w, const lab::size_step& h) override {
    enter(walk_phase::startup);
    decimal_rounds::startup(w, h);
    leave(walk_phase::startup);
  }
  void column_start() override {
    enter(walk_phase::column_start);
    decimal_rounds::column_start();
    leave(walk_phase::column_start);
  }
  void row_advance() override {
    leave(walk_phase::point);  // a computed point ends with its row advance
    enter(walk_phase::row_advance);
    decimal_rounds::row_advance();
    leave(walk_phase::row_advance);
  }
  void column_advance() override {
    enter(walk_phase::column_advance);
    decimal_rounds::column_advance();
    leave(walk_phase::column_advance);
  }
  void point_start() override {
    enter(walk_phase::point);
    decimal_rounds::point_start();
  }

  // Allocations made during the phase (0 until it has ended).
  long sites() const { return end_ - begin_; }

 private:
  // Arms the failure when the watched phase starts for the first time.
  void enter(walk_phase p) {
    if (p != where_ || begun_) return;
    begun_ = true;
    begin_ = end_ = decimal_fault::allocations_made();
    if (fail_at_ > 0) decimal_fault::fail_nth_allocation(fail_at_);
  }
  // Counts the phase's allocations when its first occurrence ends.
  void leave(walk_phase p) {
    if (p != where_ || !begun_ || ended_) return;
    ended_ = true;
    end_ = decimal_fault::allocations_made();
  }

  walk_phase where_;
  long fail_at_;
  bool begun_ = false, ended_ = false;
  long begin_ = 0, end_ = 0;
};

struct faulted_walk {
  walk_run run;
  long sites;
  int shortages;  // what the decimal library said to the program's hook
};

int shortages_said = 0;
void count_shortage() { ++shortages_said; }

// Point (22, 100), which escapes in round 2 after three complete rounds with
// every reference check, walked sequentially (the failure is per thread).
// The shortages are counted where the library tells the program of them: the
// work of skipped columns, whose lines are dropped, has them too.
faulted_walk walk_with_fault(walk_phase where, long fail_at) {
  walk_config c = one_point(22, 101);
  c.first_row = 100;
  c.jobs = 1;
  faulted_rounds rounds(where, fail_at);
  faulted_walk w{{0, {}}, 0, 0};
  decimal_hooks hooks;
  hooks.memory_exhausted = count_shortage;
  set_decimal_hooks(hooks);
  shortages_said = 0;
  output_capture_begin(&w.run.output);
  w.run.code = run_walk(plan_walk(c), rounds);
  output_capture_begin(nullptr);
  set_decimal_hooks(decimal_hooks{});
  decimal_fault::fail_nth_allocation(0);
  w.sites = rounds.sites();
  w.shortages = shortages_said;
  return w;
}

struct phase_case {
  const char* name;
  walk_phase where;
};

void PrintTo(const phase_case& c, std::ostream* os) { *os << c.name; }

class PellinorAllocationFault : public ::testing::TestWithParam<phase_case> {};

// Every digit-string allocation of the phase fails in turn: the library reports
// it, and the walk ends with 0 or with one of its own exit codes, as a
// reference check finds the damaged value. It never crashes or ends the
// process (this test would die with it), and leaves nothing behind.
TEST_P(PellinorAllocationFault, EverySiteReportsAndEndsCleanly) {
  const walk_phase where = GetParam().where;
  const faulted_walk clean = walk_with_fault(where, 0);
  ASSERT_EQ(clean.run.code, 0) << clean.run.output.err;
  ASSERT_NE(clean.run.output.out.find(" Iterate 2 rounds."), std::string::npos);
  ASSERT_EQ(clean.shortages, 0);
  ASSERT_EQ(clean.run.output.out.find("ERROR:"), std::string::npos);
  ASSERT_GT(clean.sites, 0);

  const std::set<int> codes = {0, -2, -3, -4, -5, -7, -8};
  for (long n = 1; n <= clean.sites; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(clean.sites));
    const faulted_walk w = walk_with_fault(where, n);
    EXPECT_EQ(codes.count(w.run.code), 1u) << w.run.code;
    EXPECT_GE(w.shortages, 1);
    if (w.run.code != 0) {
      EXPECT_NE(w.run.output.err, "");  // a failed check says which
    }
  }

  const faulted_walk after = walk_with_fault(where, 0);
  EXPECT_EQ(after.run.code, 0);
  EXPECT_EQ(after.run.output.out, clean.run.output.out);
  EXPECT_EQ(after.run.output.log, clean.run.output.log);
  EXPECT_EQ(after.shortages, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, PellinorAllocationFault,
    ::testing::Values(phase_case{"startup", walk_phase::startup},
                      phase_case{"column_start", walk_phase::column_start},
                      phase_case{"row_advance", walk_phase::row_advance},
                      phase_case{"column_advance", walk_phase::column_advance},
                      phase_case{"point", walk_phase::point}),
    [](const ::testing::TestParamInfo<phase_case>& p) { return std::string(p.param.name); });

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
