#pragma once
// Helpers of the study tests: the built programs run in folders of their own,
// files read whole (test_files.h), rows of points.csv by lab::csv_fields.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv_fields.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace study_test {

namespace fs = std::filesystem;

using test_files::lines_of;
using test_files::read_text;

struct child {
  pid_t pid = -1;
};

// Starts argv with standard output and error in out_file and err_file; a
// file-size limit of `size_limit` bytes when it is not 0 (with SIGXFSZ ignored,
// so that a write past it fails instead of ending the program).
inline child start(const std::vector<std::string>& argv, const fs::path& out_file, const fs::path& err_file,
                   rlim_t size_limit = 0) {
  child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (size_limit) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{size_limit, size_limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return c;
}

// The exit status (128 + the signal when a signal ended it).
inline int finish(child c) {
  int status = 0;
  while (::waitpid(c.pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct run_result {
  int status;
  std::string out, err;
};

// Runs the study program with args; its messages are kept in `messages`.
inline run_result run_study(const std::vector<std::string>& args, const fs::path& messages, rlim_t size_limit = 0) {
  std::vector<std::string> argv{STUDY_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  const int status = finish(start(argv, messages / "out.txt", messages / "err.txt", size_limit));
  return {status, read_text(messages / "out.txt"), read_text(messages / "err.txt")};
}

}  // namespace study_test
