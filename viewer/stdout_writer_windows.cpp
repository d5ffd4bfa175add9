// The standard output writer on Windows: pipes there cannot borrow pages, so
// the trace always goes through stdio.
#include "stdout_writer.h"

#include <cstdio>

void configure_stdout_writer() {}

void write_trace_bytes(const ChunkedTrace& trace, std::size_t from, std::size_t to) {
  std::size_t at = 0;
  for (const ChunkedTrace::Span& s : trace.spans()) {
    const std::size_t begin = at > from ? at : from;
    const std::size_t end = at + s.size < to ? at + s.size : to;
    if (begin < end) std::fwrite(s.data + (begin - at), 1, end - begin, stdout);
    at += s.size;
  }
}

namespace stdout_writer_testing {
bool lending() { return false; }

bool lend_to(int, const ChunkedTrace&) { return false; }
}  // namespace stdout_writer_testing
