#pragma once
// The report is written into a scratch folder beside its final place and moved
// there whole at the end, so that no half-written report ever looks complete.
// The final place is a folder that does not exist yet or a report this program
// wrote earlier (it holds the marker file, which lists the report's files);
// nothing else is ever replaced or removed.
#include <string>

// The file every report folder holds: its first line names the program, the
// others the files it wrote.
constexpr const char* report_marker = ".pellinor-report";

// Empty when `final_path` may receive the report of `run_folder`, else why not.
std::string report_folder_refusal(const std::string& run_folder, const std::string& final_path);

class scratch_folder {
 public:
  // Creates a new "<final>.partial-XXXXXX"; `ok()` tells whether that worked.
  explicit scratch_folder(std::string final_path);
  // Removes the scratch folder unless it was committed.
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return scratch_; }
  const std::string& error() const { return error_; }

  // Writes the marker listing the scratch folder's files, then puts the folder
  // in the final place, replacing an older report there. False (with `error()`)
  // when it cannot.
  bool commit();

 private:
  std::string final_, scratch_, error_;
  bool ok_ = false, committed_ = false;
};
