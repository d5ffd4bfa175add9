#include "standard_descriptors.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>

namespace {

bool is_closed(int fd) { return _get_osfhandle(fd) == -1; }

int open_null(int flags) { return _open("NUL", flags); }

void move_to(int from, int to) {
  _dup2(from, to);
  _close(from);
}

}  // namespace
#else
#include <unistd.h>

#include <cerrno>

namespace {

bool is_closed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

int open_null(int flags) { return open("/dev/null", flags | O_NOCTTY); }

void move_to(int from, int to) {
  dup2(from, to);
  close(from);
}

}  // namespace
#endif

void open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!is_closed(fd)) continue;
    const int null_fd = open_null(fd == 0 ? O_RDONLY : O_WRONLY);
    // The lowest free descriptor is fd itself when the ones below are open,
    // which the loop has made sure of.
    if (null_fd >= 0 && null_fd != fd) move_to(null_fd, fd);
  }
}
