// The kept powers are base^k for every k asked for, whether first formed, found
// again, or asked for after more others than are kept; an entry never formed
// answers for nothing (not even for k = 0).
#include <gmp.h>
#include <gtest/gtest.h>

#include <vector>

#include "kept_powers.h"

namespace {

TEST(KeptPowers, EveryPowerIsTheBasesWhateverCameBefore) {
  struct {
    unsigned long base;
    std::vector<unsigned long> exponents;
  } cases[] = {
      {5, {0, 0, 1, 0}},                                      // a fresh cache's zero
      {10, {3, 3, 18, 3, 0, 18}},                             // repeats
      {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,  // more than are kept
           15, 16, 17, 18, 0, 1, 17, 2, 400, 0, 400}},
  };
  for (const auto& c : cases) {
    kept_powers powers(c.base);
    mpz_t want;
    mpz_init(want);
    for (unsigned long k : c.exponents) {
      mpz_ui_pow_ui(want, c.base, k);
      EXPECT_EQ(mpz_cmp(powers.of(k), want), 0) << c.base << "^" << k;
    }
    mpz_clear(want);
  }
}

}  // namespace
