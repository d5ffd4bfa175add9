#pragma once
// Standard output's bytes of pixels computed ahead, kept in large chunks of
// memory that a worker fills pixel after pixel. A chunk can be handed to a
// pipe without copying (its pages are lent to the pipe): once that happened,
// its pages are replaced by fresh ones before the chunk is filled again, so
// that a reader still holding them never sees them change.
#include <atomic>
#include <cstddef>
#include <vector>

#include "trace_buffer.h"

// One chunk: its memory, the holders that still use it, and whether its pages
// were lent out.
struct TraceChunk {
  char* base = nullptr;
  std::size_t size = 0;
  std::atomic<int> holders{0};
  std::atomic<bool> lent{false};
};

// A chunk with room for at least n bytes, with one holder (the caller).
// Throws std::bad_alloc when no memory can be had.
TraceChunk* take_trace_chunk(std::size_t n);
// Drops one holder; the last one gives the chunk back (with fresh pages, when
// they were lent).
void drop_trace_chunk(TraceChunk* chunk);

// Where one worker writes: the chunk at hand and how far it is filled. The
// bytes of consecutive pixels follow each other in it.
class TraceChunkWriter {
 public:
  TraceChunkWriter() = default;
  ~TraceChunkWriter();
  TraceChunkWriter(const TraceChunkWriter&) = delete;
  TraceChunkWriter& operator=(const TraceChunkWriter&) = delete;

 private:
  friend class ChunkedTrace;
  TraceChunk* chunk_ = nullptr;
  char* at_ = nullptr;
};

// One pixel's standard output bytes: consecutive pieces of chunks, written
// through a worker's TraceChunkWriter between begin and finish.
class ChunkedTrace : public TraceSink {
 public:
  struct Span {
    TraceChunk* chunk;
    const char* data;
    std::size_t size;
  };

  ChunkedTrace() = default;
  ~ChunkedTrace();
  ChunkedTrace(ChunkedTrace&& other) noexcept;
  ChunkedTrace& operator=(ChunkedTrace&&) = delete;

  // Writing starts where writer stopped; finish hands the rest of the chunk
  // back to the writer. Only between the two is the sink used.
  void begin(TraceChunkWriter& writer);
  void finish();
  // Drops every piece (and the chunks' holders).
  void clear();

  const std::vector<Span>& spans() const { return spans_; }
  // Whether a chunk could not be had since the last clear: the bytes written
  // since went nowhere, and the pixel must be computed again elsewhere.
  bool failed() const { return failed_; }
  // Bytes written so far, the piece being written included.
  std::size_t size() const { return size_ + static_cast<std::size_t>(at_ - span_start_); }

 private:
  char* more(std::size_t n) override;
  // Closes the piece being written, if it holds anything.
  void close_span();

  TraceChunkWriter* writer_ = nullptr;
  char* span_start_ = nullptr;
  std::vector<Span> spans_;
  std::size_t size_ = 0;  // bytes of the closed pieces
  bool failed_ = false;
};
