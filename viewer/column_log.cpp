#include "column_log.h"

#include <cerrno>

#include "file_report.h"
#include "output_files.h"

ColumnLog::ColumnLog(const char* path) : path_(path) {}

ColumnLog::~ColumnLog() { write_out(); }

void ColumnLog::begin_column() {
  write_out();
  held_ = lab::open_append_stream(path_);
  available_ = held_ != nullptr;
  if (!held_) report_file_failure(path_, errno);
}

void ColumnLog::append(const char* text, std::size_t size) {
  if (available_) pending_.append(text, size);
}

// A failed opening here drops the pending lines, as a failed opening of each
// group would have dropped them one by one.
void ColumnLog::write_out() {
  if (pending_.empty()) {
    if (held_) std::fclose(held_);
    held_ = nullptr;
    return;
  }
  if (held_) {
    bool written = std::fwrite(pending_.data(), 1, pending_.size(), held_) == pending_.size();
    int error_number = written ? 0 : errno;
    if (std::fclose(held_) != 0 && written) {
      written = false;
      error_number = errno;
    }
    held_ = nullptr;
    if (!written) report_file_failure(path_, error_number ? error_number : EIO);
  } else {
    append_text(path_, pending_.data(), pending_.size());
  }
  pending_.clear();
}
