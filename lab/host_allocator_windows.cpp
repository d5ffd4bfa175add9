// The programs' malloc, calloc, realloc and free on Windows: one heap per
// thread (mimalloc) instead of the C runtime's one heap behind one lock. The
// workers of both programs allocate and free digit strings, GMP numbers and
// strings millions of times a column, and under that lock more workers made a
// run slower than one. Everything else reaches these four: operator new and
// delete (the C++ library calls malloc and free), GMP's default functions and
// the harness's own. Linking this file defines them for the whole program;
// the C runtime keeps its own heap for what it allocates itself.
//
// Two kinds of blocks meet in free and realloc: the heap's, and the C
// runtime's (_strdup, _wcsdup, _fullpath and the like, and whatever was
// allocated while a thread's heap was not there). Each goes back to where it
// came from, told apart by the heap's own map of its segments.
//
// A thread's heap is found in a system TLS slot of our own, not through the
// allocator's thread-local variable: with MinGW-w64 that variable is emulated
// by the threads library, which allocates on a thread's first use and holds a
// per-thread lock while it does, so reaching it from inside malloc could
// recurse into itself. The slot says, per thread: not yet started, being
// started (the allocations made meanwhile, by the emulation among others, go
// to the C runtime), the heap itself, or finished (a fiber-local callback
// marks the slot when the thread ends and the allocator gives its heap up).

#include <windows.h>
#include <winternl.h>

#include <mimalloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// What a thread's slot holds besides its heap.
constexpr std::uintptr_t heap_not_started = 0;
constexpr std::uintptr_t heap_starting = 1;
constexpr std::uintptr_t heap_finished = 2;

// Indexes taken at the first allocation of any thread (a failure to take one
// is kept too); no function-local statics here, whose guards may allocate.
constexpr DWORD index_not_taken = 0xFFFFFFFE;
std::atomic<DWORD> thread_slot_index{index_not_taken};
std::atomic<DWORD> thread_end_index{index_not_taken};

// Takes an index from alloc (TlsAlloc or FlsAlloc) once for all threads.
template <class Alloc, class Free>
DWORD shared_index(std::atomic<DWORD>& index, Alloc alloc, Free release) {
  DWORD current = index.load(std::memory_order_acquire);
  if (current != index_not_taken) return current;
  DWORD mine = alloc();
  if (index.compare_exchange_strong(current, mine, std::memory_order_acq_rel)) return mine;
  release(mine);
  return current;
}

// The running thread's block, as NtCurrentTeb() finds it (GS points to it
// on x86-64; that function's own reading trips GCC's array-bounds check).
TEB* thread_block() {
  TEB* block;
  __asm__("movq %%gs:0x30, %0" : "=r"(block));
  return block;
}

// This thread's slot, read and written in its thread block (TlsGetValue
// would reset the thread's last error on every allocation); null when the
// process has no slot for us in the block, and the C runtime serves.
void** thread_slot() {
  const DWORD index = shared_index(thread_slot_index, [] { return TlsAlloc(); },
                                   [](DWORD i) { TlsFree(i); });
  if (index >= TLS_MINIMUM_AVAILABLE) return nullptr;
  return &thread_block()->TlsSlots[index];
}

void NTAPI thread_ended(void*) { *thread_slot() = reinterpret_cast<void*>(heap_finished); }

DWORD thread_end_callback() {
  return shared_index(thread_end_index, [] { return FlsAlloc(thread_ended); },
                      [](DWORD i) { FlsFree(i); });
}

// This thread's heap, started at its first allocation; null while it starts,
// after the thread ended, and where no thread end could be heard of: then the
// C runtime's heap serves.
mi_heap_t* thread_heap() {
  void** slot = thread_slot();
  if (!slot) return nullptr;
  const auto state = reinterpret_cast<std::uintptr_t>(*slot);
  if (state > heap_finished) return static_cast<mi_heap_t*>(*slot);
  if (state != heap_not_started) return nullptr;
  *slot = reinterpret_cast<void*>(heap_starting);
  mi_thread_init();
  mi_heap_t* heap = mi_heap_get_default();
  const DWORD end = thread_end_callback();
  if (end == FLS_OUT_OF_INDEXES || !FlsSetValue(end, reinterpret_cast<void*>(1))) {
    *slot = reinterpret_cast<void*>(heap_finished);
    return nullptr;
  }
  *slot = heap;
  return heap;
}

bool from_thread_heaps(const void* p) { return mi_is_in_heap_region(p); }

// The C runtime's own functions, looked up once (the program's names are ours).
template <class Function>
Function runtime_function(std::atomic<Function>& cached, const char* name) {
  Function f = cached.load(std::memory_order_acquire);
  if (!f) {
    f = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), name)));
    cached.store(f, std::memory_order_release);
  }
  return f;
}

using malloc_function = void*(__cdecl*)(std::size_t);
using calloc_function = void*(__cdecl*)(std::size_t, std::size_t);
using realloc_function = void*(__cdecl*)(void*, std::size_t);
using free_function = void(__cdecl*)(void*);
using msize_function = std::size_t(__cdecl*)(void*);
std::atomic<malloc_function> runtime_malloc{nullptr};
std::atomic<calloc_function> runtime_calloc{nullptr};
std::atomic<realloc_function> runtime_realloc{nullptr};
std::atomic<free_function> runtime_free{nullptr};
std::atomic<msize_function> runtime_msize{nullptr};

// A block the heap could not give is ENOMEM, as the C runtime says it.
void* or_no_memory(void* p) {
  if (!p) errno = ENOMEM;
  return p;
}

// A C runtime block moved into the thread's heap.
void* move_to_heap(mi_heap_t* heap, void* p, std::size_t size) {
  void* q = or_no_memory(mi_heap_malloc(heap, size));
  if (!q) return nullptr;
  const std::size_t old_size = runtime_function(runtime_msize, "_msize")(p);
  std::memcpy(q, p, old_size < size ? old_size : size);
  runtime_function(runtime_free, "free")(p);
  return q;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  if (mi_heap_t* heap = thread_heap()) return or_no_memory(mi_heap_malloc(heap, size));
  return runtime_function(runtime_malloc, "malloc")(size);
}

void* calloc(std::size_t count, std::size_t size) {
  if (mi_heap_t* heap = thread_heap()) return or_no_memory(mi_heap_calloc(heap, count, size));
  return runtime_function(runtime_calloc, "calloc")(count, size);
}

void free(void* p) {
  if (!p) return;
  if (from_thread_heaps(p)) {
    mi_free(p);
  } else {
    runtime_function(runtime_free, "free")(p);
  }
}

// As the C runtime's: a null block is a malloc, a size of zero frees the
// block and gives null.
void* realloc(void* p, std::size_t size) {
  if (!p) return malloc(size);
  if (size == 0) {
    free(p);
    return nullptr;
  }
  mi_heap_t* heap = thread_heap();
  if (from_thread_heaps(p)) {
    if (heap) return or_no_memory(mi_heap_realloc(heap, p, size));
    // A thread without a heap of its own moves the block to the C runtime.
    void* q = runtime_function(runtime_malloc, "malloc")(size);
    if (!q) return nullptr;
    const std::size_t old_size = mi_usable_size(p);
    std::memcpy(q, p, old_size < size ? old_size : size);
    mi_free(p);
    return q;
  }
  if (heap) return move_to_heap(heap, p, size);
  return runtime_function(runtime_realloc, "realloc")(p, size);
}

}  // extern "C"
