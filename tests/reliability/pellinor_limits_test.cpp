// Pellinor under limits on its open files and on its address space, as the
// built walk in a child process with the limit set (setrlimit) before it
// starts. Under a descriptor limit at which the sequential walk completes,
// every number of workers writes what it writes. Under a memory limit a run
// either completes with the unhindered run's files, or ends with 254 and
// "Pellinor: out of memory in column N" with every file ending at the end
// of column N - 1; stopped by SIGINT meanwhile, every file ends at the end of
// one and the same column.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_files.h"
#include "child_process.h"
#include "limited_run.h"
#include "output.h"
#include "pellinor.h"
#include "quiet_stdout.h"

namespace {

namespace fs = std::filesystem;

using limited::limited_run;
using limited::run_files;
using limited::run_limited;
using limited::same_files;

// ---------------------------------------------------------------------------
// Descriptor limits: columns 470 to 499, from the lowest limit under which
// the program runs at all (log.txt beside the three standard descriptors) up.
// The sanitizers' runtime needs a few descriptors of its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr rlim_t descriptor_limits[] = {8, 16, 64};
#else
constexpr rlim_t descriptor_limits[] = {4, 5, 8, 16, 64};
#endif

TEST(PellinorDescriptorLimit, EveryNumberOfWorkersWritesWhatTheSequentialWalkWrites) {
  const std::vector<std::string> args = {PELLINOR_PATH, "470"};
  const run_files unlimited = run_limited(args, {RLIMIT_NOFILE, 0, 1});
  ASSERT_TRUE(WIFEXITED(unlimited.status) && WEXITSTATUS(unlimited.status) == 0) << unlimited.err;
  for (rlim_t limit : descriptor_limits) {
    const run_files sequential = run_limited(args, {RLIMIT_NOFILE, limit, 1});
    EXPECT_TRUE(same_files(sequential, unlimited)) << "ulimit -n " << limit;
    for (int jobs : {2, 15, 64}) {
      EXPECT_TRUE(same_files(run_limited(args, {RLIMIT_NOFILE, limit, jobs}), sequential))
          << "ulimit -n " << limit << ", " << jobs << " workers";
    }
  }
}

// ---------------------------------------------------------------------------
// Memory limits: columns 150 to 159, dense ones (some 9 MB of log each).

constexpr int memory_first_column = 150;
constexpr int memory_end_column = 160;

struct files {
  std::string out, log, zero;
};

// What the walk writes of columns first to end, in process and sequentially,
// without the prompt that follows.
files walk_in_process(int first, int end) {
  walk_config config;
  config.wait_for_key = false;
  config.jobs = 1;
  config.first_column = first;
  config.end_column = end;
  output_capture output;
  {
    quiet_stdout quiet;
    output_capture_begin(&output);
    run_pellinor(config);
    output_capture_begin(nullptr);
  }
  const std::string prompt = "Hit any key to exit...\n";
  return {output.out.substr(0, output.out.size() - prompt.size()), output.log, output.zero};
}

// What the walk writes up to the end of each column of the block: ends[k]
// ends where column first + k begins. Each column is computed alone (a
// column writes the same whatever column the walk started at).
std::vector<files> column_ends() {
  std::vector<files> ends = {walk_in_process(memory_first_column, memory_first_column)};
  const files start = ends.front();  // banner and start-up
  for (int c = memory_first_column; c < memory_end_column; ++c) {
    const files one = walk_in_process(c, c + 1);
    files next = ends.back();
    next.out += one.out.substr(start.out.size());
    next.log += one.log.substr(start.log.size());
    next.zero += one.zero.substr(start.zero.size());
    ends.push_back(next);
  }
  return ends;
}

// Whether f is what the walk writes up to the end of column k of the block
// (and then the prompt, after the whole block).
bool ends_at(const run_files& f, const std::vector<files>& ends, std::size_t k,
             const std::string& prompt = "") {
  return f.out == ends[k].out + prompt && f.log == ends[k].log && f.zero == ends[k].zero;
}

TEST(PellinorMemoryLimit, CompletesOrEndsAtAColumnWithItsReason) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory does not fit under the limit";
#endif
  const std::vector<std::string> args = {PELLINOR_RANGE_PATH, std::to_string(memory_first_column),
                                         std::to_string(memory_end_column)};
  const std::vector<files> ends = column_ends();
  ASSERT_EQ(ends.size(), static_cast<std::size_t>(memory_end_column - memory_first_column + 1));
  // The one-column runs above and a whole run of the block agree.
  auto started = std::chrono::steady_clock::now();
  const run_files unlimited = run_limited(args, {RLIMIT_AS, 0, 0});
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  ASSERT_TRUE(WIFEXITED(unlimited.status) && WEXITSTATUS(unlimited.status) == 0) << unlimited.err;
  ASSERT_TRUE(ends_at(unlimited, ends, ends.size() - 1, "Hit any key to exit...\n"));

  std::mt19937 random(5);
  std::map<std::string, int> outcomes;
  for (rlim_t limit_kb = 8000; limit_kb <= 40000; limit_kb += 4000) {
    for (int sig : {0, SIGINT}) {
      const auto delay = std::chrono::microseconds(random() % duration.count());
      SCOPED_TRACE("ulimit -v " + std::to_string(limit_kb) +
                   (sig ? ", SIGINT after " + std::to_string(delay.count()) + " us" : ""));
      const run_files r = run_limited(args, {RLIMIT_AS, limit_kb * 1024, 0, sig, delay});
      if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) {
        ++outcomes["complete"];
        EXPECT_TRUE(same_files(r, unlimited));
      } else if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 254) {
        ++outcomes["out of memory"];
        const std::string said = "Pellinor: out of memory in column ";
        ASSERT_EQ(r.err.rfind(said, 0), 0u) << r.err;
        const int column = std::atoi(r.err.c_str() + said.size());
        EXPECT_EQ(r.err, said + std::to_string(column) + "\n");
        ASSERT_GE(column, memory_first_column);
        ASSERT_LT(column, memory_end_column);
        EXPECT_TRUE(ends_at(r, ends, static_cast<std::size_t>(column - memory_first_column)));
      } else {
        ++outcomes["stopped"];
        ASSERT_TRUE(sig != 0 && WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig) << r.status;
        EXPECT_EQ(r.err, "");
        // Nothing at all when the signal came before the program caught it.
        bool at_a_column = r.out.empty() && r.log.empty() && r.zero.empty();
        for (std::size_t k = 0; k < ends.size(); ++k) at_a_column = at_a_column || ends_at(r, ends, k);
        EXPECT_TRUE(at_a_column);
      }
    }
  }
  // The range reaches both sides of the limit at which the block fits.
  EXPECT_GT(outcomes["complete"], 0);
  EXPECT_GT(outcomes["out of memory"], 0);
}

}  // namespace
