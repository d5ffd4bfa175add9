#pragma once
// Helpers of the study tests: the built programs run in folders of their own,
// files read whole, and rows of points.csv.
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

#include "scratch_folder.h"

namespace study_test {

namespace fs = std::filesystem;

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

inline std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    out.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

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
