/*
 * Failed appends end up in one process-wide flag, which outlives the call, and in one message per
 * path.
 */
#include "file_report.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "output_files.h"

namespace {

std::atomic<bool> output_failed{false};

}  // namespace

void report_file_failure(const char* path, int error_number) {
  static std::mutex guard;
  static std::set<std::string> reported;
  // Set before the duplicate check, and atomic, so it can be read without the lock.
  output_failed.store(true);
  std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(path).second) return;
  const std::string line = lab::cannot_write_line("Quorvane", path, error_number);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool any_output_failed() { return output_failed.load(); }

bool append_text(const char* path, const char* text, std::size_t size) {
  std::FILE* f = lab::open_append_stream(path);
  if (!f) {
    report_file_failure(path, errno);
    return false;
  }
  bool written = std::fwrite(text, 1, size, f) == size;
  // Saved now because fclose may overwrite errno.
  int error_number = written ? 0 : errno;
  // Buffered bytes may reach the file only at the close, so a full disk can first show here.
  if (std::fclose(f) != 0 && written) {
    written = false;
    error_number = errno;
  }
  if (!written) report_file_failure(path, error_number ? error_number : EIO);
  // Still true after a failed write, since the file did open.
  return true;
}

bool append_line(const char* path, const char* line) {
  return append_text(path, line, std::strlen(line));
}
