// The Windows programs' malloc (lab/host_allocator_windows.cpp): every route
// the programs allocate by reaches the per-thread heaps, blocks of the C
// runtime's own heap are still freed and resized where they came from, the
// C runtime's answers at the edges are kept, and blocks cross threads,
// outlive them and are allocated while threads end.

#include <windows.h>

#include <direct.h>
#include <gmp.h>
#include <gtest/gtest.h>
#include <mimalloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host_resources.h"

namespace {

bool from_thread_heaps(const void* p) { return mi_is_in_heap_region(p); }

// Fills a block with a pattern of its own seed; checks it is still there.
void fill(void* p, std::size_t size, unsigned seed) {
  auto* bytes = static_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}
bool holds(const void* p, std::size_t size, unsigned seed) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  return true;
}

TEST(HostAllocator, EveryRouteOfTheProgramsReachesTheThreadHeaps) {
  struct route {
    const char* name;
    std::function<void(std::function<void(const void*)>)> allocate_and_check;
  };
  const std::vector<route> routes = {
      {"malloc", [](auto check) { void* p = std::malloc(40); check(p); std::free(p); }},
      {"calloc", [](auto check) { void* p = std::calloc(10, 8); check(p); std::free(p); }},
      {"realloc of null", [](auto check) { void* p = std::realloc(nullptr, 24); check(p); std::free(p); }},
      {"a large malloc", [](auto check) { void* p = std::malloc(64 << 20); check(p); std::free(p); }},
      {"operator new", [](auto check) { auto p = std::make_unique<long long>(7); check(p.get()); }},
      {"operator new[]", [](auto check) { auto p = std::make_unique<char[]>(300); check(p.get()); }},
      {"a string's buffer", [](auto check) { std::string s(1000, 'x'); check(s.data()); }},
      {"GMP's default functions", [](auto check) {
         mpz_t z;
         mpz_init_set_ui(z, 1);
         mpz_mul_2exp(z, z, 100000);
         check(z->_mp_d);
         mpz_clear(z);
       }},
      {"a worker thread's malloc", [](auto check) {
         std::thread([&] { void* p = std::malloc(40); check(p); std::free(p); }).join();
       }},
  };
  for (const route& r : routes) {
    bool checked = false;
    r.allocate_and_check([&](const void* p) {
      checked = true;
      EXPECT_TRUE(p && from_thread_heaps(p)) << r.name << " did not allocate from the thread heaps";
    });
    EXPECT_TRUE(checked) << r.name;
  }
}

TEST(HostAllocator, TheRuntimesOwnBlocksAreFreedAndResizedWhereTheyCameFrom) {
  char* copy = _strdup("a C runtime string");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(from_thread_heaps(copy));
  std::free(copy);

  wchar_t* wide = _wcsdup(L"wide");
  ASSERT_NE(wide, nullptr);
  std::free(wide);

  char* folder = _getcwd(nullptr, 0);
  ASSERT_NE(folder, nullptr);
  const std::string expected = folder;
  // Grown, it moves into this thread's heap with its contents.
  auto* grown = static_cast<char*>(std::realloc(folder, expected.size() + 5000));
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(from_thread_heaps(grown));
  EXPECT_EQ(std::string(grown), expected);
  std::free(grown);

  char* shrunk = static_cast<char*>(std::realloc(_strdup("0123456789"), 4));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(std::memcmp(shrunk, "0123", 4), 0);
  std::free(shrunk);
}

TEST(HostAllocator, KeepsTheRuntimesAnswersAtTheEdges) {
  // Out of memory is a null block and ENOMEM, never an end of the program:
  // the programs rely on it to go on with fewer workers. (The sizes are
  // volatile, or the compiler would refuse them.)
  volatile std::size_t huge = SIZE_MAX / 2, many = SIZE_MAX / 4;
  errno = 0;
  EXPECT_EQ(std::malloc(huge), nullptr);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(std::calloc(many, 8), nullptr) << "an overflowing calloc";
  void* p = std::malloc(64);
  fill(p, 64, 3);
  void* q = std::realloc(p, huge);
  EXPECT_EQ(q, nullptr);
  if (!q) {
    EXPECT_TRUE(holds(p, 64, 3)) << "a failed realloc keeps the block";
    EXPECT_EQ(std::realloc(p, 0), nullptr) << "a size of zero frees the block";
  }
  std::free(nullptr);

  auto* zeros = static_cast<unsigned char*>(std::calloc(4096, 3));
  ASSERT_NE(zeros, nullptr);
  for (int i = 0; i < 4096 * 3; ++i) ASSERT_EQ(zeros[i], 0) << i;
  std::free(zeros);

  // Resized through its sizes, a block keeps what it held.
  std::size_t size = 16;
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  fill(block, size, 9);
  for (std::size_t next : {100u, 5000u, 70000u, 3u << 20, 40u, 8u}) {
    block = static_cast<unsigned char*>(std::realloc(block, next));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(holds(block, std::min(size, next), 9)) << size << " -> " << next;
    fill(block, next, 9);
    size = next;
  }
  std::free(block);
}

TEST(HostAllocator, BlocksCrossThreadsAndOutliveThem) {
  constexpr int threads = 8, blocks = 2000;
  // Thread t allocates its blocks; thread (t + 1) % threads frees them.
  std::vector<std::vector<void*>> made(threads, std::vector<void*>(blocks));
  std::vector<std::thread> makers;
  for (int t = 0; t < threads; ++t) {
    makers.emplace_back([&, t] {
      for (int b = 0; b < blocks; ++b) {
        const std::size_t size = 8 + (b * 37) % 3000;
        made[t][b] = std::malloc(size);
        fill(made[t][b], size, t * blocks + b);
      }
    });
  }
  for (auto& m : makers) m.join();
  // The makers have ended: their blocks are checked, resized and freed elsewhere.
  std::vector<std::thread> freers;
  bool intact[threads] = {};
  for (int t = 0; t < threads; ++t) {
    freers.emplace_back([&, t] {
      const int from = (t + 1) % threads;
      bool ok = true;
      for (int b = 0; b < blocks; ++b) {
        const std::size_t size = 8 + (b * 37) % 3000;
        ok = ok && holds(made[from][b], size, from * blocks + b);
        if (b % 2) {
          made[from][b] = std::realloc(made[from][b], size + 4000);
          ok = ok && made[from][b] && holds(made[from][b], size, from * blocks + b);
        }
        std::free(made[from][b]);
      }
      intact[t] = ok;
    });
  }
  for (auto& f : freers) f.join();
  for (int t = 0; t < threads; ++t) EXPECT_TRUE(intact[t]) << "blocks of thread " << (t + 1) % threads;
}

// A thread that allocates while it ends: in its thread_local destructors and
// in a fiber-local callback of its own. Windows runs those callbacks in the
// order of their indexes, so this one (taken last) runs after the allocator
// has given the thread's heap up: what it allocates must not come from that
// heap any more, which may already serve a new thread.
std::atomic<int> late_blocks_from_thread_heaps{0};
struct allocates_at_exit {
  bool used = false;
  ~allocates_at_exit() {
    void* p = std::malloc(100);
    fill(p, 100, 1);
    std::free(std::realloc(p, 10000));
  }
};
thread_local allocates_at_exit at_exit;
void NTAPI allocate_in_fiber_callback(void* kept) {
  void* p = std::malloc(200);
  fill(p, 200, 2);
  if (from_thread_heaps(p)) ++late_blocks_from_thread_heaps;
  p = std::realloc(p, 20000);
  std::free(p);
  std::free(kept);
}

TEST(HostAllocator, ThreadsMayAllocateWhileTheyEnd) {
  DWORD index = FlsAlloc(allocate_in_fiber_callback);
  ASSERT_NE(index, FLS_OUT_OF_INDEXES);
  for (int round = 0; round < 20; ++round) {
    std::thread([&] {
      at_exit.used = true;  // makes this thread's instance, destroyed at its end
      FlsSetValue(index, std::malloc(50));
    }).join();
  }
  // A thread of the system's own, not of the threads library.
  HANDLE h = CreateThread(
      nullptr, 0,
      [](void* fls) -> DWORD {
        FlsSetValue(*static_cast<DWORD*>(fls), std::malloc(60));
        std::free(std::malloc(1000));
        return 0;
      },
      &index, 0, nullptr);
  ASSERT_NE(h, nullptr);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  FlsFree(index);
  EXPECT_EQ(late_blocks_from_thread_heaps, 0);
}

TEST(HostAllocator, ThreadsThatEndedGiveTheirMemoryBack) {
  // Two hundred threads one after another, each using 4 MB: what they used
  // must serve the next ones, not pile up.
  std::free(std::malloc(1));
  const long long before = lab::address_space_used();
  for (int t = 0; t < 200; ++t) {
    std::thread([] {
      std::vector<void*> blocks;
      for (int b = 0; b < 64; ++b) blocks.push_back(std::malloc(64 << 10));
      for (void* p : blocks) std::free(p);
    }).join();
  }
  const long long growth = lab::address_space_used() - before;
  EXPECT_LT(growth, 200ll << 20) << "address space grew by " << growth << " bytes";
}

}  // namespace
