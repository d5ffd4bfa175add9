#include "column_log.h"

#include <cerrno>

#include "append_file.h"
#include "backend.h"
#include "file_report.h"
#include "output_files.h"

namespace {

// The log of the innermost pass (passes run on the user-interface thread
// alone, one inside another).
ColumnLog* g_innermost = nullptr;

}  // namespace

void write_out_every_pass_log() {
  if (g_innermost) g_innermost->write_out_with_outer();
}

ColumnLog::ColumnLog(const char* path) : path_(path), outer_(g_innermost) {
  g_innermost = this;
  platform::set_exit_process_hook(write_out_every_pass_log);
}

ColumnLog::~ColumnLog() {
  write_out();
  g_innermost = outer_;
}

void ColumnLog::write_out_outer() {
  if (outer_) outer_->write_out_with_outer();
}

void ColumnLog::write_out_with_outer() {
  write_out_outer();
  write_out();
}

void ColumnLog::begin_column() {
  write_out_outer();
  write_out();
  held_ = lab::open_append(path_);
  available_ = held_ >= 0;
  if (!available_) report_file_failure(path_, errno);
}

void ColumnLog::append(const char* text, std::size_t size) {
  if (available_) pending_.append(text, size);
}

// A failed opening here drops the pending lines, as a failed opening of each
// group would have dropped them one by one.
void ColumnLog::write_out() {
  const int fd = held_ >= 0 || pending_.empty() ? held_ : lab::open_append(path_);
  held_ = -1;
  if (fd < 0) {
    if (!pending_.empty()) report_file_failure(path_, errno);
    pending_.clear();
    return;
  }
  int error_number = lab::write_file_text(pending_.data(), pending_.size(),
                                          [fd](const char* lines, std::size_t length) {
                                            return lab::write_fully(fd, lines, length);
                                          });
  const int close_error = lab::close_file(fd);
  if (error_number == 0) error_number = close_error;
  if (error_number != 0) report_file_failure(path_, error_number);
  pending_.clear();
}
