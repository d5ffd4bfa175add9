/*
 * Finds a path's last component, with default separators chosen per platform.
 */
#include "system_path.h"

namespace platform {

#ifdef _WIN32
const char kPathSeparators[] = "\\/";
#else
const char kPathSeparators[] = "/";
#endif

std::size_t last_component_start(const std::string& path, const char* separators) {
  const std::size_t last = path.find_last_of(separators);
  // For "/tmp/a" this is 5; a trailing separator gives path.size().
  return last == std::string::npos ? 0 : last + 1;
}

}  // namespace platform
