#include "trace_chunks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace {

// Chunks are huge pages where the system has them: a fresh chunk then costs
// one page fault, and a reader freeing lent pages frees one page per chunk.
constexpr std::size_t kChunkSize = std::size_t{2} << 20;

// The chunks not in use. The list outlives every static destructor (it is
// never destroyed), as values destroyed at exit may still print.
// Free chunks that keep their memory: 128 MiB.
constexpr std::size_t kKeptChunks = 64;

std::mutex pool_mutex;
std::vector<TraceChunk*>& free_chunks() {
  static std::vector<TraceChunk*>* list = new std::vector<TraceChunk*>;
  return *list;
}

#ifdef _WIN32
// Fresh zeroed pages from the system, or nullptr; Windows has no huge-page hint
// for ordinary users, and its 64 KiB granularity serves as well.
char* map_aligned(std::size_t size) {
  return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void unmap(char* base, std::size_t) { VirtualFree(base, 0, MEM_RELEASE); }

// The pages' contents may go; the range stays usable.
bool discard_pages(char* base, std::size_t size) {
  return VirtualAlloc(base, size, MEM_RESET, PAGE_READWRITE) != nullptr;
}
#else
// size bytes of fresh anonymous memory aligned to kChunkSize, or nullptr.
char* map_aligned(std::size_t size) {
  const std::size_t mapped = size + kChunkSize;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  char* raw = static_cast<char*>(p);
  const std::size_t misalign = reinterpret_cast<std::uintptr_t>(raw) % kChunkSize;
  const std::size_t head = misalign ? kChunkSize - misalign : 0;
  if (head) munmap(raw, head);
  if (kChunkSize - head) munmap(raw + head + size, kChunkSize - head);
  char* base = raw + head;
  madvise(base, size, MADV_HUGEPAGE);  // a hint; failure only costs speed
  return base;
}

void unmap(char* base, std::size_t size) { munmap(base, size); }

// The pages are unmapped (a pipe that was lent them keeps them until read);
// the next write to the range gets zeroed pages.
bool discard_pages(char* base, std::size_t size) { return madvise(base, size, MADV_DONTNEED) == 0; }
#endif

TraceChunk* new_chunk(std::size_t size) {
  char* base = map_aligned(size);
  if (!base) throw std::bad_alloc();
  TraceChunk* c = new TraceChunk;
  c->base = base;
  c->size = size;
  return c;
}

}  // namespace

TraceChunk* take_trace_chunk(std::size_t n) {
  TraceChunk* c = nullptr;
  if (n <= kChunkSize) {
    std::lock_guard<std::mutex> lock(pool_mutex);
    if (!free_chunks().empty()) {
      c = free_chunks().back();
      free_chunks().pop_back();
    }
  }
  if (!c) c = new_chunk(n <= kChunkSize ? kChunkSize : (n + kChunkSize - 1) / kChunkSize * kChunkSize);
  c->holders.store(1, std::memory_order_relaxed);
  return c;
}

// Lent pages belong to the pipe now: MADV_DONTNEED unmaps them (the pipe keeps
// them alive until read) and the next write to the chunk gets zeroed pages.
// Oversized chunks go back to the system.
void drop_trace_chunk(TraceChunk* chunk) {
  if (chunk->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (chunk->size != kChunkSize) {
    unmap(chunk->base, chunk->size);
    delete chunk;
    return;
  }
  if (chunk->lent.exchange(false) && !discard_pages(chunk->base, chunk->size)) {
    // The pages cannot be replaced: the chunk is retired, never written again.
    return;
  }
  std::lock_guard<std::mutex> lock(pool_mutex);
  // Beyond the chunks kept ready, a free chunk gives its memory back (it stays
  // mapped), so that the program does not hold a pass's worth between passes.
  if (free_chunks().size() >= kKeptChunks) discard_pages(chunk->base, chunk->size);
  free_chunks().push_back(chunk);
}

TraceChunkWriter::~TraceChunkWriter() {
  if (chunk_) drop_trace_chunk(chunk_);
}

ChunkedTrace::~ChunkedTrace() { clear(); }

ChunkedTrace::ChunkedTrace(ChunkedTrace&& other) noexcept
    : writer_(std::exchange(other.writer_, nullptr)),
      span_start_(std::exchange(other.span_start_, nullptr)),
      spans_(std::move(other.spans_)),
      size_(std::exchange(other.size_, 0)) {
  at_ = std::exchange(other.at_, nullptr);
  end_ = std::exchange(other.end_, nullptr);
  other.spans_.clear();
}

void ChunkedTrace::begin(TraceChunkWriter& writer) {
  writer_ = &writer;
  span_start_ = at_ = writer.at_;
  end_ = writer.chunk_ ? writer.chunk_->base + writer.chunk_->size : nullptr;
}

void ChunkedTrace::finish() {
  close_span();
  if (!failed_) writer_->at_ = at_;
  writer_ = nullptr;
  span_start_ = at_ = end_ = nullptr;
}

void ChunkedTrace::clear() {
  for (const Span& s : spans_) drop_trace_chunk(s.chunk);
  spans_.clear();
  size_ = 0;
  failed_ = false;
}

void ChunkedTrace::close_span() {
  if (at_ == span_start_) return;
  if (failed_) {
    span_start_ = at_;
    return;
  }
  TraceChunk* chunk = writer_->chunk_;
  const std::size_t n = static_cast<std::size_t>(at_ - span_start_);
  try {
    spans_.push_back(Span{chunk, span_start_, n});
  } catch (const std::bad_alloc&) {
    // No room to keep the piece: the pixel's bytes are lost as a whole.
    failed_ = true;
    span_start_ = at_;
    return;
  }
  chunk->holders.fetch_add(1, std::memory_order_relaxed);
  size_ += n;
  span_start_ = at_;
}

// The piece so far is closed and the writer moves on to a fresh chunk; the
// rest of the old one stays unused.
//
// Without a chunk, the bytes go into a scratch area of the thread and are
// dropped (failed() tells): a trace line may be written from a destructor,
// where no exception may leave. Only a line longer than that area throws.
char* ChunkedTrace::more(std::size_t n) {
  constexpr std::size_t kScratchBytes = std::size_t{64} << 10;
  thread_local char scratch[kScratchBytes];
  close_span();
  TraceChunk* next = nullptr;
  try {
    if (!failed_) next = take_trace_chunk(n);
  } catch (const std::bad_alloc&) {
    if (n > kScratchBytes) throw;
  }
  if (!next) {
    if (n > kScratchBytes) throw std::bad_alloc();
    if (!failed_) writer_->at_ = at_;  // the writer goes on after the last piece kept
    failed_ = true;
    span_start_ = at_ = scratch;
    end_ = scratch + kScratchBytes;
    return at_;
  }
  if (writer_->chunk_) drop_trace_chunk(writer_->chunk_);
  writer_->chunk_ = next;
  span_start_ = at_ = writer_->at_ = next->base;
  end_ = next->base + next->size;
  return at_;
}
