// The kernels' operand test and long sums at the sizes of a round inside the
// set (values of some 3,000 digits).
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
