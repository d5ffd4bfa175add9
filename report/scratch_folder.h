#pragma once
// The report is written into a scratch folder beside its final place and moved
// there whole at the end, so that no half-written report ever looks complete.
#include <string>

class scratch_folder {
 public:
  // Creates "<final>.partial-<pid>"; `ok()` tells whether that worked.
  explicit scratch_folder(std::string final_path);
  // Removes the scratch folder unless it was committed.
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return scratch_; }
  const std::string& error() const { return error_; }

  // Puts the scratch folder in the final place, replacing an older report
  // there. False (with `error()`) when it cannot.
  bool commit();

 private:
  std::string final_, scratch_, error_;
  bool ok_ = false, committed_ = false;
};
