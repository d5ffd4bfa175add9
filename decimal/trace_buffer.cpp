#include "trace_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
// The first storage a buffer gets: a few trace lines.
constexpr std::size_t kFirstCapacity = 4096;
}  // namespace

TraceBuffer::~TraceBuffer() { std::free(data_); }

TraceBuffer::TraceBuffer(TraceBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TraceBuffer& TraceBuffer::operator=(TraceBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void TraceBuffer::append(const char* text, std::size_t n) {
  char* at = room(n);
  if (n) std::memcpy(at, text, n);
  commit(at + n);
}

void TraceBuffer::release() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

// Doubling keeps appending linear; realloc moves large blocks by remapping
// their pages rather than copying them.
void TraceBuffer::grow(std::size_t n) {
  std::size_t wanted = capacity_ ? capacity_ : kFirstCapacity;
  while (wanted - size_ < n) wanted *= 2;
  void* p = std::realloc(data_, wanted);
  if (!p) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
  capacity_ = wanted;
}
