#include "written_files.h"

#include <sys/stat.h>

#include <map>
#include <utility>

namespace platform {
namespace {

// A file as the program left it: its size and the time of its last change.
struct Stamp {
  long long size;
  long long changed_ns;
  bool operator==(const Stamp& o) const { return size == o.size && changed_ns == o.changed_ns; }
};

using FileId = std::pair<unsigned long long, unsigned long long>;  // device, inode

long long changed_ns_of(const struct stat& info) {
#ifdef _WIN32
  return static_cast<long long>(info.st_mtime) * 1000000000LL;
#else
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
#endif
}

// The files the program wrote in this process, by identity (a renamed one is
// still known; a file written anew in the same place is another one). On
// Windows, whose stat has no inode, by drive: size and time still tell a
// file somebody else filled from the empty ones the program writes.
std::map<FileId, Stamp>& written() {
  static std::map<FileId, Stamp> files;
  return files;
}

bool stat_of(const char* path, struct stat* info) {
  return path && ::stat(path, info) == 0 && S_ISREG(info->st_mode);
}

FileId id_of(const struct stat& info) {
  return FileId(static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
}

}  // namespace

void note_written(const char* path) {
  struct stat info;
  if (!stat_of(path, &info)) return;
  written()[id_of(info)] = Stamp{static_cast<long long>(info.st_size), changed_ns_of(info)};
}

bool replaceable_unasked(const char* path) {
  struct stat info;
  if (!stat_of(path, &info) || info.st_size == 0) return true;
  const auto it = written().find(id_of(info));
  return it != written().end() &&
         it->second == Stamp{static_cast<long long>(info.st_size), changed_ns_of(info)};
}

}  // namespace platform
