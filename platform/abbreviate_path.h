#pragma once
// How the framework shows a long path where there is little room (the
// recent-file entries of the File menu).
#include <cstddef>
#include <string>

#include "system_path.h"

namespace platform {

// The path in at most max_chars characters (as shown: UTF-8 code points, a
// stray byte counting as one; max_chars at least 7): the path itself when it
// fits; otherwise the start of the path (up to its first folder, "/home" or
// "C:\Users"), "...", and as many of its last components as fit, the file
// name always ("/home/.../docs/a.qrv"); the file name alone when even
// "/home/.../a.qrv" does not fit; and a file name that alone is longer keeps
// its beginning and its end around "...". Folders end at any of `separators`.
std::string abbreviate_path(const std::string& path, std::size_t max_chars,
                            const char* separators = kPathSeparators);

}  // namespace platform
