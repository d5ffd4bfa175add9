/*
 * Keeps a study's output files whole when a write fails partway. open claims an empty folder and
 * leaves points.csv open for append_points, which counts the accepted bytes in size_ and cuts a
 * failed append back to that length. write_file goes through a side file and a rename instead, so
 * it needs only the path from open. Errors come back as text, with errno saved before cleanup
 * calls can change it.
 */
#include "study_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string cannot(const std::string& what, int error) {
  return "cannot write " + what + ": " + std::strerror(error);
}

bool folder_is_empty(const std::string& path) {
  DIR* d = ::opendir(path.c_str());
  // A folder that cannot be read counts as not empty, so open refuses it.
  if (!d) return false;
  bool empty = true;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  ::closedir(d);
  return empty;
}

// Writes all of text to fd; false with errno set when it cannot.
bool write_all(int fd, const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that takes nothing sets no errno, so one is given here; the caller would otherwise
    // report a stale error.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

study_folder::~study_folder() {
  if (points_fd_ >= 0) ::close(points_fd_);
}

std::string study_folder::open(const std::string& path) {
  path_ = path;
  if (::mkdir(path.c_str(), 0777) != 0) {
    const int error = errno;
    struct stat st;
    if (error != EEXIST || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return "cannot make the study folder " + path + ": " + std::strerror(error);
    if (!folder_is_empty(path)) return "the study folder " + path + " already holds files; give a new or empty folder";
  }
  const std::string points = path + "/points.csv";
  // O_EXCL fails if a points.csv has appeared since the emptiness check, and O_APPEND puts the
  // next write at the new end after a truncation.
  points_fd_ = ::open(points.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
  if (points_fd_ < 0) return cannot(points, errno);
  return "";
}

std::string study_folder::append_points(const std::string& text) {
  std::size_t written = 0;
  if (write_all(points_fd_, text.data(), text.size(), written)) {
    size_ += static_cast<long long>(text.size());
    return "";
  }
  const int error = errno;
  // Only this write's own bytes are taken back: the rows before them stay.
  if (written > 0 && ::ftruncate(points_fd_, size_) != 0) size_ += static_cast<long long>(written);
  return cannot(path_ + "/points.csv", error);
}

std::string study_folder::write_file(const std::string& name, const std::string& text) {
  const std::string final_path = path_ + "/" + name, partial = final_path + ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return cannot(final_path, errno);
  std::size_t written = 0;
  if (!write_all(fd, text.data(), text.size(), written)) {
    const int error = errno;
    ::close(fd);
    ::unlink(partial.c_str());
    return cannot(final_path, error);
  }
  // close can report a write error held back until then, so the rename waits for it and an older
  // final file stays as it was.
  if (::close(fd) != 0 || ::rename(partial.c_str(), final_path.c_str()) != 0) {
    const int error = errno;
    ::unlink(partial.c_str());
    return cannot(final_path, error);
  }
  return "";
}
