#pragma once
// Powers of one base as the report's checks ask for them, each formed on
// request in an integer of this object's. No power is kept for later: a cache
// of the latest sixteen earned nothing measurable over a whole report (3.70 s
// with it and without). Not for sharing between threads.
#include <gmp.h>

class power_scratch {
 public:
  explicit power_scratch(unsigned long base) : base_(base) { mpz_init(power_); }
  ~power_scratch() { mpz_clear(power_); }
  power_scratch(const power_scratch&) = delete;
  power_scratch& operator=(const power_scratch&) = delete;

  // base^k, valid until the next call on this object.
  mpz_srcptr of(unsigned long k) {
    mpz_ui_pow_ui(power_, base_, k);
    return power_;
  }

 private:
  unsigned long base_;
  mpz_t power_;
};
