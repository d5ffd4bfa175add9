#pragma once
// Captures what the decimal library writes while a piece of work runs: its
// error lines (std::cout) are collected, its printf allocation trace (the
// viewer's build) is sent to /dev/null so that it does not flood the test log.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

class quiet_stdout {
 public:
  quiet_stdout() : saved_buf_(std::cout.rdbuf(lines_.rdbuf())) {
    std::fflush(stdout);
    saved_fd_ = ::dup(1);
    int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, 1);
    ::close(null_fd);
  }
  ~quiet_stdout() {
    std::fflush(stdout);
    ::dup2(saved_fd_, 1);
    ::close(saved_fd_);
    std::cout.rdbuf(saved_buf_);
  }
  quiet_stdout(const quiet_stdout&) = delete;
  quiet_stdout& operator=(const quiet_stdout&) = delete;

  // The std::cout text written so far.
  std::string text() const { return lines_.str(); }

 private:
  std::ostringstream lines_;
  std::streambuf* saved_buf_;
  int saved_fd_;
};
