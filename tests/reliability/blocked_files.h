#pragma once
// Output files that cannot be written, for runs of the programs as unprivileged
// children (child::run with unprivileged set): a read-only folder (no file can
// be created), a read-only file of the name (it cannot be opened for
// appending), a folder of the name, a link of the name to nothing in a
// read-only folder (neither can be opened), and a link of the name to a file
// on a full disk, a small tmpfs of the test's own (it opens, but every write
// fails).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace blocked {

namespace fs = std::filesystem;

enum class how { read_only_folder, read_only_file, folder_of_the_name, dangling_link, full_disk };

struct fault {
  const char* name;  // the test's name
  const char* file;  // the file blocked; every file for a read-only folder
  how way;
};

// Names the case in test messages.
inline void PrintTo(const fault& f, std::ostream* os) { *os << f.name; }

// Whether f keeps the program from writing file.
inline bool blocks(const fault& f, const std::string& file) {
  return f.way == how::read_only_folder || file == f.file;
}

// The full disk beside dir.
inline fs::path disk_of(const fs::path& dir) { return dir.string() + "_disk"; }

// Mounts a small tmpfs beside dir with an empty file of the blocked name, open
// to everyone, and fills the rest. False where the test may not mount one.
inline bool make_full_disk(const fs::path& dir, const fault& f) {
  const fs::path disk = disk_of(dir);
  fs::create_directories(disk);
  if (std::system(("mount -t tmpfs -o size=64k,mode=777 tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0) {
    return false;
  }
  std::ofstream(disk / f.file).close();
  fs::permissions(disk / f.file, fs::perms::all);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  fs::create_symlink(disk / f.file, dir / f.file);
  return true;
}

// Sets up dir (fresh and empty) as f says; false when it cannot be (a full
// disk where no tmpfs may be mounted).
inline bool apply(const fs::path& dir, const fault& f) {
  if (f.way == how::read_only_folder) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    return true;
  }
  child::open_to_everyone(dir);
  switch (f.way) {
    case how::read_only_file:
      std::ofstream(dir / f.file).close();
      fs::permissions(dir / f.file,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      return true;
    case how::folder_of_the_name:
      fs::create_directory(dir / f.file);
      return true;
    case how::dangling_link:
      // The link's target would be created in the folder: a folder of its own,
      // read only, keeps it from being created.
      fs::create_directory(dir / "no_entry");
      fs::create_symlink("no_entry/missing", dir / f.file);
      fs::permissions(dir / "no_entry", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
      return true;
    default:
      break;
  }
  return make_full_disk(dir, f);
}

// What a blocked file holds after the run: nothing, as before it.
inline bool untouched(const fs::path& dir, const fault& f, const std::string& file) {
  const fs::path p = dir / file;
  switch (f.way) {
    case how::read_only_folder:
      return !fs::exists(fs::symlink_status(p));
    case how::read_only_file:
      return fs::is_regular_file(p) && fs::file_size(p) == 0;
    case how::folder_of_the_name:
      return fs::is_directory(p) && fs::is_empty(p);
    case how::dangling_link:
      return fs::is_symlink(p) && !fs::exists(p);
    case how::full_disk:
      return fs::is_symlink(p) && fs::file_size(p) == 0;
  }
  return false;
}

// Whether a program that cannot open log.txt still opens it under f. The
// viewer's consistency tests (and the zero tests inside them) run only when
// the log opens, so its allocation trace is only comparable then.
inline bool log_opens(const fault& f) { return !blocks(f, "log.txt") || f.way == how::full_disk; }

// a == b, reported by size and first difference rather than in full (the
// texts are long).
inline ::testing::AssertionResult same_text(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return ::testing::AssertionFailure() << "texts of " << a.size() << " and " << b.size()
                                       << " bytes differ from byte " << at << ": \""
                                       << a.substr(at, 60) << "\" vs \"" << b.substr(at, 60) << "\"";
}

// The line a program names a file with that f keeps it from writing:
// "<program>: cannot write <file>: <the system's reason>".
inline std::string cannot_write_line(const std::string& program, const std::string& file, const fault& f) {
  const int reason = f.way == how::full_disk ? ENOSPC : f.way == how::folder_of_the_name ? EISDIR : EACCES;
  return program + ": cannot write " + file + ": " + std::strerror(reason) + "\n";
}

// After a run under f, each of files against a run without it (in clean_dir):
// untouched where f blocks it, the same text where not.
inline void expect_files_as_without_the_fault(const fs::path& dir, const fs::path& clean_dir, const fault& f,
                                              std::initializer_list<const char*> files) {
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const std::string before = child::read_file(clean_dir / file);
    ASSERT_NE(before, "");
    if (blocks(f, file)) {
      EXPECT_TRUE(untouched(dir, f, file));
    } else {
      EXPECT_TRUE(same_text(child::read_file(dir / file), before));
    }
  }
}

// Removes dir whatever its permissions, and its full disk.
inline void remove(const fs::path& dir) {
  fs::permissions(dir, fs::perms::all);
  if (fs::is_directory(dir / "no_entry")) fs::permissions(dir / "no_entry", fs::perms::all);
  fs::remove_all(dir);
  if (fs::exists(disk_of(dir))) {
    std::system(("umount '" + disk_of(dir).string() + "' 2>/dev/null").c_str());
    fs::remove_all(disk_of(dir));
  }
}

}  // namespace blocked
