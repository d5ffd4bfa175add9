#include "denominator_cache.h"

#include <cmath>

#include "decimal_integer.h"

namespace {

// Sets d.decimal, twos and fives: whether d.value = 5^fives * 2^twos, as the
// denominator of a decimal value is. `odd` is scratch.
void factor_decimal(denominator& d, mpz_t odd, power_scratch& fives) {
  d.twos = mpz_scan1(d.value, 0);
  mpz_tdiv_q_2exp(odd, d.value, d.twos);
  // 5^n has floor(n log2(5)) + 1 bits: at most one n fits the odd part's length.
  const double log2_five = std::log2(5.0);
  auto bits = static_cast<double>(mpz_sizeinbase(odd, 2));
  auto n = static_cast<unsigned long>((bits - 1) / log2_five);
  if (std::floor(static_cast<double>(n) * log2_five) + 1 != bits) ++n;
  d.fives = n;
  d.decimal = mpz_cmp(odd, fives.of(n)) == 0;
}

}  // namespace

denominator_cache::entry& denominator_cache::reuse_or_add(std::size_t room) {
  // Drop the least recently used entries until the new one fits the bounds.
  while (!entries_.empty() && (entries_.size() >= entries_kept || digits_ + room > digits_kept)) {
    std::size_t oldest = 0;
    for (std::size_t n = 1; n < entries_.size(); ++n) {
      if (entries_[n]->used < entries_[oldest]->used) oldest = n;
    }
    digits_ -= entries_[oldest]->text.size();
    entries_[oldest] = std::move(entries_.back());
    entries_.pop_back();
  }
  entries_.push_back(std::make_unique<entry>());
  return *entries_.back();
}

const denominator& denominator_cache::of(std::string_view digits, power_scratch& fives) {
  const std::size_t hash = hash_(digits);
  ++clock_;
  for (const auto& e : entries_) {
    if (e->hash == hash && e->text == digits) {
      e->used = clock_;
      return e->value;
    }
  }
  entry& e = reuse_or_add(digits.size());
  e.text.assign(digits);
  e.hash = hash;
  e.used = clock_;
  digits_ += digits.size();
  set_decimal(e.value.value, digits);
  mpz_t odd;
  mpz_init(odd);
  factor_decimal(e.value, odd, fives);
  mpz_clear(odd);
  return e.value;
}
