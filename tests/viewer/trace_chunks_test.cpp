// Standard output's bytes of pixels computed ahead: kept whole and in order
// across chunks, and never changed under a pipe's reader once lent to it.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "stdout_writer.h"
#include "trace_chunks.h"

namespace {

// The bytes of trace, piece after piece.
std::string joined(const ChunkedTrace& trace) {
  std::string out;
  for (const ChunkedTrace::Span& s : trace.spans()) out.append(s.data, s.size);
  return out;
}

// Writes text into trace through writer, in lines of at most line bytes.
void write_lines(ChunkedTrace& trace, TraceChunkWriter& writer, const std::string& text,
                 std::size_t line) {
  trace.begin(writer);
  for (std::size_t at = 0; at < text.size(); at += line) {
    trace.append(text.data() + at, std::min(line, text.size() - at));
  }
  trace.finish();
}

std::string pattern(std::size_t n, char first) {
  std::string s(n, ' ');
  for (std::size_t k = 0; k < n; ++k) s[k] = static_cast<char>(first + k % 23);
  return s;
}

TEST(TraceChunksTest, PixelsKeepTheirBytesWholeAndInOrderAcrossChunks) {
  struct Case {
    std::size_t bytes, line;
  };
  // Small pixels sharing a chunk, pixels crossing chunk ends, a line larger
  // than a chunk.
  const Case cases[] = {{100, 7}, {1 << 20, 4096}, {3u << 20, 65536}, {5u << 20, 5u << 20}};
  TraceChunkWriter writer;
  std::vector<ChunkedTrace> pixels(2 * std::size(cases));
  std::vector<std::string> expected;
  std::size_t k = 0;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      expected.push_back(pattern(c.bytes, static_cast<char>('A' + k % 7)));
      write_lines(pixels[k], writer, expected.back(), c.line);
      ++k;
    }
  }
  for (std::size_t p = 0; p < pixels.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pixels[p].size(), expected[p].size());
    EXPECT_TRUE(joined(pixels[p]) == expected[p]);
  }
}

// A chunk whose pages went to a pipe is filled again only with fresh pages:
// the reader still gets what was written before.
TEST(TraceChunksTest, BytesLentToAPipeStayAsWrittenWhenTheChunkIsReused) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Less than a pipe holds by default, so that lending never waits for a reader.
  const std::string first = pattern(40000, 'a');
  const std::string second = pattern(40000, 'K');
  const char* lent_at = nullptr;
  {
    TraceChunkWriter writer;
    ChunkedTrace trace;
    write_lines(trace, writer, first, 1000);
    lent_at = trace.spans().front().data;
    if (!stdout_writer_testing::lend_to(fds[1], trace)) {
      close(fds[0]);
      close(fds[1]);
      GTEST_SKIP() << "this system's pipes take no lent pages";
    }
  }  // the chunk goes back to the pool, its pages to the pipe alone
  TraceChunkWriter writer;
  ChunkedTrace again;
  write_lines(again, writer, second, 1000);
  EXPECT_EQ(again.spans().front().data, lent_at) << "the chunk was not reused";
  std::string read_back(first.size(), '\0');
  std::size_t got = 0;
  while (got < read_back.size()) {
    const ssize_t n = read(fds[0], &read_back[got], read_back.size() - got);
    ASSERT_GT(n, 0);
    got += static_cast<std::size_t>(n);
  }
  close(fds[0]);
  close(fds[1]);
  EXPECT_TRUE(read_back == first) << "the reader saw the chunk's new bytes";
  EXPECT_TRUE(joined(again) == second);
}

}  // namespace
