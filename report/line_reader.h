#pragma once
// Reads a file's lines from a byte offset on, through a buffer of its own: the
// file is never held whole in memory, and lines come back as views into the
// buffer, without copying.
#include <cstdint>
#include <string_view>
#include <vector>

// The longest line any of a run's files may hold. The longest line Pellinor
// writes is the z^2 check of round 9: its fraction has two parts of about
// 3 * 2^10 digits each and its MPFR text about as many again, some 10,000
// characters; the bound leaves room for six times that. A longer line is not
// Pellinor's, and is never held in memory whole.
constexpr std::size_t longest_line = 64u << 10;

class line_reader {
 public:
  // Reads from `fd` (not owned) starting at `begin`; the file has `size` bytes.
  // The buffer holds `block` bytes, at least longest_line + 1.
  line_reader(int fd, std::uint64_t begin, std::uint64_t size, std::size_t block = 4u << 20);

  // The next line without its line end ("\n" or "\r\n"); false at the end of
  // the file, after a failed read (`io_failed`) and at a line longer than
  // longest_line (`too_long`, the line's start in `line_offset`). The view stays
  // valid until the next call.
  bool next(std::string_view& line);
  // Reads on from `begin` as if newly made there, keeping the buffer: a thread
  // that reads many stretches touches its memory once.
  void restart(std::uint64_t begin);

  std::uint64_t line_offset() const { return line_offset_; }  // offset of the last line
  bool terminated() const { return terminated_; }              // it ended with '\n'
  bool io_failed() const { return io_failed_; }
  bool too_long() const { return too_long_; }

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
  bool too_long_ = false;
};
