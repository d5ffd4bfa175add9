// Pellinor's standard streams: started with some of them closed, or with
// standard output failing (a full device, a reader that went away, a
// file-size limit). Each case runs columns 480 to 499 of the built program
// and compares its files with those of an unhindered run.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_files.h"
#include "child_process.h"

namespace {

namespace fs = std::filesystem;

// The files of a run of "Pellinor 480" with nothing in its way.
struct reference_run {
  std::string out, log, zero;
};

const reference_run& unhindered() {
  static const reference_run r = [] {
    fs::path dir = child::fresh_folder("_unhindered");
    child::result run = child::run(PELLINOR_PATH, {"480"}, dir);
    EXPECT_TRUE(run.exited && run.exit_status == 0 && run.err.empty()) << run.err;
    reference_run files{run.out, child::read_file(dir / "log.txt"),
                        child::read_file(dir / "log_zero.txt")};
    fs::remove_all(dir);
    return files;
  }();
  return r;
}

// ---------------------------------------------------------------------------
// Closed standard descriptors: the first file the program opens must not
// take their place, so log.txt gets exactly its own lines, and descriptors 1
// and 2 are open (on /dev/null) by the time the run waits for its key.

struct closed_case {
  const char* name;
  std::set<int> closed;
};

void PrintTo(const closed_case& c, std::ostream* os) { *os << c.name; }

struct closed_run {
  int exit_status = -1;
  std::string fd_targets[3];  // what descriptors 0 to 2 were at the key prompt
};

// Whether pid sits in a read of its standard input (the key prompt).
bool reading_stdin(pid_t pid) {
  const std::string call = child::read_file("/proc/" + std::to_string(pid) + "/syscall");
  return call.rfind("0 0x0 ", 0) == 0;
}

std::string fd_target(pid_t pid, int fd) {
  std::error_code error;
  fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
  return error ? "(closed)" : target.string();
}

// Runs "Pellinor 480" in dir with the given descriptors closed; the others
// are a pipe for standard input (held open until the key prompt, whose
// descriptors are then looked at), /dev/null for the output streams.
closed_run run_with_closed(const fs::path& dir, const std::set<int>& closed) {
  int key_pipe[2];
  EXPECT_EQ(::pipe(key_pipe), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(key_pipe[0], 0);
    ::close(key_pipe[0]);
    ::close(key_pipe[1]);
    int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, 1);
    ::dup2(null_fd, 2);
    ::close(null_fd);
    for (int fd : closed) ::close(fd);
    ::execl(PELLINOR_PATH, PELLINOR_PATH, "480", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(key_pipe[0]);
  closed_run r;
  if (closed.count(0) == 0) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!reading_stdin(pid) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int fd = 0; fd < 3; ++fd) r.fd_targets[fd] = fd_target(pid, fd);
  }
  ::close(key_pipe[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class PellinorClosedDescriptor : public ::testing::TestWithParam<closed_case> {};

TEST_P(PellinorClosedDescriptor, LogGetsOnlyItsOwnLines) {
  const closed_case& c = GetParam();
  const reference_run& clean = unhindered();
  fs::path dir = child::fresh_folder();
  const closed_run r = run_with_closed(dir, c.closed);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(blocked::same_text(child::read_file(dir / "log.txt"), clean.log));
  EXPECT_TRUE(blocked::same_text(child::read_file(dir / "log_zero.txt"), clean.zero));
  if (c.closed.count(0) == 0) {
    for (int fd : c.closed) EXPECT_EQ(r.fd_targets[fd], "/dev/null") << "descriptor " << fd;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, PellinorClosedDescriptor,
    ::testing::Values(closed_case{"Stdout", {1}}, closed_case{"Stderr", {2}},
                      closed_case{"StdoutAndStderr", {1, 2}}, closed_case{"All", {0, 1, 2}}),
    [](const ::testing::TestParamInfo<closed_case>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Standard output that cannot be written: its first failure is named on
// standard error, the run goes on with the files as before and ends with 74.
// Under a file-size limit every file stops at the limit, a prefix of its
// unhindered self, and each is named.

struct failing_case {
  const char* name;
  // Shell commands run in the run's folder with the program's path in $P;
  // the exit status goes to rc.txt and standard error to err.txt.
  const char* command;
  std::vector<const char*> said;  // the lines on standard error, in any order
  long limit_bytes;               // every file's size limit (0: none)
};

void PrintTo(const failing_case& c, std::ostream* os) { *os << c.name; }

class PellinorFailingOutput : public ::testing::TestWithParam<failing_case> {};

TEST_P(PellinorFailingOutput, IsNamedAndEndsWith74) {
  const failing_case& c = GetParam();
  const reference_run& clean = unhindered();
  fs::path dir = child::fresh_folder();
  const std::string command = "cd '" + dir.string() + "' && P='" PELLINOR_PATH "' && " + c.command;
  ASSERT_NE(std::system(command.c_str()), -1);
  EXPECT_EQ(child::read_file(dir / "rc.txt"), "74\n");
  std::vector<std::string> said = child::lines_of(child::read_file(dir / "err.txt"));
  std::vector<std::string> expected(c.said.begin(), c.said.end());
  std::sort(said.begin(), said.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(said, expected);
  const std::size_t limit = c.limit_bytes > 0 ? static_cast<std::size_t>(c.limit_bytes) : std::string::npos;
  EXPECT_TRUE(blocked::same_text(child::read_file(dir / "log.txt"), clean.log.substr(0, limit)));
  EXPECT_TRUE(blocked::same_text(child::read_file(dir / "log_zero.txt"), clean.zero.substr(0, limit)));
  if (fs::exists(dir / "out.txt")) {
    EXPECT_TRUE(blocked::same_text(child::read_file(dir / "out.txt"), clean.out.substr(0, limit)));
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PellinorFailingOutput,
    ::testing::Values(
        failing_case{"FullDevice", "{ \"$P\" 480 </dev/null >/dev/full 2>err.txt; echo $? >rc.txt; }",
                     {"Pellinor: cannot write standard output: No space left on device"}, 0},
        failing_case{"ReaderGone",
                     "trap '' PIPE; { \"$P\" 480 </dev/null 2>err.txt; echo $? >rc.txt; } | head -c 1000 >/dev/null",
                     {"Pellinor: cannot write standard output: Broken pipe"}, 0},
        // The POSIX shell counts the limit in blocks of 512 bytes.
        failing_case{"FileSizeLimit",
                     "(ulimit -f 400 && \"$P\" 480 </dev/null >out.txt 2>err.txt; echo $? >rc.txt)",
                     {"Pellinor: cannot write log.txt: File too large",
                      "Pellinor: cannot write log_zero.txt: File too large",
                      "Pellinor: cannot write standard output: File too large"},
                     400 * 512}),
    [](const ::testing::TestParamInfo<failing_case>& p) { return std::string(p.param.name); });

}  // namespace
