#pragma once
// Opens one of a run's files for reading: regular files only, so that a FIFO,
// a device or a folder under a run file's name is named and never waited on.
#include <cstdint>
#include <string>
#include <string_view>

#include "report_data.h"

// An open run file; closes it on the way out.
class input_file {
 public:
  // Opens `path`. A missing file gives !open() with no fault when `optional`;
  // any other failure, or a file that is not a regular file, sets `fault`.
  input_file(const std::string& path, bool optional, input_fault& fault);
  ~input_file();
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// True when every byte of `text` is printable ASCII, as every line Pellinor writes.
bool is_printable(std::string_view text);

// What a cut-off last line with bytes Pellinor never writes is.
constexpr const char* corrupt_last_line =
    "corrupt last line (bytes Pellinor does not write, such as the NUL bytes a power loss leaves)";

// The fault of a line longer than any Pellinor writes, at 1-based `line`.
input_fault line_too_long(const std::string& path, long line);
