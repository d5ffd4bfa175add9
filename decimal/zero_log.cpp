#include "zero_log.h"

#include <cstdio>

namespace {
thread_local std::string* capture = nullptr;
}

void zero_log_line(const char* digits) {
  if (capture) {
    capture->append("all zeros?? ").append(digits).push_back('\n');
    return;
  }
  std::FILE* f = std::fopen("log_zero.txt", "at");
  if (!f) return;
  // Unbuffered: the line goes out in one write and the stream needs no buffer.
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::fprintf(f, "all zeros?? %s\n", digits);
  std::fclose(f);
}

void zero_log_capture(std::string* buffer) { capture = buffer; }
