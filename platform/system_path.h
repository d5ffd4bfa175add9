#pragma once
// Where a path reaches the system. Inside the program a path is a byte
// string: UTF-8 on Windows, and on other systems whatever bytes the system
// allows (a name need not be valid UTF-8 there). These are the only places
// that hand one to the system; on Windows they convert it to UTF-16 once and
// call the wide-character functions, so that no name goes through the ANSI
// code page.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The characters that end a folder in a path of this system: '/', and on
// Windows '\\' too.
extern const char kPathSeparators[];

// Where the last component of path begins: just after its last separator
// (one of `separators`), or 0.
std::size_t last_component_start(const std::string& path,
                                 const char* separators = kPathSeparators);

// open(2) on path: flags and mode as for open; the descriptor or -1 with errno.
int open_path(const std::string& path, int flags, int mode = 0666);

// std::fopen on path.
std::FILE* open_stream(const std::string& path, const char* mode);

// Removes the file path; false (errno set) when it cannot.
bool remove_file(const std::string& path);

// path made absolute against the working folder, or path itself when it is
// absolute already or the system cannot resolve it.
std::string absolute_path(const std::string& path);

// The program's arguments as the layer's paths: on Windows taken from the
// wide command line (argv holds them in the ANSI code page, where a name
// outside it is lost), elsewhere argv's bytes.
std::vector<std::string> program_arguments(int argc, char** argv);

#ifdef _WIN32
// The one conversion between the program's UTF-8 and the system's UTF-16.
std::wstring wide_from_utf8(const std::string& text);
std::string utf8_from_wide(const wchar_t* text);
#endif

}  // namespace platform
