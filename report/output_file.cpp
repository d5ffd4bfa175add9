/*
 * Writes the report's files through C streams and turns errno into a message that names the path.
 * write_whole_file runs on write_file_with, which opens the file, hands the stream to a body and
 * closes it, while no_room_reason probes a folder for free space without leaving a file there.
 */
#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// More than any picture of the report takes.
constexpr off_t picture_room = 1 << 20;

}  // namespace

std::string write_failure(const std::string& path, int error) {
  // An errno of 0 is worded as EIO, so a failure never reads as success.
  return path + ": cannot be written: " + std::strerror(error != 0 ? error : EIO);
}

bool write_file_with(const std::string& path, std::string& error,
                     const std::function<void(std::FILE*)>& body) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = write_failure(path, errno);
    return false;
  }
  body(f);
  bool ok = !std::ferror(f) && std::fflush(f) == 0;
  // Taken before fclose, which may overwrite errno; the first failure is the one reported.
  int failure = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) error = write_failure(path, failure);
  return ok;
}

bool write_whole_file(const std::string& path, std::string_view text, std::string& error) {
  return write_file_with(path, error, [text](std::FILE* f) { std::fwrite(text.data(), 1, text.size(), f); });
}

std::string no_room_reason(const std::string& folder) {
  // A nameless file of the folder's file system, gone when closed.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? std::strerror(errno) : "";
  // Returns its error number instead of setting errno.
  int error = ::posix_fallocate(fd, 0, picture_room);
  ::close(fd);
  return error == ENOSPC || error == EDQUOT ? std::strerror(error) : "";
}
