// The standard output writer on Windows: pipes there cannot borrow pages, so
// the trace always goes through stdio.
#include "stdout_writer.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "file_report.h"

namespace {

// Set by the first failed write: nothing more is written to standard output.
std::atomic<bool> stdout_failed{false};

void note_stdout_failure(int error) {
  stdout_failed.store(true);
  report_file_failure("standard output", error);
}

}  // namespace

void configure_stdout_writer() {}

void write_trace_bytes(const ChunkedTrace& trace, std::size_t from, std::size_t to) {
  if (stdout_failed.load()) return;
  std::size_t at = 0;
  for (const ChunkedTrace::Span& s : trace.spans()) {
    const std::size_t begin = at > from ? at : from;
    const std::size_t end = at + s.size < to ? at + s.size : to;
    if (begin < end && std::fwrite(s.data + (begin - at), 1, end - begin, stdout) != end - begin) {
      note_stdout_failure(errno);
      return;
    }
    at += s.size;
  }
}

void finish_stdout() {
  if (!stdout_failed.load() && std::fflush(stdout) != 0) note_stdout_failure(errno);
}

namespace stdout_writer_testing {
bool lending() { return false; }

bool lend_to(int, const ChunkedTrace&) { return false; }
}  // namespace stdout_writer_testing
