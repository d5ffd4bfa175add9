#pragma once
// Reads a file's lines from a byte offset on, through a buffer of its own: the
// file is never held whole in memory, and lines come back as views into the
// buffer, without copying.
#include <cstdint>
#include <string_view>
#include <vector>

class line_reader {
 public:
  // Reads from `fd` (not owned) starting at `begin`; the file has `size` bytes.
  line_reader(int fd, std::uint64_t begin, std::uint64_t size, std::size_t block = 4u << 20);

  // The next line without its line end ("\n" or "\r\n"); false at the end of the file. The view
  // stays valid until the next call. Sets `io_failed` when a read fails.
  bool next(std::string_view& line);

  std::uint64_t line_offset() const { return line_offset_; }  // offset of the last line
  bool terminated() const { return terminated_; }              // it ended with '\n'
  bool io_failed() const { return io_failed_; }

 private:
  bool refill();

  int fd_;
  std::uint64_t size_;
  std::uint64_t buf_offset_;  // file offset of buf_[0]
  std::vector<char> buf_;
  std::size_t pos_ = 0, end_ = 0;
  std::uint64_t line_offset_ = 0;
  bool terminated_ = true;
  bool io_failed_ = false;
};
