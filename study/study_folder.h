#pragma once
// The study folder: points.csv appended block by block in order, study.json
// (replaced whole, through a new file renamed over it) and timing.json. The
// folder is new or empty: nothing the program did not write is ever touched.
#include <string>

class study_folder {
 public:
  study_folder() = default;
  ~study_folder();
  study_folder(const study_folder&) = delete;
  study_folder& operator=(const study_folder&) = delete;

  // Makes the folder (or takes it when it is an empty folder) and creates
  // points.csv in it. Empty on success, else the line that says why not.
  std::string open(const std::string& path);

  // Appends text (whole rows) to points.csv in one write where the system takes
  // it. When it cannot be written whole, what of it reached the file is taken
  // back, so that points.csv ends with a whole row; then the error line.
  std::string append_points(const std::string& text);

  // Writes `name` (study.json, timing.json) whole: into "<name>.partial",
  // then renamed. Empty on success, else the line.
  std::string write_file(const std::string& name, const std::string& text);

  const std::string& path() const { return path_; }
  long long points_bytes() const { return size_; }

 private:
  std::string path_;
  int points_fd_ = -1;
  long long size_ = 0;
};
