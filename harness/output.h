#pragma once
// Every line the harness writes to standard output, standard error and log.txt
// goes through here. Each group of lines is formatted in memory first and then
// written with one call, so that a group is never interleaved with anything and
// so that a column's output can be captured and written later in order.
//
// Standard output and standard error are written with write(2), without a
// buffer of the process's (so a stop signal can interrupt a write that
// blocks, and nothing waits to be flushed); the decimal library's error
// lines go into the active capture like the rest, and without one through
// output_library_error_line once the program has made that its hook.
// Standard output is an output like the files: its
// first failed write is said on standard error, and nothing more goes there.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "text_append.h"

struct output_capture;


// Writes text to standard output in one call.
void out_stdout(const std::string& text);
// Writes text to standard output and flushes it, as a stream line ended by a
// flushing end of line would be.
void out_stdout_flush(const std::string& text);
// The pieces (texts and whole numbers, see append_pieces) to standard output,
// one call.
template <typename... Pieces>
void out_line(const Pieces&... pieces);
// Writes text to standard error in one call.
void out_stderr(const std::string& text);

// One group of log.txt lines: the file is opened for appending in text mode when
// the group starts; the lines are collected and written with one call, and the
// file is closed, when the group ends. When the file does not open, is_open() is
// false and the lines are dropped silently. Under a capture, a group counts as
// written only once it has ended normally, not when an exception leaves it;
// its destructor never allocates.
class log_group {
 public:
  log_group();
  ~log_group();
  log_group(const log_group&) = delete;
  log_group& operator=(const log_group&) = delete;

  bool is_open() const { return open_; }
  // Appends the pieces (texts and whole numbers, see append_pieces).
  template <typename... Pieces>
  void add(const Pieces&... pieces) {
    if (open_) append_pieces(target(), pieces...);
  }
  void append(const std::string& text);
  // Where the group's lines are collected, for appending to it directly;
  // null when the group is not open (its lines are dropped).
  std::string* lines() { return open_ ? &target() : nullptr; }

 private:
  // Where the lines are collected: a capture's log (nothing can fail there
  // once the group is open), or the group's own text for the file.
  std::string& target();

  output_capture* capture_;        // where the group goes when capturing
  int fd_;                          // the opened log.txt otherwise
  bool open_;
  int exceptions_at_start_;         // std::uncaught_exceptions() when it began
  std::size_t end_mark_ = 0;        // the capture's log_ends entry of this group
  std::string text_;
};

// A group of one line made of the pieces.
template <typename... Pieces>
void log_line(const Pieces&... pieces) {
  log_group group;
  group.add(pieces...);
}

// The four outputs of a piece of work, held in memory. While a capture is active
// on a thread, that thread's stdout, stderr, log.txt and log_zero.txt writes go
// into it instead of their destinations, and so do the decimal library's error
// lines, in their place among the standard output lines.
struct output_capture {
  std::string out;
  std::string err;
  std::string log;
  std::string zero;
  // Where each log group ends in log: a group is log[previous end, end). The
  // groups are written one opening each, as they would have been uncaptured.
  std::vector<std::size_t> log_ends;
  // Whether log groups count as opened; false behaves like an unopenable log.txt.
  bool log_available = true;
  // Where standard error text fell between the standard output text: after
  // out[0, first) came err up to second, and so on, in the order written.
  std::vector<std::pair<std::size_t, std::size_t>> err_marks;
  // Whether the decimal library said, while this capture was active, that a
  // digit string could not be had (output_library_out_of_memory), or its
  // lines could not be kept: results computed then are not those of an
  // unhindered run.
  bool library_out_of_memory = false;
};

// log.txt as opened for one column's groups: opened for appending when the
// column starts, so that the column knows while it is computed whether its
// groups count as opened, and closed once they are written. Move-only.
class column_log {
 public:
  column_log() = default;
  ~column_log();
  column_log(column_log&& other) noexcept;
  column_log& operator=(column_log&& other) noexcept;
  column_log(const column_log&) = delete;
  column_log& operator=(const column_log&) = delete;

  // Opens log.txt for appending (creating it); remembers why when it fails.
  void open();
  bool is_open() const { return fd_ >= 0; }
  bool was_tried() const { return tried_; }
  int error() const { return error_; }
  // Hands the open descriptor over to the caller, who closes it.
  int release();
  // Closes the file, if open.
  void close();

 private:
  int fd_ = -1;
  int error_ = 0;
  bool tried_ = false;
};

// Starts capturing this thread's output into *capture, the decimal library's
// lines too (decimal_capture); nullptr stops it.
void output_capture_begin(output_capture* capture);
// Whether this thread's output is being captured.
bool output_capturing();
// The capture active on this thread, or nullptr.
output_capture* output_capture_active();

// The active capture's standard output text, the decimal library's lines so
// far included, for appending to it; nullptr when no capture is active.
std::string* output_captured_stdout();

template <typename... Pieces>
void out_line(const Pieces&... pieces) {
  if (std::string* out = output_captured_stdout()) {
    append_pieces(*out, pieces...);
    return;
  }
  std::string text;
  append_pieces(text, pieces...);
  out_stdout(text);
}

// Writes a capture where this thread's output goes: standard output and
// standard error interleaved as they were written,
// then all its complete log.txt groups with one write to *log (closed after
// it), or with an opening of their own when log is null, then all its
// log_zero.txt lines with one opening. A file that cannot be opened or fully
// written loses those lines; the first such failure of each file (and of
// standard output) is said on standard error, one line naming it and the
// reason. When this thread
// is capturing itself, the capture is appended to that one instead.
void output_emit(const output_capture& capture, column_log* log = nullptr);

// Whether log.txt, log_zero.txt or standard output could not be opened or
// fully written at some time in this process.
bool output_files_failed();

// The decimal library's error_line hook in the program, for a thread without
// a capture: the line and its end go to standard output (flushed) in order
// with the rest, and nowhere after standard output has failed.
void output_library_error_line(const char* text, std::size_t size);
// Its zero_found hook: "all zeros?? <digits>" goes to the active capture's
// zero lines, and without one to log_zero.txt like the other outputs (a
// failure said once on standard error and counted in the status).
void output_zero_line(const char* digits);
// Its memory_exhausted hook: the active capture, if any, is marked as having
// run short of memory.
void output_library_out_of_memory();

// Whether a log group opened now would find log.txt writable (it is opened
// for appending and closed again; a capture answers its log_available).
bool log_file_available();
