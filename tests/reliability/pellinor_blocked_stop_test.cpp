// Ctrl-C, SIGTERM and a hang-up while the built Pellinor is blocked in an output: a named
// pipe as log.txt that nobody opens for reading, and standard output a pipe
// whose reader stopped reading. The signal must end the run all the same: by
// that signal, with the blocked output named on standard error and every other
// output at the end of the same column. A writer held up that way also shows
// how many workers a run keeps computing ahead of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

// Generous bounds: the machine may be busy with other work.
constexpr auto bound = std::chrono::seconds(90);
constexpr auto poll_step = std::chrono::milliseconds(10);

// Whether the main thread of pid sits in the system call whose /proc entry
// starts with prefix ("257 " for openat, "1 0x1 " for a write to descriptor 1).
bool in_call(pid_t pid, const std::string& prefix) {
  return child::read_file("/proc/" + std::to_string(pid) + "/syscall").rfind(prefix, 0) == 0;
}

// Waits until pid sits in that call; false after the bound.
bool wait_until_in_call(pid_t pid, const std::string& prefix) {
  for (auto end = steady_clock::now() + bound; steady_clock::now() < end;) {
    if (in_call(pid, prefix)) return true;
    std::this_thread::sleep_for(poll_step);
  }
  return false;
}

// Waits for pid to end; kills it after the bound (status then says SIGKILL).
int wait_for_end(pid_t pid) {
  int status = 0;
  for (auto end = steady_clock::now() + bound; steady_clock::now() < end;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(poll_step);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return status;
}

// The threads of pid now.
int thread_count(pid_t pid) {
  int threads = 0;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    (void)entry;
    ++threads;
  }
  return threads;
}

// Starts "Pellinor first_column" in dir, standard input at its end, standard
// error into err.txt, standard output into out_fd.
pid_t start_pellinor(const fs::path& dir, const char* first_column, int out_fd) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int in = ::open("/dev/null", O_RDONLY);
    int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out_fd, 1);
    ::dup2(err, 2);
    ::execl(PELLINOR_PATH, PELLINOR_PATH, first_column, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The column of the last "(i,j)(i j)" line of text, and its row; -1 without one.
std::pair<int, int> last_point(const std::string& text) {
  const std::size_t at = text.rfind("(i,j)(");
  if (at == std::string::npos) return {-1, -1};
  int column = -1, row = -1;
  std::sscanf(text.c_str() + at, "(i,j)(%d %d)", &column, &row);
  return {column, row};
}

// Whether text ends at the end of a point: its summary and three empty lines.
bool ends_with_point(const std::string& text) {
  const std::size_t at = text.rfind(" Iterate ");
  return at != std::string::npos && text.size() >= 4 && text.compare(text.size() - 4, 4, "\n\n\n\n") == 0 &&
         text.find('\n', at) == text.size() - 4;
}

struct stop_case {
  const char* name;
  int signal;
};

void PrintTo(const stop_case& c, std::ostream* os) { *os << c.name; }

class PellinorBlockedStop : public ::testing::TestWithParam<stop_case> {};

// log.txt a named pipe nobody reads: it is refused at once, never waited
// for, so the walk goes on without it and the signal ends it as any other run.
TEST_P(PellinorBlockedStop, RefusesANamedPipeAsLogAndStillStops) {
  const stop_case& c = GetParam();
  fs::path dir = child::fresh_folder();
  ASSERT_EQ(::mkfifo((dir / "log.txt").c_str(), 0644), 0);
  int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = start_pellinor(dir, "22", out);
  ::close(out);
  const std::string refused =
      "Pellinor: cannot write log.txt: not a regular file (a named pipe, a device or a socket)\n";
  for (auto end = steady_clock::now() + bound;
       child::read_file(dir / "err.txt") != refused && steady_clock::now() < end;)
    std::this_thread::sleep_for(poll_step);
  ASSERT_EQ(child::read_file(dir / "err.txt"), refused);
  ::kill(pid, c.signal);
  const int status = wait_for_end(pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(child::read_file(dir / "err.txt"), refused);
  EXPECT_TRUE(fs::is_fifo(dir / "log.txt"));
  fs::remove_all(dir);
}

// Standard output a pipe whose reader stopped after the first 100 kB: the
// writer blocks in a column's standard output. After the signal that column
// is incomplete there alone: log.txt and log_zero.txt end at its end.
TEST_P(PellinorBlockedStop, EndsAWriteToAStalledPipe) {
  const stop_case& c = GetParam();
  fs::path dir = child::fresh_folder();
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  pid_t pid = start_pellinor(dir, "22", pipe_fds[1]);
  ::close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  while (out.size() < 100000) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_TRUE(wait_until_in_call(pid, "1 0x1 ")) << "never blocked in a write to its standard output";
  ::kill(pid, c.signal);
  const int status = wait_for_end(pid);
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(child::read_file(dir / "err.txt"),
            "Pellinor: stopped while writing standard output, which took no more: its last column "
            "is incomplete\n");

  const std::string log = child::read_file(dir / "log.txt");
  const auto [column, row] = last_point(log);
  EXPECT_EQ(row, 249) << "log.txt does not end at the end of a column";
  EXPECT_TRUE(ends_with_point(log));
  const std::string zero = child::read_file(dir / "log_zero.txt");
  EXPECT_TRUE(zero.empty() || zero.back() == '\n');
  // Standard output stopped inside the same column (at its start when the
  // pipe was full just before it): somewhere after the end of the column
  // before, never at the column's end.
  const auto [out_column, out_row] = last_point(out);
  const bool at_a_column_end = out_row == 249 && ends_with_point(out);
  if (at_a_column_end) {
    EXPECT_EQ(out_column, column - 1);
  } else {
    EXPECT_EQ(out_column, column);
  }
  fs::remove_all(dir);
}

// PELLINOR_JOBS=256: however many workers are asked for, no more are started
// than the columns computed ahead of the writer give work to (16 for its 32
// columns), each with its extensions and its memory. The writer is held up by
// a stalled pipe, so the workers are all there, waiting for room.
TEST(PellinorWorkers, NoMoreStartThanTheColumnsAheadGiveWorkTo) {
  fs::path dir = child::fresh_folder();
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::setenv("PELLINOR_JOBS", "256", 1);
  pid_t pid = start_pellinor(dir, "22", pipe_fds[1]);
  ::unsetenv("PELLINOR_JOBS");
  ::close(pipe_fds[1]);
  ASSERT_TRUE(wait_until_in_call(pid, "1 0x1 ")) << "never blocked in a write to its standard output";
  const int threads = thread_count(pid);
  ::kill(pid, SIGTERM);
  const int status = wait_for_end(pid);
  ::close(pipe_fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  // The writer and 16 workers, and a sanitizer's own thread or two.
  EXPECT_GE(threads, 17);
  EXPECT_LE(threads, 19);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, PellinorBlockedStop,
                         ::testing::Values(stop_case{"Interrupt", SIGINT}, stop_case{"Terminate", SIGTERM},
                                           stop_case{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<stop_case>& p) { return std::string(p.param.name); });

}  // namespace
