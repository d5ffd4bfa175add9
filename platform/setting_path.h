#pragma once
// How a path is kept in the settings (the recent-file list): the stores hold
// text (Quorvane.ini is UTF-8, the registry UTF-16), while a file name on a
// POSIX system may be any bytes.
#include <string>

namespace platform {

// The setting that keeps path: the path itself when it is UTF-8 text (every
// path on Windows, nearly every one elsewhere); otherwise, and for a path
// that would read as one, a file URI whose percent escapes keep every byte
// ("/tmp/bad\xFF.txt" is "file:///tmp/bad%FF.txt").
std::string path_to_setting(const std::string& path);

// The path a setting keeps (the inverse of path_to_setting).
std::string path_from_setting(const std::string& setting);

}  // namespace platform
