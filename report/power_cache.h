#pragma once
// Powers of a small base that the exact checks multiply by, kept so that the
// same power is not raised anew for every line of every point.
#include <gmp.h>

#include <array>

// base^k for any k, the last few distinct k kept (one slot per k modulo the
// slot count, so that the memory stays bounded whatever the lines claim).
// Not shared between threads.
class power_cache {
 public:
  explicit power_cache(unsigned long base);
  ~power_cache();
  power_cache(const power_cache&) = delete;
  power_cache& operator=(const power_cache&) = delete;

  // base^k; valid until the next call.
  mpz_srcptr of(unsigned long k);

 private:
  static constexpr std::size_t slots = 64;
  unsigned long base_;
  std::array<mpz_t, slots> values_;
  std::array<unsigned long, slots> exponents_;
};
