// Digit strings come from a per-thread cache of freed blocks: whatever order
// strings of whatever sizes are taken and freed in, on whichever threads, each
// live string keeps all the bytes it asked for, and an allocation made to fail
// still fails.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "digit_alloc.h"
#include "digit_alloc_faults.h"

namespace {

struct live_string {
  char* p;
  std::size_t bytes;
  char fill;
};

void fill(const live_string& s) { std::memset(s.p, s.fill, s.bytes); }

bool intact(const live_string& s) {
  for (std::size_t k = 0; k < s.bytes; ++k)
    if (s.p[k] != s.fill) return false;
  return true;
}

// Takes and frees strings of sizes up to past the cached ones at random, every
// live one filled with a byte of its own; false when one was overwritten.
bool churn(std::vector<live_string>& live, unsigned seed, int steps) {
  std::mt19937 random(seed);
  for (int step = 0; step < steps; ++step) {
    if (live.empty() || random() % 3 != 0) {
      const std::size_t bytes = random() % 700;
      live_string s{alloc_digit_string(bytes), bytes, static_cast<char>('A' + step % 50)};
      if (!s.p) return false;
      fill(s);
      live.push_back(s);
    } else {
      const std::size_t k = random() % live.size();
      if (!intact(live[k])) return false;
      free_digit_string(live[k].p);
      live[k] = live.back();
      live.pop_back();
    }
  }
  for (const live_string& s : live)
    if (!intact(s)) return false;
  return true;
}

void free_all(std::vector<live_string>& live) {
  for (const live_string& s : live) free_digit_string(s.p);
  live.clear();
}

TEST(DigitStrings, LiveStringsKeepTheirBytesWhateverTheOrderOfFrees) {
  std::vector<live_string> live;
  EXPECT_TRUE(churn(live, 1, 20000));
  free_all(live);
  // Again on the blocks kept from the first round.
  EXPECT_TRUE(churn(live, 2, 20000));
  free_all(live);
  free_digit_string(nullptr);
}

TEST(DigitStrings, AFailedAllocationFailsAlsoWhenFreedBlocksAreKept) {
  for (std::size_t bytes : {std::size_t{0}, std::size_t{17}, std::size_t{500}, std::size_t{4000}}) {
    SCOPED_TRACE(bytes);
    free_digit_string(alloc_digit_string(bytes));  // a block of its class is kept
    const long failed = digit_allocations_failed();
    decimal_fault::fail_nth_allocation(1);
    EXPECT_EQ(alloc_digit_string(bytes), nullptr);
    EXPECT_EQ(digit_allocations_failed(), failed + 1);
    char* next = alloc_digit_string(bytes);
    ASSERT_NE(next, nullptr);
    free_digit_string(next);
  }
}

TEST(DigitStrings, StringsFreedOnAnotherThreadAndThreadsThatEndWithKeptBlocks) {
  std::vector<live_string> made;
  std::thread maker([&] { EXPECT_TRUE(churn(made, 3, 5000)); });
  maker.join();
  // The maker has ended; its strings are freed here and join this thread's
  // cache, and another thread ends holding blocks of its own.
  std::thread other([&] {
    std::vector<live_string> own;
    EXPECT_TRUE(churn(own, 4, 5000));
    free_all(own);
  });
  for (const live_string& s : made) EXPECT_TRUE(intact(s));
  free_all(made);
  other.join();
  std::vector<live_string> again;
  EXPECT_TRUE(churn(again, 5, 5000));
  free_all(again);
}

}  // namespace
