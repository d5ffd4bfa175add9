#include "side_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "line_reader.h"
#include "log_chunk.h"

namespace {

// Opens path for reading; -1 with present left false when it does not exist,
// a fault for any other failure.
int open_optional(const std::string& path, unsigned long long& bytes, input_fault& fault) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) fault = {true, {path, 0, std::string("cannot be read: ") + std::strerror(errno)}};
    return -1;
  }
  struct stat st {};
  ::fstat(fd, &st);
  bytes = static_cast<unsigned long long>(st.st_size);
  return fd;
}

constexpr std::string_view zero_prefix = "all zeros?? ";

}  // namespace

zero_summary scan_zero_log(const std::string& path, input_fault& fault) {
  zero_summary z;
  int fd = open_optional(path, z.bytes, fault);
  if (fd < 0) return z;
  z.present = true;
  line_reader reader(fd, 0, z.bytes);
  std::string_view line;
  while (reader.next(line)) {
    ++z.lines;
    if (!reader.terminated()) break;  // a cut-off last line is not counted as a test
    if (line.substr(0, zero_prefix.size()) != zero_prefix) {
      fault = {true, {path, z.lines, "not a line of log_zero.txt (\"all zeros?? ...\")"}};
      break;
    }
    std::string_view digits = line.substr(zero_prefix.size());
    if (digits.find_first_not_of('0') == std::string_view::npos) ++z.all_zero_lines;
    if (static_cast<long>(digits.size()) > z.longest_zero) z.longest_zero = static_cast<long>(digits.size());
  }
  if (!reader.terminated()) --z.lines;
  ::close(fd);
  return z;
}

stdout_summary scan_stdout(const std::string& path, input_fault& fault) {
  stdout_summary s;
  int fd = open_optional(path, s.bytes, fault);
  if (fd < 0) return s;
  s.present = true;
  line_reader reader(fd, 0, s.bytes);
  std::string_view line;
  bool last_is_prompt = false;
  while (reader.next(line)) {
    ++s.lines;
    last_is_prompt = line == "Hit any key to exit...";
    if (line == "width and height not supported") s.size_refused = true;
    if (line.find("ERROR") != std::string_view::npos) {
      ++s.notes_total;
      if (s.notes.size() < notes_kept) s.notes.push_back({path, s.lines, std::string(line.substr(0, 200))});
    }
  }
  s.complete = last_is_prompt && reader.terminated();
  ::close(fd);
  return s;
}
