#include "line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

line_reader::line_reader(int fd, std::uint64_t begin, std::uint64_t size, std::size_t block)
    : fd_(fd), size_(size), buf_offset_(begin), buf_(std::max(block, longest_line + 1)) {}

void line_reader::restart(std::uint64_t begin) {
  buf_offset_ = begin;
  pos_ = end_ = 0;
  line_offset_ = 0;
  terminated_ = true;
  io_failed_ = too_long_ = false;
}

// Moves the unread tail to the front and reads behind it. False at the end of
// the file or on a read error. The tail is never longer than longest_line, so
// there is always room behind it.
bool line_reader::refill() {
  std::size_t tail = end_ - pos_;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, tail);
    buf_offset_ += pos_;
    pos_ = 0;
    end_ = tail;
  }
  std::uint64_t at = buf_offset_ + end_;
  if (at >= size_) return false;
  std::size_t want = buf_.size() - end_;
  if (want > size_ - at) want = static_cast<std::size_t>(size_ - at);
  for (;;) {
    ssize_t got = ::pread(fd_, buf_.data() + end_, want, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      io_failed_ = got < 0;
      return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
  }
}

bool line_reader::next(std::string_view& line) {
  if (too_long_) return false;
  std::size_t searched = pos_;
  for (;;) {
    const void* nl = std::memchr(buf_.data() + searched, '\n', end_ - searched);
    std::size_t stop = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - buf_.data()) : end_;
    if (stop - pos_ > longest_line) {
      line_offset_ = buf_offset_ + pos_;
      too_long_ = true;
      return false;
    }
    if (nl) {
      // "\r\n" ends a line too: a run's files on Windows have such ends.
      const std::size_t text_end = stop > pos_ && buf_[stop - 1] == '\r' ? stop - 1 : stop;
      line = std::string_view(buf_.data() + pos_, text_end - pos_);
      line_offset_ = buf_offset_ + pos_;
      terminated_ = true;
      pos_ = stop + 1;
      return true;
    }
    std::size_t scanned = end_ - pos_;
    if (!refill()) break;
    searched = pos_ + scanned;
  }
  if (pos_ == end_) return false;
  line = std::string_view(buf_.data() + pos_, end_ - pos_);
  line_offset_ = buf_offset_ + pos_;
  terminated_ = false;
  pos_ = end_;
  return true;
}
