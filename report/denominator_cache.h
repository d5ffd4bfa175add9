#pragma once
// The denominators of the log's fractions, each read into GMP once per thread:
// a whole run has a few hundred distinct ones (powers of two times powers of
// five), repeated over millions of lines.
#include <gmp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "power_scratch.h"

// A denominator as the checks use it: its value, and whether it is 2^twos 5^fives.
struct denominator {
  denominator() { mpz_init(value); }
  ~denominator() { mpz_clear(value); }
  denominator(const denominator&) = delete;
  denominator& operator=(const denominator&) = delete;

  mpz_t value;
  bool decimal = false;
  unsigned long twos = 0, fives = 0;
};

// The denominators read last, within a bound on their digits. Not shared
// between threads.
class denominator_cache {
 public:
  // How a text is hashed to find its entry among those kept (std::hash unless
  // given; a test gives one under which texts collide).
  using text_hash = std::size_t (*)(std::string_view digits);
  explicit denominator_cache(text_hash hash = standard_hash) : hash_(hash) {}

  // The denominator whose decimal digits are `digits` (no sign; not checked
  // here), read now or found among those kept; valid until the next call.
  // `fives` gives the powers of five it is compared with.
  const denominator& of(std::string_view digits, power_scratch& fives);

 private:
  struct entry {
    std::string text;
    std::size_t hash = 0;
    std::uint64_t used = 0;  // the clock of its last use
    denominator value;
  };
  // Kept entries and their digits at most: a run's lines never need more, and
  // the memory stays small whatever a log claims.
  static constexpr std::size_t entries_kept = 256;
  static constexpr std::size_t digits_kept = 1u << 20;

  static std::size_t standard_hash(std::string_view digits) {
    return std::hash<std::string_view>{}(digits);
  }
  entry& reuse_or_add(std::size_t room);

  text_hash hash_;

  std::vector<std::unique_ptr<entry>> entries_;
  std::size_t digits_ = 0;
  std::uint64_t clock_ = 0;
};
