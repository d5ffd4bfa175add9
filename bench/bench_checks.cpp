// The digit-run checks behind the reference checks and the kernels' operand
// tests, at the sizes of a round inside the set (values of some 3,000 digits):
// confirming an equal fraction with the whole denominator against the same
// with its trailing zeros moved off, and testing a digit string.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "fast_limbs.h"
#include "my_floatII.h"

namespace {

std::string random_digits(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + random() % 10);
  s[0] = '1';
  s.back() = '7';  // an odd last digit: the fraction's denominator is 10^digits
  return s;
}

// value = digits / 10^point with den = 10^point and num = digits: the product
// den * digits against num followed by point zeros, or 1 * digits against num.
void BM_ProductEquals(benchmark::State& state) {
  const std::size_t point = static_cast<std::size_t>(state.range(0));
  const bool shifted = state.range(1) != 0;
  const std::string digits = random_digits(point + 2, 1);
  const std::string den = "1" + std::string(point, '0');
  const std::size_t f_len = shifted ? 1 : den.size();
  const std::size_t zeros = shifted ? 0 : point;
  for (auto _ : state) {
    bool equal = fast_limbs::product_equals(den.data(), f_len, digits.data(), digits.size(),
                                            digits.data(), digits.size(), zeros);
    benchmark::DoNotOptimize(equal);
  }
}
BENCHMARK(BM_ProductEquals)->ArgsProduct({{300, 3000}, {0, 1}});

void BM_AllDigits(benchmark::State& state) {
  const std::string digits = random_digits(static_cast<std::size_t>(state.range(0)), 2);
  for (auto _ : state) {
    bool ok = fast_limbs::all_digits(digits.data(), digits.size());
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_AllDigits)->Arg(3000);

// A sum of two 3,000-digit type II values of different signs (the difference
// runs through the borrow path) and of equal signs.
void BM_LongSum(benchmark::State& state) {
  const my_floatII a(random_digits(3000, 3).c_str(), 1, 2990);
  const my_floatII b(random_digits(3000, 4).c_str(), state.range(0) ? -1 : 1, 2995);
  for (auto _ : state) {
    my_floatII s = a + b;
    benchmark::DoNotOptimize(s.digits);
  }
}
BENCHMARK(BM_LongSum)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
