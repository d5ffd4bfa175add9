#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "decimal_output.h"
#include "write_error.h"
#include "zero_log.h"

namespace {

#ifdef _WIN32
// Text mode, as fopen's "at" opens there: each line end is written as CR LF.
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_TEXT | O_NOINHERIT;
#else
constexpr int append_flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
#endif

thread_local output_capture* active_capture = nullptr;

// The decimal library's lines while a capture is active: the library captures
// them here (decimal_capture), and they are moved to the end of the capture's
// standard output before anything else goes there and when the capture ends,
// so that they keep their place among its lines.
thread_local TraceBuffer library_lines;

// Moves the library's lines so far to the end of capture's standard output.
// Room that cannot be had for them marks the capture as short of memory
// instead (its results are not kept).
void take_library_lines(output_capture& capture) noexcept {
  if (library_lines.size() == 0) return;
  try {
    capture.out.append(library_lines.data(), library_lines.size());
  } catch (const std::bad_alloc&) {
    capture.library_out_of_memory = true;
  }
  library_lines.clear();
}

// Opens a text file for appending, unbuffered: every group is written with one
// call anyway, and an unbuffered stream needs no buffer of its own.
std::FILE* open_append(const char* name) {
  std::FILE* f = std::fopen(name, "at");
  if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

// The outputs whose loss the run reports: the two text files the harness
// appends to and standard output, and whether each has failed.
enum text_file { log_file = 0, zero_file = 1, stdout_file = 2 };
const char* const text_file_names[] = {"log.txt", "log_zero.txt", "standard output"};
std::atomic<bool> file_failed[3];
std::atomic<bool> any_file_failed{false};

// Notes that an output lost lines; the first time for that output, says so on
// standard error in one line, naming it and the reason.
void report_file_failure(text_file file, int error) {
  any_file_failed.store(true);
  if (file_failed[file].exchange(true)) return;
  char line[256];
  int n = std::snprintf(line, sizeof line, "Pellinor: cannot write %s: %s\n", text_file_names[file],
                        std::strerror(error != 0 ? error : EIO));
  if (n > 0) std::fwrite(line, 1, std::min(static_cast<std::size_t>(n), sizeof line - 1), stderr);
}

// Writes to standard output through stdio. After its first failure nothing
// more is written there, so that it stays a prefix of a complete run's.
void write_stdout(const char* text, std::size_t size) {
  if (size == 0 || file_failed[stdout_file].load()) return;
  if (std::fwrite(text, 1, size, stdout) != size) {
    report_file_failure(stdout_file, lab::last_write_error());
  }
}

void write_stdout(const std::string& text) { write_stdout(text.data(), text.size()); }

void flush_stdout() {
  if (file_failed[stdout_file].load()) return;
  if (std::fflush(stdout) != 0) report_file_failure(stdout_file, lab::last_write_error());
}

// Opens a text file for appending as "at" would (created with the usual
// permissions); -1 and errno when it fails.
int open_append_fd(const char* name) {
  int fd;
  do {
    fd = ::open(name, append_flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes size bytes with one write call, more only when the system takes
// less; returns 0 or the error that stopped it.
int write_fully(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes text to an open file, closes it and reports a failure of either.
void write_and_close(text_file file, int fd, const char* text, std::size_t size) {
  int error = write_fully(fd, text, size);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) report_file_failure(file, error);
}

// Appends text to the named file in one opening; a failure drops it.
void append_to_file(text_file file, const char* text, std::size_t size) {
  int fd = open_append_fd(text_file_names[file]);
  if (fd < 0) {
    report_file_failure(file, errno);
    return;
  }
  write_and_close(file, fd, text, size);
}

// Writes a capture's complete log groups: to the column's opened log, or with
// an opening of their own; lines of a group that never ended are left out.
void write_log_groups(const output_capture& capture, column_log* log) {
  const std::size_t size = capture.log_ends.empty() ? 0 : capture.log_ends.back();
  if (log && log->was_tried()) {
    if (!log->is_open()) {
      report_file_failure(log_file, log->error());
      return;
    }
    write_and_close(log_file, log->release(), capture.log.data(), size);
    return;
  }
  if (size > 0) append_to_file(log_file, capture.log.data(), size);
}

}  // namespace

std::string* output_captured_stdout() {
  if (!active_capture) return nullptr;
  take_library_lines(*active_capture);
  return &active_capture->out;
}

void out_stdout(const std::string& text) {
  if (std::string* out = output_captured_stdout()) {
    *out += text;
    return;
  }
  write_stdout(text);
}

void out_stdout_flush(const std::string& text) {
  out_stdout(text);
  if (!active_capture) flush_stdout();
}

void out_stderr(const std::string& text) {
  if (std::string* out = output_captured_stdout()) {
    active_capture->err += text;
    active_capture->err_marks.emplace_back(out->size(), active_capture->err.size());
    return;
  }
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
}

log_group::log_group()
    : capture_(active_capture),
      file_(nullptr),
      open_(false),
      exceptions_at_start_(std::uncaught_exceptions()) {
  if (capture_) {
    open_ = capture_->log_available;
    // The group's end is marked where it begins until it ends, so that a
    // group left by an exception or a process end counts as not written,
    // and the destructor need not allocate.
    if (open_) {
      end_mark_ = capture_->log_ends.size();
      capture_->log_ends.push_back(capture_->log.size());
    }
    return;
  }
  file_ = open_append("log.txt");
  open_ = file_ != nullptr;
  if (!open_) report_file_failure(log_file, errno);
}

log_group::~log_group() {
  if (!open_) return;
  if (capture_) {
    // The lines went straight in; left by an exception, the group keeps its
    // end where it began.
    if (std::uncaught_exceptions() == exceptions_at_start_)
      capture_->log_ends[end_mark_] = capture_->log.size();
    return;
  }
  const bool written = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
  const int error = errno;
  if (std::fclose(file_) != 0 && written) report_file_failure(log_file, errno);
  if (!written) report_file_failure(log_file, error);
}

std::string& log_group::target() { return capture_ ? capture_->log : text_; }

void log_group::append(const std::string& text) {
  if (open_) target() += text;
}

void output_capture_begin(output_capture* capture) {
  if (active_capture) take_library_lines(*active_capture);
  active_capture = capture;
  decimal_capture(capture ? &library_lines : nullptr);
  zero_log_capture(capture ? &capture->zero : nullptr);
}

bool output_capturing() { return active_capture != nullptr; }

output_capture* output_capture_active() { return active_capture; }

namespace {

// Appends a capture to another one, keeping where its standard error fell.
void append_capture(output_capture& to, const output_capture& from) {
  const std::size_t out_base = to.out.size(), err_base = to.err.size();
  to.out += from.out;
  to.err += from.err;
  for (const auto& mark : from.err_marks)
    to.err_marks.emplace_back(out_base + mark.first, err_base + mark.second);
  if (to.log_available) {
    const std::size_t log_base = to.log.size();
    to.log += from.log;
    for (std::size_t end : from.log_ends) to.log_ends.push_back(log_base + end);
  }
  to.zero += from.zero;
  to.library_out_of_memory = to.library_out_of_memory || from.library_out_of_memory;
}

// Writes standard output and standard error in the order they were captured.
void write_streams(const output_capture& capture) {
  std::size_t out_done = 0, err_done = 0;
  for (const auto& mark : capture.err_marks) {
    write_stdout(capture.out.data() + out_done, mark.first - out_done);
    std::fwrite(capture.err.data() + err_done, 1, mark.second - err_done, stderr);
    out_done = mark.first;
    err_done = mark.second;
  }
  write_stdout(capture.out.data() + out_done, capture.out.size() - out_done);
  std::fwrite(capture.err.data() + err_done, 1, capture.err.size() - err_done, stderr);
}

}  // namespace

void output_emit(const output_capture& capture, column_log* log) {
  if (active_capture) {
    take_library_lines(*active_capture);
    append_capture(*active_capture, capture);
    return;
  }
  write_streams(capture);
  flush_stdout();
  write_log_groups(capture, log);
  if (!capture.zero.empty()) append_to_file(zero_file, capture.zero.data(), capture.zero.size());
}

bool output_files_failed() { return any_file_failed.load(); }

column_log::~column_log() { close(); }

column_log::column_log(column_log&& other) noexcept
    : fd_(other.fd_), error_(other.error_), tried_(other.tried_) {
  other.fd_ = -1;
  other.tried_ = false;
}

column_log& column_log::operator=(column_log&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    error_ = other.error_;
    tried_ = other.tried_;
    other.fd_ = -1;
    other.tried_ = false;
  }
  return *this;
}

void column_log::open() {
  close();
  tried_ = true;
  fd_ = open_append_fd("log.txt");
  error_ = fd_ < 0 ? errno : 0;
}

int column_log::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void column_log::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void output_library_error_line(const char* text, std::size_t size) {
  write_stdout(text, size);
  write_stdout("\n", 1);
  flush_stdout();
}

void output_library_out_of_memory() {
  if (output_capture* c = active_capture) c->library_out_of_memory = true;
}

bool log_file_available() {
  if (active_capture) return active_capture->log_available;
  std::FILE* f = open_append("log.txt");
  if (!f) return false;
  std::fclose(f);
  return true;
}
