#pragma once
// Runs a built program as a child process in a chosen folder, with its standard
// input at end of file or closed, its standard output read through a pipe and
// its standard error collected in a file. The run can be cut short once a given
// number of output lines has arrived, for runs that would walk a whole grid,
// and it can run as an unprivileged user, for which permission bits count (the
// superuser ignores them).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace child {

namespace fs = std::filesystem;

enum class stdin_mode { end_of_file, closed };

// The user and group "nobody" of Debian, as which an unprivileged child runs
// when the tests run as the superuser.
constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;

// Gives up the superuser's rights, if the process has them. False on failure.
inline bool drop_privileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobodyGroup) == 0 &&
         ::setuid(kNobodyUser) == 0;
}

// Whether program can be started without the superuser's rights (a build
// folder inside a private home folder cannot).
inline bool runs_unprivileged(const std::string& program) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(drop_privileges() && ::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes dir writable for an unprivileged child.
inline void open_to_everyone(const fs::path& dir) {
  fs::permissions(dir, fs::perms::all);
}

struct result {
  bool exited = false;  // false when the child was stopped or died of a signal
  int exit_status = -1;  // as the shell sees it, 0 to 255
  bool cut_short = false;
  std::string out, err;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh, empty folder named after the running test.
inline fs::path fresh_folder(const std::string& suffix = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + suffix;
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir = fs::temp_directory_path() /
                 ("reliability_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs program with args in dir. When stop_after_lines > 0, the child is killed
// as soon as that many lines of standard output have been read. An
// unprivileged child runs without the superuser's rights (exit status 125 when
// they cannot be dropped).
inline result run(const std::string& program, const std::vector<std::string>& args,
                  const fs::path& dir, stdin_mode in = stdin_mode::end_of_file,
                  std::size_t stop_after_lines = 0, bool unprivileged = false) {
  result r;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return r;
  // Outside dir, which may be read only.
  const std::string err_path =
      (fs::temp_directory_path() / ("child_stderr_" + std::to_string(::getpid()))).string();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (in == stdin_mode::closed) {
      ::close(0);
    } else {
      int null_fd = ::open("/dev/null", O_RDONLY);
      ::dup2(null_fd, 0);
      ::close(null_fd);
    }
    ::dup2(pipe_fds[1], 1);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err_fd, 2);
    ::close(err_fd);
    if (unprivileged && !drop_privileges()) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  char buffer[4096];
  std::size_t lines = 0;
  for (;;) {
    ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (r.cut_short) break;
      r.out.push_back(buffer[i]);
      if (buffer[i] == '\n' && stop_after_lines > 0 && ++lines == stop_after_lines) {
        ::kill(pid, SIGKILL);
        r.cut_short = true;
      }
    }
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exited = WIFEXITED(status);
  if (r.exited) r.exit_status = WEXITSTATUS(status);
  r.err = read_file(err_path);
  fs::remove(err_path);
  return r;
}

// The lines of text without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace child
