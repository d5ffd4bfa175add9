#include "output.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "zero_log.h"

namespace {

thread_local output_capture* active_capture = nullptr;

// Whether format converts only with %d, %s and %%, which append_simple handles.
bool is_simple_format(const char* format) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p != 'd' && *p != 's' && *p != '%') return false;
  }
  return true;
}

// Appends a simple format (see is_simple_format) with its arguments exactly as
// printf would write them, copying strings straight into out.
void append_simple(std::string& out, const char* format, std::va_list args) {
  const char* text = format;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    out.append(text, static_cast<std::size_t>(p - text));
    ++p;
    if (*p == 'd') {
      char digits[16];
      std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, va_arg(args, int));
      out.append(digits, r.ptr);
    } else if (*p == 's') {
      const char* s = va_arg(args, const char*);
      out.append(s ? s : "(null)");
    } else {
      out.push_back('%');
    }
    text = p + 1;
  }
  out.append(text);
}

// Formats the rest through a per-thread scratch buffer that keeps the largest
// size seen, so a line is formatted once (twice only when it is longer than
// any before).
void vappendf(std::string& out, const char* format, std::va_list args) {
  if (is_simple_format(format)) {
    std::va_list copy;
    va_copy(copy, args);
    append_simple(out, format, copy);
    va_end(copy);
    return;
  }
  thread_local std::vector<char> scratch(4096);
  std::va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(scratch.data(), scratch.size(), format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) >= scratch.size()) {
    scratch.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(scratch.data(), scratch.size(), format, args);
  }
  out.append(scratch.data(), static_cast<std::size_t>(n));
}

// Opens a text file for appending, unbuffered: every group is written with one
// call anyway, and an unbuffered stream needs no buffer of its own.
std::FILE* open_append(const char* name) {
  std::FILE* f = std::fopen(name, "at");
  if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

void write_all(std::FILE* f, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
}

// Appends text to the named file in one opening; a failed open drops it.
void append_to_file(const char* name, const char* text, std::size_t size) {
  std::FILE* f = open_append(name);
  if (!f) return;
  if (size > 0) std::fwrite(text, 1, size, f);
  std::fclose(f);
}

// Appends each group of log to log.txt with an opening of its own.
void append_log_groups(const std::string& log, const std::vector<std::size_t>& ends) {
  std::size_t begin = 0;
  for (std::size_t end : ends) {
    append_to_file("log.txt", log.data() + begin, end - begin);
    begin = end;
  }
}

// Appends each line of zero to log_zero.txt with an opening of its own, as the
// zero test does when it writes the file itself.
void append_zero_lines(const std::string& zero) {
  std::size_t begin = 0;
  while (begin < zero.size()) {
    std::size_t end = zero.find('\n', begin);
    end = end == std::string::npos ? zero.size() : end + 1;
    append_to_file("log_zero.txt", zero.data() + begin, end - begin);
    begin = end;
  }
}

}  // namespace

void appendf(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vappendf(out, format, args);
  va_end(args);
}

void out_stdout(const std::string& text) {
  if (active_capture) {
    active_capture->out += text;
    return;
  }
  write_all(stdout, text);
}

void out_stdout_flush(const std::string& text) {
  out_stdout(text);
  if (!active_capture) std::fflush(stdout);
}

void out_printf(const char* format, ...) {
  std::string text;
  std::va_list args;
  va_start(args, format);
  vappendf(text, format, args);
  va_end(args);
  out_stdout(text);
}

void out_stderr(const std::string& text) {
  if (active_capture) {
    active_capture->err += text;
    active_capture->err_marks.emplace_back(active_capture->out.size(), active_capture->err.size());
    return;
  }
  write_all(stderr, text);
}

log_group::log_group() : capture_(active_capture), file_(nullptr), open_(false) {
  if (capture_) {
    open_ = capture_->log_available;
    return;
  }
  file_ = open_append("log.txt");
  open_ = file_ != nullptr;
}

log_group::~log_group() {
  if (!open_) return;
  if (capture_) {
    capture_->log_ends.push_back(capture_->log.size());  // the lines went straight in
    return;
  }
  write_all(file_, text_);
  std::fclose(file_);
}

std::string& log_group::target() { return capture_ ? capture_->log : text_; }

void log_group::append(const std::string& text) {
  if (open_) target() += text;
}

void log_group::printf(const char* format, ...) {
  if (!open_) return;
  std::va_list args;
  va_start(args, format);
  vappendf(target(), format, args);
  va_end(args);
}

void log_printf(const char* format, ...) {
  log_group group;
  if (!group.is_open()) return;
  std::string text;
  std::va_list args;
  va_start(args, format);
  vappendf(text, format, args);
  va_end(args);
  group.append(text);
}

void output_capture_begin(output_capture* capture) {
  active_capture = capture;
  zero_log_capture(capture ? &capture->zero : nullptr);
}

bool output_capturing() { return active_capture != nullptr; }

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
}

// Writes standard output and standard error in the order they were captured.
void write_streams(const output_capture& capture) {
  std::size_t out_done = 0, err_done = 0;
  for (const auto& mark : capture.err_marks) {
    std::fwrite(capture.out.data() + out_done, 1, mark.first - out_done, stdout);
    std::fwrite(capture.err.data() + err_done, 1, mark.second - err_done, stderr);
    out_done = mark.first;
    err_done = mark.second;
  }
  std::fwrite(capture.out.data() + out_done, 1, capture.out.size() - out_done, stdout);
  std::fwrite(capture.err.data() + err_done, 1, capture.err.size() - err_done, stderr);
}

}  // namespace

void output_emit(const output_capture& capture) {
  if (active_capture) {
    append_capture(*active_capture, capture);
    return;
  }
  write_streams(capture);
  // The two files are independent and each costs one opening per group, so
  // they are written side by side; each keeps its own order.
  std::thread log_writer;
  try {
    log_writer = std::thread(append_log_groups, std::cref(capture.log), std::cref(capture.log_ends));
  } catch (const std::system_error&) {
    append_log_groups(capture.log, capture.log_ends);
  }
  append_zero_lines(capture.zero);
  if (log_writer.joinable()) log_writer.join();
}

bool log_file_available() {
  if (active_capture) return active_capture->log_available;
  std::FILE* f = open_append("log.txt");
  if (!f) return false;
  std::fclose(f);
  return true;
}
