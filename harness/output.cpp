#include "output.h"

#include <unistd.h>
#ifndef _WIN32
#include <poll.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "append_file.h"
#include "console.h"
#include "decimal_output.h"
#include "output_files.h"
#include "write_error.h"
#include "zero_log.h"

namespace {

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

// The outputs whose loss the run reports: the two text files the harness
// appends to and standard output, and whether each has failed.
enum text_file { log_file = 0, zero_file = 1, stdout_file = 2 };
const char* const text_file_names[] = {"log.txt", "log_zero.txt", "standard output"};
std::atomic<bool> file_failed[3];
std::atomic<bool> any_file_failed{false};

// What a write comes to when a stop signal arrived while it blocked, or it
// would block after one: not an error of the system's, so no errno value.
constexpr int stopped_while_blocked = -1;

// After a stop signal, an output that takes nothing for this long is given up:
// the program stops, however long its reader sleeps.
constexpr int stop_grace_ms = 2000;

// After a stop signal, what is left is written in pieces this small, each
// once the output has room for it: a write that takes only part of its bytes
// would block again, and no second signal would come to end that.
constexpr std::size_t piece_after_stop = 512;

// Writes to standard error in one call, more only when the system takes less.
void write_stderr(const char* text, std::size_t size);

// Notes that an output lost lines; the first time for that output, says so on
// standard error in one line, naming it and the reason (a stop that came
// while it blocked, or the system's error).
void report_file_failure(text_file file, int error) {
  any_file_failed.store(true);
  if (file_failed[file].exchange(true)) return;
  char line[256];
  const char* name = text_file_names[file];
  std::size_t n;
  if (error == stopped_while_blocked) {
    const int written = std::snprintf(line, sizeof line,
                                      "Pellinor: stopped while writing %s, which took no more: its "
                                      "last column is incomplete\n",
                                      name);
    n = written > 0 ? static_cast<std::size_t>(written) : 0;
  } else {
    n = lab::format_cannot_write(line, sizeof line, "Pellinor", name, error);
  }
  if (n > 0) write_stderr(line, std::min(n, sizeof line - 1));
}

// Whether fd, after a stop signal, takes bytes within the grace given to it.
bool writable_after_stop(int fd) {
#ifdef _WIN32
  // The console handler cancels a write the writer is blocked in instead.
  (void)fd;
  return true;
#else
  struct pollfd p {};
  p.fd = fd;
  p.events = POLLOUT;
  int n;
  do {
    n = ::poll(&p, 1, stop_grace_ms);
  } while (n < 0 && errno == EINTR);
  return n > 0 && (p.revents & POLLOUT) != 0;
#endif
}

// The C library opens descriptors of its own for a moment on other threads (a
// worker's first allocation reads the processor count from /sys), which can
// take the last one a limit (ulimit -n) leaves: an opening that finds none
// tries again, 1 ms apart, for up to this many times. Once it has found none
// for that long the shortage is the limit's own, and later openings fail at once.
constexpr int descriptor_retries = 100;
std::atomic<bool> descriptors_short{false};

// lab::open_output, tried again while the descriptors are short only for a moment.
int open_with_retries(const char* name, int flags) {
  int fd = lab::open_output(name, flags);
  for (int tries = 0; fd < 0 && errno == EMFILE && !descriptors_short.load(); ++tries) {
    if (tries == descriptor_retries) {
      descriptors_short.store(true);
      errno = EMFILE;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fd = lab::open_output(name, flags);
  }
  return fd;
}

// Opens a text file for appending as "at" would (created with the usual
// permissions; never waiting: a named pipe or a device is refused at once); -1
// and errno when it fails.
int open_append_fd(const char* name) { return open_with_retries(name, lab::append_flags); }

// Writes size bytes with one write call, more only when the system takes
// less; returns 0 or the error that stopped it. After a stop signal the rest
// goes out only as fast as fd takes it without blocking for long
// (stopped_while_blocked when it does not).
int write_fully(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    std::size_t piece = size;
    if (stop_requested()) {
      if (!writable_after_stop(fd)) return stopped_while_blocked;
      piece = std::min(size, piece_after_stop);
    }
    ssize_t n = ::write(fd, text, piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return stop_requested() ? stopped_while_blocked : errno;
    if (n == 0) return EIO;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void write_stderr(const char* text, std::size_t size) { write_fully(STDERR_FILENO, text, size); }

// Writes to standard output. After its first failure nothing more is written
// there, so that it stays a prefix of a complete run's.
void write_stdout(const char* text, std::size_t size) {
  if (size == 0 || file_failed[stdout_file].load()) return;
  if (int error = write_fully(STDOUT_FILENO, text, size)) {
    // A pipe whose reader went away is EINVAL from the Windows runtime.
    report_file_failure(stdout_file, error == EINVAL ? lab::last_write_error() : error);
  }
}

void write_stdout(const std::string& text) { write_stdout(text.data(), text.size()); }

// Writes text to a file opened for appending, closes it and reports a
// failure of either.
void write_and_close(text_file file, int fd, const char* text, std::size_t size) {
  int error = lab::write_file_text(text, size, [fd](const char* lines, std::size_t length) {
    return write_fully(fd, lines, length);
  });
  const int close_error = lab::close_file(fd);
  if (error == 0) error = close_error;
  if (error != 0) report_file_failure(file, error);
}

// The error to report for an opening that failed just now.
int opening_error() { return errno != 0 ? errno : EIO; }

// Appends text to the named file in one opening; a failure drops it.
void append_to_file(text_file file, const char* text, std::size_t size) {
  int fd = open_append_fd(text_file_names[file]);
  if (fd < 0) {
    report_file_failure(file, opening_error());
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

// Standard output has no buffer in the process: every write is flushed.
void out_stdout_flush(const std::string& text) { out_stdout(text); }

void out_stderr(const std::string& text) {
  if (std::string* out = output_captured_stdout()) {
    active_capture->err += text;
    active_capture->err_marks.emplace_back(out->size(), active_capture->err.size());
    return;
  }
  write_stderr(text.data(), text.size());
}

log_group::log_group()
    : capture_(active_capture),
      fd_(-1),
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
  fd_ = open_append_fd("log.txt");
  open_ = fd_ >= 0;
  if (!open_) report_file_failure(log_file, opening_error());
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
  write_and_close(log_file, fd_, text_.data(), text_.size());
}

std::string& log_group::target() { return capture_ ? capture_->log : text_; }

void log_group::append(const std::string& text) {
  if (open_) target() += text;
}

void output_capture_begin(output_capture* capture) {
  if (active_capture) take_library_lines(*active_capture);
  active_capture = capture;
  decimal_capture(capture ? &library_lines : nullptr);
  // For a program that leaves the zeros to the library (output_zero_line
  // takes them from the active capture itself).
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
    write_stderr(capture.err.data() + err_done, mark.second - err_done);
    out_done = mark.first;
    err_done = mark.second;
  }
  write_stdout(capture.out.data() + out_done, capture.out.size() - out_done);
  write_stderr(capture.err.data() + err_done, capture.err.size() - err_done);
}

}  // namespace

void output_emit(const output_capture& capture, column_log* log) {
  if (active_capture) {
    take_library_lines(*active_capture);
    append_capture(*active_capture, capture);
    return;
  }
  write_streams(capture);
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
  error_ = fd_ < 0 ? opening_error() : 0;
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
}

void output_zero_line(const char* digits) {
  if (active_capture) {
    active_capture->zero.append("all zeros?? ").append(digits).push_back('\n');
    return;
  }
  const std::string line = std::string("all zeros?? ").append(digits).append("\n");
  append_to_file(zero_file, line.data(), line.size());
}

void output_library_out_of_memory() {
  if (output_capture* c = active_capture) c->library_out_of_memory = true;
}

bool log_file_available() {
  if (active_capture) return active_capture->log_available;
  const int fd = open_append_fd("log.txt");
  if (fd < 0) return false;
  ::close(fd);
  return true;
}
