#pragma once
// A table of the powers of one base that the reference forms again and again.
#include <gmp.h>

#include <vector>

// The powers of one base met so far, by exponent, each formed once: the
// reference's denominators and renderings meet a few hundred exponents of five
// in a run, more than a small cache of the latest powers holds. Exponents from
// `table_size` on are formed every time, so that a thread holds at most the
// powers below it (about 10 MB of fives if it met them all). Not for sharing
// between threads.
class power_table {
 public:
  explicit power_table(unsigned long base) : base_(base) { mpz_init(spare_); }
  ~power_table() {
    for (power& p : table_)
      if (p.formed) mpz_clear(p.value);
    mpz_clear(spare_);
  }
  power_table(const power_table&) = delete;
  power_table& operator=(const power_table&) = delete;

  // base^k, valid until the next call.
  mpz_srcptr of(unsigned long k) {
    if (k >= table_size) {
      mpz_ui_pow_ui(spare_, base_, k);
      return spare_;
    }
    if (k >= table_.size()) table_.resize(k + 1);
    power& p = table_[k];
    if (!p.formed) {
      mpz_init(p.value);
      mpz_ui_pow_ui(p.value, base_, k);
      p.formed = true;
    }
    return p.value;
  }

 private:
  static constexpr unsigned long table_size = 8192;
  struct power {
    bool formed = false;
    mpz_t value;
  };
  unsigned long base_;
  std::vector<power> table_;
  mpz_t spare_;
};
