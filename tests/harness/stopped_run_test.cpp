// A run of the built walk stopped at random moments, sequential and parallel,
// over columns with points inside the set: killed, every text file is a byte
// prefix of the complete run's; stopped by SIGINT or SIGTERM, it ends as that
// signal ends a process, and standard output and both files end at the end of
// the same column.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "same_text.h"
#include "pellinor.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Columns 104 to 106, all rows: some 27 MB of log with points inside the set.
constexpr int first_column = 104;
constexpr int end_column = 107;

struct files {
  std::string out, log, zero;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct stopped_run {
  files written;
  int status;  // as waitpid gives it
};

// Runs the walk over the block with PELLINOR_JOBS=jobs in a fresh folder and
// sends sig after delay (no signal when sig is 0).
stopped_run run_block(int jobs, int sig, std::chrono::microseconds delay) {
  const fs::path dir = fs::temp_directory_path() / ("pellinor_stopped_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string jobs_text = std::to_string(jobs);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::close(out);
    ::setenv("PELLINOR_JOBS", jobs_text.c_str(), 1);
    const std::string first = std::to_string(first_column), end = std::to_string(end_column);
    ::execl(PELLINOR_RANGE_PATH, PELLINOR_RANGE_PATH, first.c_str(), end.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (sig != 0) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, sig);
  }
  stopped_run r{{}, 0};
  ::waitpid(pid, &r.status, 0);
  r.written = {read_file(dir / "out.txt"), read_file(dir / "log.txt"),
               read_file(dir / "log_zero.txt")};
  fs::remove_all(dir);
  return r;
}

// The complete run's outputs cut into what comes before the first column
// (banner, start-up), each column's part, and what follows the last one.
struct column_parts {
  files before;
  std::vector<files> columns;
  files after;
};

// Each column's outputs computed alone in process: a walk's column writes the
// same whatever column the walk started at.
column_parts parts_in_process() {
  walk_config config;
  config.wait_for_key = false;
  config.jobs = 1;
  column_parts parts;
  config.first_column = first_column;
  config.end_column = first_column;
  captured_run empty = capture_run([&] { return run_pellinor(config); });
  const std::string prompt = "Hit any key to exit...\n";
  const std::string banner = empty.output.out.substr(0, empty.output.out.size() - prompt.size());
  parts.before = {banner, empty.output.log, empty.output.zero};
  parts.after = {prompt, "", ""};
  for (int c = first_column; c < end_column; ++c) {
    config.first_column = c;
    config.end_column = c + 1;
    captured_run one = capture_run([&] { return run_pellinor(config); });
    const std::string& out = one.output.out;
    parts.columns.push_back({out.substr(banner.size(), out.size() - banner.size() - prompt.size()),
                             one.output.log.substr(parts.before.log.size()),
                             one.output.zero.substr(parts.before.zero.size())});
  }
  return parts;
}

// The outputs of the walk up to the end of column number k of the block
// (k = 0: before the first column), or complete.
files up_to(const column_parts& parts, std::size_t k, bool complete = false) {
  files f = parts.before;
  for (std::size_t c = 0; c < k; ++c) {
    f.out += parts.columns[c].out;
    f.log += parts.columns[c].log;
    f.zero += parts.columns[c].zero;
  }
  if (complete) f.out += parts.after.out;
  return f;
}

bool is_prefix(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

// Whether the files end at the end of one and the same column (or are those
// of the complete run, or nothing at all when the stop came before start-up).
bool ends_at_a_column(const files& f, const column_parts& parts) {
  if (f.out.empty() && f.log.empty() && f.zero.empty()) return true;
  for (std::size_t k = 0; k <= parts.columns.size(); ++k) {
    files expected = up_to(parts, k);
    if (f.log == expected.log && f.zero == expected.zero &&
        (f.out == expected.out || (k == parts.columns.size() &&
                                   f.out == expected.out + parts.after.out)))
      return true;
  }
  return false;
}

TEST(StoppedRun, LeavesPrefixesAndStopSignalsEndAtAColumn) {
  const column_parts parts = parts_in_process();
  const files complete = up_to(parts, parts.columns.size(), true);
  ASSERT_GT(complete.log.size(), 1000000u);
  ASSERT_NE(complete.out.find(" Iterate 10 rounds."), std::string::npos);

  auto started = std::chrono::steady_clock::now();
  stopped_run whole = run_block(1, 0, {});
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0);
  EXPECT_TRUE(test_support::same_text(complete.out, whole.written.out));
  EXPECT_TRUE(test_support::same_text(complete.log, whole.written.log));
  EXPECT_TRUE(test_support::same_text(complete.zero, whole.written.zero));

  std::mt19937 random(11);
  for (int jobs : {1, 3}) {
    for (int sig : {SIGKILL, SIGINT, SIGTERM}) {
      for (int stop = 0; stop < 2; ++stop) {
        const auto delay = std::chrono::microseconds(random() % duration.count());
        SCOPED_TRACE("jobs " + std::to_string(jobs) + ", signal " + std::to_string(sig) +
                     ", after " + std::to_string(delay.count()) + " us");
        stopped_run r = run_block(jobs, sig, delay);
        const bool finished = WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0;
        EXPECT_TRUE(finished || (WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig));
        EXPECT_TRUE(is_prefix(r.written.log, complete.log));
        EXPECT_TRUE(is_prefix(r.written.zero, complete.zero));
        if (sig != SIGKILL) {
          EXPECT_TRUE(ends_at_a_column(r.written, parts));
        }
      }
    }
  }
}

}  // namespace
