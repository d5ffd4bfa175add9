// Paths on a POSIX system: the bytes go to the system as they are.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "system_path.h"

namespace platform {

int open_path(const std::string& path, int flags, int mode) {
  // mode counts only when flags ask for the file to be created, and the process umask still clears
  // bits from it.
  return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

std::FILE* open_stream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string absolute_path(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  // With a null buffer realpath allocates the result, freed below. It follows symbolic links and
  // fails when the file does not exist, so such a relative path comes back unchanged.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string result = resolved;
  std::free(resolved);
  return result;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
