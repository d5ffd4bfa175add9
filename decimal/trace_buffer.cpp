#include "trace_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// The first storage a buffer gets: a few trace lines.
constexpr std::size_t kFirstCapacity = 4096;
}  // namespace

void TraceSink::append(const char* text, std::size_t n) {
  char* at = room(n);
  if (n) std::memcpy(at, text, n);
  commit(at + n);
}

TraceBuffer::~TraceBuffer() { std::free(data_); }

void TraceBuffer::release() {
  std::free(data_);
  data_ = at_ = end_ = nullptr;
}

// Doubling keeps appending linear; realloc moves large blocks by remapping
// their pages rather than copying them.
char* TraceBuffer::more(std::size_t n) {
  const std::size_t used = size();
  std::size_t wanted = capacity() ? capacity() : kFirstCapacity;
  while (wanted - used < n) wanted *= 2;
  void* p = std::realloc(data_, wanted);
  if (!p) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
  at_ = data_ + used;
  end_ = data_ + wanted;
  return at_;
}
