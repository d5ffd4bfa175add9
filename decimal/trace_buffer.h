#pragma once
// A growable byte buffer that trace lines are formatted straight into: the
// writer asks for room at the end, writes there and says where it stopped, so
// that no byte is zero-filled or copied twice on the way.
#include <cstddef>

class TraceBuffer {
 public:
  TraceBuffer() = default;
  ~TraceBuffer();
  TraceBuffer(TraceBuffer&& other) noexcept;
  TraceBuffer& operator=(TraceBuffer&& other) noexcept;
  TraceBuffer(const TraceBuffer&) = delete;
  TraceBuffer& operator=(const TraceBuffer&) = delete;

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  // Where at least n more bytes can be written; commit says how many were.
  // Throws std::bad_alloc when the storage cannot grow.
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return data_ + size_;
  }
  // Ends a write that began at room(): end is one past the last byte written.
  void commit(char* end) { size_ = static_cast<std::size_t>(end - data_); }
  void append(const char* text, std::size_t n);
  // Forgets the bytes, keeping the storage.
  void clear() { size_ = 0; }
  // Forgets the bytes and gives the storage back.
  void release();

 private:
  void grow(std::size_t n);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
