#pragma once
// The powers of one base that a thread met last, kept so that each is formed
// once: the harness's reference and the report's checks meet a few
// denominators and points again in every round and line. At most entry_count
// powers are kept, whatever exponents come. Not for sharing between threads.
#include <gmp.h>

#include <cstddef>

class kept_powers {
 public:
  explicit kept_powers(unsigned long base) : base_(base) {
    for (entry& e : entries_) mpz_init(e.power);
  }
  ~kept_powers() {
    for (entry& e : entries_) mpz_clear(e.power);
  }
  kept_powers(const kept_powers&) = delete;
  kept_powers& operator=(const kept_powers&) = delete;

  // base^k, valid until the next call on this object.
  mpz_srcptr of(unsigned long k) {
    for (entry& e : entries_)
      if (e.used && e.exponent == k) return e.power;
    entry& e = entries_[next_];
    next_ = (next_ + 1) % entry_count;
    e.used = false;  // stays so if the power cannot be had
    mpz_ui_pow_ui(e.power, base_, k);
    e.exponent = k;
    e.used = true;
    return e.power;
  }

 private:
  static constexpr std::size_t entry_count = 16;
  struct entry {
    unsigned long exponent = 0;
    bool used = false;
    mpz_t power;
  };
  unsigned long base_;
  entry entries_[entry_count];
  std::size_t next_ = 0;
};
