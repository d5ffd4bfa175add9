#include "file_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "system_path.h"

void report_file_failure(const char* path, int error_number) {
  static std::mutex guard;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "Quorvane: cannot write %s: %s\n", path, std::strerror(error_number));
}

bool append_text(const char* path, const char* text, std::size_t size) {
  std::FILE* f = platform::open_stream(path, "at");
  if (!f) {
    report_file_failure(path, errno);
    return false;
  }
  bool written = std::fwrite(text, 1, size, f) == size;
  int error_number = written ? 0 : errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    error_number = errno;
  }
  if (!written) report_file_failure(path, error_number ? error_number : EIO);
  return true;
}

bool append_line(const char* path, const char* line) {
  return append_text(path, line, std::strlen(line));
}
