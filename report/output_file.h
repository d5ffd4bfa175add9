#pragma once
// The report's own files: a write that fails names the file and the system's
// reason, so that a full disk says so.
#include <string>
#include <string_view>

// "<path>: cannot be written: <reason of errno value `error`>".
std::string write_failure(const std::string& path, int error);

// Writes `text` as the whole of a new file at `path`; false with `error` when
// any part of it fails.
bool write_whole_file(const std::string& path, std::string_view text, std::string& error);

// Why a file written by another program into `folder` may be missing: the
// system's reason when the folder's file system has no room for a picture
// (a full disk, a quota), else empty.
std::string no_room_reason(const std::string& folder);
