#pragma once
// The report's own files: a write that fails names the file and the system's
// reason, so that a full disk says so.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// "<path>: cannot be written: <reason of errno value `error`>".
std::string write_failure(const std::string& path, int error);

// Opens a new file at `path`, lets `body` write into it and closes it; false
// with `error` when opening, any of body's writes, or the close fails.
bool write_file_with(const std::string& path, std::string& error,
                     const std::function<void(std::FILE*)>& body);

// Writes `text` as the whole of a new file at `path`, as write_file_with does.
bool write_whole_file(const std::string& path, std::string_view text, std::string& error);

// Why a file written by another program into `folder` may be missing: the
// system's reason when the folder's file system has no room for a picture
// (a full disk, a quota), else empty.
std::string no_room_reason(const std::string& folder);
