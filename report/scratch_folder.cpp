/*
 * Builds a report's folder under a temporary name and renames it into its final place.
 * report_folder_refusal checks the paths; the constructor then makes the scratch folder, its user
 * fills it, and commit writes the marker, checks the final place again and swaps the folders. The
 * marker links one report to the next: the names commit lists there are what marker_files reads
 * back when a later report wants the same place, and they limit what that report may delete.
 * Unless commit succeeds, the destructor removes the scratch folder.
 */
#include "scratch_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "output_file.h"
#include "stop_signals.h"

namespace fs = std::filesystem;

namespace {

// Compared with the marker's whole first line, so changing this text makes reports already written
// count as foreign and be refused.
constexpr const char* marker_head = "pellinor-report";

// The files an earlier report's marker lists; false when `folder` holds no
// marker of this program.
bool marker_files(const fs::path& folder, std::set<std::string>& files) {
  std::error_code ec;
  // symlink_status does not follow links, so a marker that is itself a symbolic link does not
  // count.
  if (!fs::is_regular_file(fs::symlink_status(folder / report_marker, ec))) return false;
  std::ifstream in(folder / report_marker);
  std::string line;
  if (!std::getline(in, line) || line != marker_head) return false;
  while (std::getline(in, line)) files.insert(line);
  return true;
}

// True when `inner` is `outer` or lies inside it.
bool is_within(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters: /a/run10 is not within /a/run1, while
  // /a/run1/x is.
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// A new empty folder "<base><tag>XXXXXX"; empty on failure.
std::string new_folder(const std::string& base, const char* tag) {
  // mkdtemp overwrites the six X in place, so it needs a writable, null-terminated copy; on
  // failure the callers read errno.
  std::string pattern = base + tag + "XXXXXX";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  return ::mkdtemp(text.data()) ? std::string(text.data()) : std::string();
}

// Empty when nothing is at `final_path` or an earlier report is, else why not.
std::string existing_refusal(const std::string& final_path) {
  std::error_code ec;
  // A symbolic link at the final path, even one that leads to a report, is not a directory here
  // and is refused.
  fs::file_status st = fs::symlink_status(final_path, ec);
  if (!fs::exists(st)) return "";
  std::set<std::string> files;
  if (!fs::is_directory(st) || !marker_files(final_path, files)) {
    return final_path + ": exists and is not a report of pellinor-report (it has no " + report_marker +
           "); nothing was changed: name a new folder";
  }
  // Each entry must be both listed and a regular file: a listed name that is now a folder or a
  // link is refused too. A listed file that is gone does not matter.
  for (const auto& entry : fs::directory_iterator(final_path, ec)) {
    std::string name = entry.path().filename().string();
    if (name == report_marker) continue;
    if (!files.count(name) || !fs::is_regular_file(entry.symlink_status(ec))) {
      return final_path + ": holds " + name + ", which the earlier report did not write; nothing was changed";
    }
  }
  if (ec) return final_path + ": cannot be read: " + ec.message() + "; nothing was changed";
  return "";
}

}  // namespace

std::string report_folder_refusal(const std::string& run_folder, const std::string& final_path) {
  std::error_code ec;
  // weakly_canonical resolves links and ".." and accepts a tail that does not exist yet, so two
  // spellings of one folder compare equal below.
  fs::path run = fs::weakly_canonical(run_folder, ec);
  fs::path out = fs::weakly_canonical(final_path, ec);
  if (ec) return final_path + ": cannot be resolved: " + ec.message() + "; nothing was changed";
  fs::path parent = fs::path(final_path).parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, ec)) {
    return final_path + ": its folder " + parent.string() + " does not exist (the report folder is made inside an "
                        "existing one); nothing was changed";
  }
  // Only this direction is refused: a report inside the run folder, such as run/report, is
  // allowed.
  if (is_within(run, out)) {
    return final_path + ": is the run folder or holds it; the report goes into a folder of its own "
                        "(default: <run folder>/report); nothing was changed";
  }
  return existing_refusal(final_path);
}

scratch_folder::scratch_folder(std::string final_path) : final_(std::move(final_path)) {
  scratch_ = new_folder(final_, ".partial-");
  ok_ = !scratch_.empty();
  if (!ok_) error_ = final_ + ".partial-XXXXXX: cannot be created: " + std::strerror(errno);
  // Registered only once the folder exists; an empty path clears it, after a removal or a
  // successful commit.
  if (ok_) set_scratch_to_remove(scratch_);
}

scratch_folder::~scratch_folder() {
  if (committed_ || !ok_) return;
  with_folder_held([&] {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  });
  set_scratch_to_remove("");
}

bool scratch_folder::commit() {
  std::error_code ec;
  {
    // Gathered before the marker is written, so the marker does not list itself; the set puts the
    // names in sorted order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_, ec)) names.insert(entry.path().filename().string());
    std::string marker = std::string(marker_head) + "\n";
    for (const std::string& name : names) marker += name + "\n";
    if (ec) {
      error_ = scratch_ + ": cannot be read: " + ec.message();
      return false;
    }
    if (!write_whole_file(scratch_ + "/" + report_marker, marker, error_)) return false;
  }
  // The folder may have changed since the start: look again right before.
  std::set<std::string> old_files;
  bool had_old = fs::exists(fs::symlink_status(final_, ec));
  if (had_old) {
    std::string refusal = existing_refusal(final_);
    if (!refusal.empty()) {
      error_ = refusal;
      return false;
    }
    // existing_refusal keeps its list to itself, so the names are read again for the deletion
    // below.
    marker_files(final_, old_files);
  }
  bool moved = with_folder_held([&] {
    std::string old;
    if (had_old) {
      // An empty folder of its own name, which the rename replaces.
      old = new_folder(final_, ".old-");
      if (old.empty()) {
        error_ = final_ + ": the older report cannot be moved aside: " + std::strerror(errno);
        return false;
      }
      fs::rename(final_, old, ec);
      if (ec) {
        error_ = final_ + ": the older report cannot be moved aside: " + ec.message();
        // remove overwrites ec, so the message has to be built before it.
        fs::remove(old, ec);
        return false;
      }
    }
    fs::rename(scratch_, final_, ec);
    if (ec) {
      error_ = final_ + ": cannot be put in place: " + ec.message();
      std::error_code back;
      if (had_old) fs::rename(old, final_, back);
      return false;
    }
    // Set before the older report is deleted: trouble in that cleanup no longer makes the commit
    // fail.
    committed_ = true;
    if (had_old) {
      // Only the files the earlier report wrote, then its folder if that leaves it empty.
      std::vector<fs::path> ours;
      // Paths are collected first because deleting entries while a directory_iterator runs may
      // change what it still yields.
      for (const auto& entry : fs::directory_iterator(old, ec)) {
        std::string name = entry.path().filename().string();
        if ((old_files.count(name) || name == report_marker) && fs::is_regular_file(entry.symlink_status(ec))) {
          ours.push_back(entry.path());
        }
      }
      for (const fs::path& file : ours) fs::remove(file, ec);
      fs::remove(old, ec);
    }
    return true;
  });
  if (moved) set_scratch_to_remove("");
  return moved;
}
