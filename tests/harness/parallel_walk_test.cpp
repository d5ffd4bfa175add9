// The parallel walk writes exactly what the sequential walk writes, for any
// number of workers: in process (all four outputs captured, also for a walk
// ended by a reference mismatch) and as the built program in temporary folders.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "same_text.h"
#include "check_hooks.h"
#include "decimal_rounds.h"
#include "fast_values.h"
#include "jobs.h"
#include "my_floatII.h"
#include "parallel_walk.h"
#include "pellinor.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Columns 98 to 101 across the upper edge of the main cardioid, rows 86 to
// 97: escapes in rounds 5 to 9 and points inside the set with long digit
// strings, in columns of different cost.
walk_config edge_block(int jobs) {
  walk_config config;
  config.first_column = 98;
  config.end_column = 102;
  config.first_row = 86;
  config.end_row = 98;
  config.wait_for_key = false;
  config.jobs = jobs;
  return config;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value as plain decimal text without insignificant zeros ("-.501228").
std::string plain_text(const my_floatII& value) {
  std::string digits = value.digits ? value.digits : "";
  std::size_t point = digits.size() - static_cast<std::size_t>(value.point_pos_r);
  std::string whole = digits.substr(0, point), fraction = digits.substr(point);
  whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size()
                                                                   : whole.find_first_not_of('0'));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return (value.minus ? "-" : "") + whole + "." + fraction;
}

// Makes check 1 of round 1 of point (99, 92) fail: its real part is
// x0^2 - y0^2 + x0 with x0 = -0.666 and y0 = 0.528, a value no other point of
// the block has in check 1.
void perturb_point_99_92(int check, my_floatII& value) {
  if (check != 1 || plain_text(value) != "-.501228") return;
  std::string digits = value.digits;
  digits.back() = digits.back() == '9' ? '8' : static_cast<char>(digits.back() + 1);
  value = my_floatII(digits.c_str(), value.minus ? -1 : 1, value.point_pos_r);
}

void expect_same_output(const captured_run& a, const captured_run& b, const std::string& what) {
  EXPECT_EQ(a.code, b.code) << what;
  EXPECT_TRUE(test_support::same_text(b.output.out, a.output.out)) << what << ": stdout";
  EXPECT_TRUE(test_support::same_text(b.output.err, a.output.err)) << what << ": stderr";
  EXPECT_TRUE(test_support::same_text(b.output.log, a.output.log)) << what << ": log.txt";
  EXPECT_TRUE(test_support::same_text(b.output.zero, a.output.zero)) << what << ": log_zero.txt";
  EXPECT_TRUE(a.output.err_marks == b.output.err_marks) << what << ": stderr placement";
}

TEST(ParallelWalk, OutputsAreThoseOfTheSequentialWalk) {
  struct Case {
    const char* name;
    void (*hook)(int, my_floatII&);
    int code;
  } cases[] = {
      {"complete walk", nullptr, 0},
      // Column 98 and column 99 up to the failed check are written; the
      // columns computed beside them are not.
      {"walk ended by a mismatch", perturb_point_99_92, -3},
  };
  for (const Case& c : cases) {
    check_hooks::before_check = c.hook;
    captured_run sequential = capture_run([] { return run_pellinor(edge_block(1)); });
    EXPECT_EQ(sequential.code, c.code) << c.name;
    for (int jobs : {2, 5}) {
      captured_run parallel = capture_run([&] { return run_pellinor(edge_block(jobs)); });
      expect_same_output(sequential, parallel, std::string(c.name) + ", jobs " +
                                                   std::to_string(jobs));
    }
    if (c.code != 0) {
      const std::string& out = sequential.output.out;
      EXPECT_EQ(out.find("Hit any key"), std::string::npos);
      EXPECT_EQ(out.substr(out.rfind("(i,j)")), "(i,j)(99 92)\n  -- k = 0\n  -- k = 1\n");
    }
  }
  check_hooks::before_check = nullptr;
}

// Makes the program end as the decimal library ends it on an empty literal,
// just before check 1 of round 1 of point (99, 92).
void empty_literal_at_point_99_92(int check, my_floatII& value) {
  if (check == 1 && plain_text(value) == "-.501228") my_floatII empty("");
}

// Runs the program's walk over the block in a child process in a fresh
// folder, with the hook above; returns its exit status, stdout, log.txt and
// log_zero.txt.
std::vector<std::string> run_ended_by_empty_literal(int jobs) {
  fs::path dir = fs::temp_directory_path() /
                 ("pellinor_literal_" + std::to_string(::getpid()) + "_" + std::to_string(jobs));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::FILE* out = std::freopen("out.txt", "w", stdout);
    if (!out) ::_exit(126);
    check_hooks::before_check = empty_literal_at_point_99_92;
    ::_exit(run_pellinor_program(edge_block(jobs)));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::vector<std::string> outputs = {std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
  for (const char* name : {"out.txt", "log.txt", "log_zero.txt"})
    outputs.push_back(read_file(dir / name));
  fs::remove_all(dir);
  return outputs;
}

// The empty literal ends the process from inside a column: everything before
// that point is in the files and on standard output first, the same with
// workers as without, and nothing after it.
TEST(ParallelWalk, EmptyLiteralEndsTheRunAfterEverythingBeforeIt) {
  const std::vector<std::string> sequential = run_ended_by_empty_literal(1);
  EXPECT_EQ(sequential[0], "255");
  const std::string& out = sequential[1];
  EXPECT_EQ(out.substr(out.rfind("(i,j)")),
            "(i,j)(99 92)\n  -- k = 0\n  -- k = 1\nERROR: number format maybe is not correct\n");
  const std::string& log = sequential[2];
  const std::string last_group = log.substr(log.rfind("my floatI(II) : real_I"));
  EXPECT_NE(last_group.find("my floatI(==II) approx: real_I_approx"), std::string::npos);
  EXPECT_EQ(last_group.find("MPFR"), std::string::npos);
  const std::vector<std::string> parallel = run_ended_by_empty_literal(3);
  const char* names[] = {"exit status", "stdout", "log.txt", "log_zero.txt"};
  for (std::size_t i = 0; i < sequential.size(); ++i)
    EXPECT_TRUE(test_support::same_text(sequential[i], parallel[i])) << names[i];
}

// Decimal rounds that find no memory (std::bad_alloc) at the start of a
// point, as long as their thread still has failures left: the writer's
// thread and the workers' threads each draw on a count of their own, the
// writer's once it has started writer_points_first points.
struct memory_shortage {
  std::thread::id writer = std::this_thread::get_id();
  std::atomic<int> on_writer{0};
  std::atomic<int> on_workers{0};
  std::atomic<int> writer_points_first{0};
};

class short_of_memory_rounds : public decimal_rounds {
 public:
  explicit short_of_memory_rounds(memory_shortage& shortage) : shortage_(shortage) {}
  void point_start() override {
    const bool on_writer = std::this_thread::get_id() == shortage_.writer;
    std::atomic<int>& left = on_writer ? shortage_.on_writer : shortage_.on_workers;
    if ((!on_writer || shortage_.writer_points_first.fetch_sub(1) <= 0) && left.fetch_sub(1) > 0)
      throw std::bad_alloc();
    decimal_rounds::point_start();
  }

 private:
  memory_shortage& shortage_;
};

// Workers and the writer that run out of memory at points of the block: the
// walk goes on with fewer workers, or on the writer alone (a column that ran
// short there while workers held memory computed again), and writes exactly
// what the sequential walk writes.
TEST(ParallelWalk, MemoryShortageLeavesTheOutputsAsTheyWere) {
  const captured_run sequential = capture_run([] { return run_pellinor(edge_block(1)); });
  ASSERT_EQ(sequential.code, 0);
  struct Case {
    const char* name;
    int jobs, on_workers, on_writer;
  } cases[] = {
      {"some workers stop", 4, 2, 0},
      {"every worker stops", 3, 1000, 0},
      {"the writer runs short while workers run", 3, 1000, 1},
  };
  for (const Case& c : cases) {
    memory_shortage shortage;
    shortage.on_workers = c.on_workers;
    shortage.on_writer = c.on_writer;
    captured_run run = capture_run([&] {
      short_of_memory_rounds writer_rounds(shortage);
      return run_walk_parallel(plan_walk(edge_block(c.jobs)), writer_rounds,
                               [&] { return std::make_unique<short_of_memory_rounds>(shortage); });
    });
    expect_same_output(sequential, run, c.name);
  }
}

// A column that the writer alone cannot compute ends the walk with -2 and
// says which, with nothing of it written: every output is the sequential
// walk's up to the end of the column before it.
TEST(ParallelWalk, ColumnWithoutMemoryEndsTheWalkAfterTheOnesBefore) {
  const std::string prompt = "Hit any key to exit...\n";
  struct Case {
    const char* name;
    int jobs, writer_points_first, on_writer, on_workers;
    int column;  // the column that found no memory
  } cases[] = {
      {"no memory at all", 1, 0, 1000000, 0, 98},
      {"the sequential walk in its second column", 1, 12, 1, 0, 99},
      {"the writer alone, once the workers stopped", 3, 12, 2, 1000, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk_config before = edge_block(1);
    before.end_column = c.column;
    const captured_run expected = capture_run([&] { return run_pellinor(before); });
    ASSERT_EQ(expected.code, 0);
    memory_shortage shortage;
    shortage.writer_points_first = c.writer_points_first;
    shortage.on_writer = c.on_writer;
    shortage.on_workers = c.on_workers;
    captured_run run = capture_run([&] {
      short_of_memory_rounds writer_rounds(shortage);
      return run_walk_parallel(plan_walk(edge_block(c.jobs)), writer_rounds,
                               [&] { return std::make_unique<short_of_memory_rounds>(shortage); });
    });
    EXPECT_EQ(run.code, -2);
    EXPECT_EQ(run.output.err, "Pellinor: out of memory in column " + std::to_string(c.column) + "\n");
    const std::string& out = expected.output.out;
    EXPECT_TRUE(run.output.out == out.substr(0, out.size() - prompt.size()));
    EXPECT_TRUE(run.output.log == expected.output.log);
    EXPECT_TRUE(run.output.zero == expected.output.zero);
  }
}

// The word-based kernels against the digit algorithms on rows 93 to 95 of
// columns 98 and 99 (escapes in rounds 7 and 8, and three points inside the
// set with digit strings of some 2,000 digits): every output is the same.
TEST(ParallelWalk, WordKernelsAndDigitAlgorithmsWriteTheSame) {
  walk_config config = edge_block(1);
  config.end_column = 100;
  config.first_row = 93;
  config.end_row = 96;
  captured_run fast = capture_run([&] { return run_pellinor(config); });
  set_word_kernels(false);
  captured_run literal = capture_run([&] { return run_pellinor(config); });
  set_word_kernels(true);
  ASSERT_EQ(fast.code, 0);
  expect_same_output(fast, literal, "kernels");
}

// Runs the built walk over columns 98 to 101 with PELLINOR_JOBS=jobs in a
// fresh folder; returns its exit status and stdout, stderr, log.txt and
// log_zero.txt, in that order, in files.
std::vector<std::string> run_block_program(int jobs) {
  fs::path dir = fs::temp_directory_path() /
                 ("pellinor_jobs_" + std::to_string(::getpid()) + "_" + std::to_string(jobs));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string command = "cd '" + dir.string() + "' && PELLINOR_JOBS=" + std::to_string(jobs) +
                        " '" PELLINOR_RANGE_PATH "' 98 102 86 98 > out.txt 2> err.txt";
  int status = std::system(command.c_str());
  std::vector<std::string> outputs = {std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)};
  for (const char* name : {"out.txt", "err.txt", "log.txt", "log_zero.txt"})
    outputs.push_back(read_file(dir / name));
  fs::remove_all(dir);
  return outputs;
}

TEST(ParallelWalk, ProgramFilesAreTheSameForAnyNumberOfWorkers) {
  std::vector<std::string> sequential = run_block_program(1);
  ASSERT_EQ(sequential[0], "0");
  ASSERT_GT(sequential[3].size(), 100000u);
  std::vector<std::string> parallel = run_block_program(4);
  const char* names[] = {"exit status", "stdout", "stderr", "log.txt", "log_zero.txt"};
  for (std::size_t i = 0; i < sequential.size(); ++i)
    EXPECT_TRUE(test_support::same_text(sequential[i], parallel[i])) << names[i];
}

}  // namespace
