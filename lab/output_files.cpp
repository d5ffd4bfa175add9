/*
 * Opens outputs by path and words their errors. On Windows the path goes straight to _wopen.
 * Elsewhere the file is opened without blocking and judged through the descriptor already held, so
 * the file checked is the one written; blocking is then restored unless the caller asked
 * otherwise. The message functions take the error as an argument instead of reading errno.
 */
#include "output_files.h"

#include "utf16_windows.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>

namespace lab {

#ifdef _WIN32
// No named pipes or devices have file names a program opens by accident here.
// The path is UTF-8, handed to the system in UTF-16.
int open_output(const char* path, int flags, int mode) {
  // The default mode 0666 is cut to the two permission bits _wopen knows.
  return _wopen(wide_from_utf8(path).c_str(), flags, mode & (_S_IREAD | _S_IWRITE));
}

std::FILE* open_append_stream(const char* path) {
  int fd = open_output(path, _O_WRONLY | _O_APPEND | _O_CREAT | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "at");
  if (!f) _close(fd);
  return f;
}
#else
namespace {

// True for the null device, which takes anything at once.
bool is_null_device(const struct stat& st) {
  struct stat null_device {};
  return S_ISCHR(st.st_mode) && stat("/dev/null", &null_device) == 0 && S_ISCHR(null_device.st_mode) &&
         st.st_rdev == null_device.st_rdev;
}

}  // namespace

int open_output(const char* path, int flags, int mode) {
  int fd;
  do {
    // With O_NONBLOCK, a pipe opened for writing without a reader fails at once with ENXIO; one
    // that has a reader opens and is refused by the fstat check.
    fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || is_null_device(st))) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = not_a_regular_file;
    return -1;
  }
  // Writes to a file wait as they always do.
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* open_append_stream(const char* path) {
  int fd = open_output(path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "a");
  // The stream owns fd only once fdopen succeeds.
  if (!f) ::close(fd);
  return f;
}
#endif

const char* output_error_text(int error) {
  if (error == not_a_regular_file) return "not a regular file (a named pipe, a device or a socket)";
  // An error of 0 is shown as EIO, since its own text would read as success.
  return std::strerror(error != 0 ? error : EIO);
}

std::size_t format_cannot_write(char* line, std::size_t room, const char* program, const char* name,
                                int error) {
  const int n = std::snprintf(line, room, "%s: %s%s: %s\n", program, cannot_write_words, name,
                              output_error_text(error));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string cannot_write_line(const char* program, const char* name, int error) {
  // With no room this call only measures; the second one writes, its NUL landing on the string's
  // own terminator.
  std::string line(format_cannot_write(nullptr, 0, program, name, error), '\0');
  format_cannot_write(&line[0], line.size() + 1, program, name, error);
  return line;
}

}  // namespace lab
