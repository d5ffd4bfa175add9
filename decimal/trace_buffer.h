#pragma once
// Where trace lines are formatted straight into: the writer asks a sink for
// room at the end, writes there and says where it stopped, so that no byte is
// zero-filled or copied twice on the way. TraceBuffer keeps its bytes in one
// growing block; other sinks (the viewer's) keep them in pieces of their own.
#include <cstddef>

class TraceSink {
 public:
  // Where at least n more contiguous bytes can be written; commit says how
  // many were. Throws std::bad_alloc when no room can be had.
  char* room(std::size_t n) {
    return static_cast<std::size_t>(end_ - at_) >= n ? at_ : more(n);
  }
  // Ends a write that began at room(): end is one past the last byte written.
  void commit(char* end) { at_ = end; }
  void append(const char* text, std::size_t n);

 protected:
  TraceSink() = default;
  ~TraceSink() = default;
  TraceSink(const TraceSink&) = delete;
  TraceSink& operator=(const TraceSink&) = delete;

  // Makes at_ point at room for n contiguous bytes, up to end_.
  virtual char* more(std::size_t n) = 0;

  char* at_ = nullptr;   // where the next byte goes
  char* end_ = nullptr;  // end of the room at hand
};

// A sink that keeps its bytes in one block, grown as needed.
class TraceBuffer : public TraceSink {
 public:
  TraceBuffer() = default;
  virtual ~TraceBuffer();

  const char* data() const { return data_; }
  std::size_t size() const { return static_cast<std::size_t>(at_ - data_); }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - data_); }
  // Forgets the bytes, keeping the storage.
  void clear() { at_ = data_; }
  // Forgets the bytes and gives the storage back.
  void release();

 private:
  char* more(std::size_t n) override;

  char* data_ = nullptr;
};
