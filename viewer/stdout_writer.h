#pragma once
// How the pass thread writes pixels' standard output bytes: through stdio,
// or, when standard output is a pipe, by lending the chunks' pages to the
// pipe (vmsplice), which spares both this process and the reader a copy.
#include <cstddef>

#include "trace_chunks.h"

// Decides once, at start-up, how standard output is written: a pipe gets the
// largest buffer the system allows and is lent the chunks' pages (unless it
// refuses them, then it is written through stdio).
void configure_stdout_writer();

// Writes bytes from to to of trace to standard output, after whatever stdio
// holds; chunks whose pages were lent are marked so.
// After the first failure (named on standard error once) nothing more is written.
void write_trace_bytes(const ChunkedTrace& trace, std::size_t from, std::size_t to);

// Writes out what stdio still holds for standard output; a failure is named.
void finish_stdout();

namespace stdout_writer_testing {
// Whether pages are lent to the pipe on standard output.
bool lending();
// Lends every byte of trace to the pipe fd as standard output's would be;
// false when the pipe refuses.
bool lend_to(int fd, const ChunkedTrace& trace);
}  // namespace stdout_writer_testing
