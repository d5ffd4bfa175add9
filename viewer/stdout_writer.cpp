#include "stdout_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "file_report.h"

namespace {

bool lend_pages = false;
// Set by the first failed write: nothing more is written to standard output,
// so that it stays a prefix of the whole trace.
std::atomic<bool> stdout_failed{false};

void note_stdout_failure(int error) {
  stdout_failed.store(true);
  report_file_failure("standard output", error);
}

// The largest pipe buffer an unprivileged process may ask for, 1 MiB when the
// system does not say.
int pipe_max_size() {
  std::ifstream in("/proc/sys/fs/pipe-max-size");
  long n = 0;
  if (in >> n && n > 0 && n <= (1L << 30)) return static_cast<int>(n);
  return 1 << 20;
}

// Waits until fd takes more (a non-blocking pipe that is full).
void wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  poll(&p, 1, -1);
}

// Lends pieces[first..] to the pipe, advancing first (and trimming the piece
// at first) as they go; false when the pipe refuses, so that the caller writes
// what is left otherwise.
bool lend(int fd, std::vector<iovec>& pieces, std::size_t& first) {
  while (first < pieces.size()) {
    const std::size_t count = std::min<std::size_t>(pieces.size() - first, IOV_MAX);
    const ssize_t n = vmsplice(fd, &pieces[first], count, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        wait_writable(fd);
        continue;
      }
      if (errno == EPIPE) {
        // No reader is left (SIGPIPE ignored): what is not written is lost.
        note_stdout_failure(EPIPE);
        first = pieces.size();
        return true;
      }
      return false;
    }
    if (n == 0) return false;  // a pipe that takes nothing is written otherwise
    std::size_t done = static_cast<std::size_t>(n);
    while (done > 0 && done >= pieces[first].iov_len) done -= pieces[first++].iov_len;
    if (done > 0) {
      pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
      pieces[first].iov_len -= done;
    }
  }
  return true;
}

// The pieces of trace from from to to; when they are to be lent, their chunks
// are marked so first.
std::vector<iovec> pieces_of(const ChunkedTrace& trace, std::size_t from, std::size_t to,
                             bool lent) {
  std::vector<iovec> pieces;
  std::size_t at = 0;
  for (const ChunkedTrace::Span& s : trace.spans()) {
    const std::size_t begin = std::max(at, from);
    const std::size_t end = std::min(at + s.size, to);
    if (begin < end) {
      pieces.push_back(iovec{const_cast<char*>(s.data + (begin - at)), end - begin});
      if (lent) s.chunk->lent.store(true);
    }
    at += s.size;
  }
  return pieces;
}

}  // namespace

void configure_stdout_writer() {
  struct stat out {};
  if (fstat(1, &out) != 0 || !S_ISFIFO(out.st_mode)) return;
  // Fewer, larger refills cost the reader fewer wake-ups; failure is harmless.
  if (fcntl(1, F_SETPIPE_SZ, pipe_max_size()) < 0) fcntl(1, F_SETPIPE_SZ, 1 << 20);
  // Lending beats copying even where every fresh page is a small one (a pass
  // measured 21-29 s against 32-34 s); huge pages make it cheaper still.
  lend_pages = true;
}

void write_trace_bytes(const ChunkedTrace& trace, std::size_t from, std::size_t to) {
  if (stdout_failed.load()) return;
  std::vector<iovec> pieces = pieces_of(trace, from, to, lend_pages);
  std::size_t first = 0;
  if (lend_pages) {
    std::fflush(stdout);
    if (lend(1, pieces, first)) return;
    lend_pages = false;
  }
  for (std::size_t k = first; k < pieces.size(); ++k) {
    if (std::fwrite(pieces[k].iov_base, 1, pieces[k].iov_len, stdout) != pieces[k].iov_len) {
      note_stdout_failure(errno);
      return;
    }
  }
}

void finish_stdout() {
  if (!stdout_failed.load() && std::fflush(stdout) != 0) note_stdout_failure(errno);
}

namespace stdout_writer_testing {
bool lending() { return lend_pages; }

bool lend_to(int fd, const ChunkedTrace& trace) {
  std::vector<iovec> pieces = pieces_of(trace, 0, trace.size(), true);
  std::size_t first = 0;
  return lend(fd, pieces, first);
}
}  // namespace stdout_writer_testing
