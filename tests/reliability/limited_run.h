// Pellinor (or a program run as it is) in a fresh folder of its own under a
// limit set with setrlimit before it starts, and the files it leaves there.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_files.h"
#include "child_process.h"

namespace limited {

namespace fs = std::filesystem;

struct run_files {
  int status = 0;  // as waitpid gives it
  std::string out, err, log, zero;
};

struct limited_run {
  int resource;        // RLIMIT_NOFILE or RLIMIT_AS
  rlim_t limit;        // 0: none
  int jobs;            // PELLINOR_JOBS; 0: left unset
  int stop_signal = 0;  // sent after delay; 0: none
  std::chrono::microseconds delay{0};
};

// Runs program with args in a fresh folder as run says; standard input is
// /dev/null, standard output and standard error go to files of the folder.
inline run_files run_limited(const std::vector<std::string>& args, const limited_run& run) {
  const fs::path dir = child::fresh_folder("_" + std::to_string(run.limit) + "_" + std::to_string(run.jobs));
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (int fd : {in, out, err}) ::close(fd);
    ::close_range(3, ~0U, 0);  // the limit counts the program's own descriptors only
    if (run.jobs > 0)
      ::setenv("PELLINOR_JOBS", std::to_string(run.jobs).c_str(), 1);
    else
      ::unsetenv("PELLINOR_JOBS");
    if (run.limit > 0) {
      struct rlimit limit = {run.limit, run.limit};
      if (::setrlimit(run.resource, &limit) != 0) ::_exit(125);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (run.stop_signal != 0) {
    std::this_thread::sleep_for(run.delay);
    ::kill(pid, run.stop_signal);
  }
  run_files r;
  ::waitpid(pid, &r.status, 0);
  r.out = child::read_file(dir / "out.txt");
  r.err = child::read_file(dir / "err.txt");
  r.log = child::read_file(dir / "log.txt");
  r.zero = child::read_file(dir / "log_zero.txt");
  fs::remove_all(dir);
  return r;
}

// Whether two runs ended alike and left the same files, the first difference said.
inline ::testing::AssertionResult same_files(const run_files& a, const run_files& b) {
  if (a.status != b.status)
    return ::testing::AssertionFailure() << "status " << a.status << " vs " << b.status << ": " << a.err;
  for (auto part : {&run_files::out, &run_files::err, &run_files::log, &run_files::zero}) {
    ::testing::AssertionResult same = blocked::same_text(a.*part, b.*part);
    if (!same) return same;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace limited
