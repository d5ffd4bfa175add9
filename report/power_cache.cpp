/*
 * Keeps base^k in slot k modulo 64 and raises it anew when the slot holds another exponent, so 3
 * and 67 evict each other.
 */
#include "power_cache.h"

power_cache::power_cache(unsigned long base) : base_(base) {
  for (std::size_t n = 0; n < slots; ++n) {
    mpz_init_set_ui(values_[n], 1);
    exponents_[n] = 0;  // every slot starts as base^0
  }
}

power_cache::~power_cache() {
  for (auto& v : values_) mpz_clear(v);
}

mpz_srcptr power_cache::of(unsigned long k) {
  std::size_t slot = k % slots;
  if (exponents_[slot] != k) {
    mpz_ui_pow_ui(values_[slot], base_, k);
    exponents_[slot] = k;
  }
  return values_[slot];
}
