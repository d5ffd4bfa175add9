#pragma once
// Helpers shared by the harness tests: in-memory runs and line splitting.
#include <functional>
#include <string>
#include <vector>

#include "output.h"

struct captured_run {
  int code;
  output_capture output;
};

// Runs f with this thread's output captured and returns its result and output.
inline captured_run capture_run(const std::function<int()>& f, bool log_available = true) {
  captured_run run{0, {}};
  run.output.log_available = log_available;
  output_capture_begin(&run.output);
  run.code = f();
  output_capture_begin(nullptr);
  return run;
}

// The lines of text without their line ends; a final line end adds no line.
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
