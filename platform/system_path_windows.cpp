// Paths on Windows: UTF-8 in the program, UTF-16 for the system's
// wide-character functions (windows_names.h brings in <windows.h>).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "system_path.h"
#include "utf16_windows.h"

namespace platform {

std::wstring wide_from_utf8(const std::string& text) { return lab::wide_from_utf8(text); }

std::string utf8_from_wide(const wchar_t* text) { return lab::utf8_from_wide(text); }

int open_path(const std::string& path, int flags, int mode) {
  return ::_wopen(wide_from_utf8(path).c_str(), flags, mode & (_S_IREAD | _S_IWRITE));
}

std::FILE* open_stream(const std::string& path, const char* mode) {
  return ::_wfopen(wide_from_utf8(path).c_str(), wide_from_utf8(mode).c_str());
}

bool remove_file(const std::string& path) { return ::_wunlink(wide_from_utf8(path).c_str()) == 0; }

std::string absolute_path(const std::string& path) {
  if (path.empty()) return path;
  wchar_t* resolved = ::_wfullpath(nullptr, wide_from_utf8(path).c_str(), 0);
  if (!resolved) return path;
  std::string result = utf8_from_wide(resolved);
  std::free(resolved);
  return result;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count),
                                                     &LocalFree);
  // The runtime's argv and the system's parse agree on the count; if they
  // ever do not, argv as it is beats a list that does not match it.
  if (!wide || count != argc) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8_from_wide(wide.get()[i]));
  return arguments;
}

}  // namespace platform
