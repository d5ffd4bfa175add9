/*
 * Opens a path without blocking and keeps its descriptor and size only once fstat shows a regular
 * file; after any failure fd_ stays -1.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

input_file::input_file(const std::string& path, bool optional, input_fault& fault) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Only absence is excused: an optional file that exists but denies access (EACCES) still sets
    // the fault.
    if (!(optional && errno == ENOENT)) {
      fault = {true, {path, 0, std::string("cannot be read: ") + std::strerror(errno)}};
    }
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    fault = {true, {path, 0, std::string("cannot be read: ") + std::strerror(errno)}};
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    fault = {true, {path, 0, "not a regular file (a run's files are plain files)"}};
    ::close(fd);
    return;
  }
  // Set only after both checks: the early returns close fd themselves, and the destructor, seeing
  // -1, does not close it again.
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
}

input_file::~input_file() {
  if (fd_ >= 0) ::close(fd_);
}

input_fault line_too_long(const std::string& path, long line) {
  return {true, {path, line, "line too long (longer than any line Pellinor writes)"}};
}

bool is_printable(std::string_view text) {
  for (char c : text) {
    // Tab (0x09) and DEL (0x7f) fail too; an empty text passes.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  }
  return true;
}
