// Sums and products of both decimal types, word-based kernels against the
// digit-by-digit algorithms, on operands of 16 to 4,096 digits (half of them
// fraction digits, with random signs).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "fast_kernels.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"
#include "my_floatI_internal.h"

namespace {

// Fills all n places from the caller's generator, then draws the first digit again from 1 to 9, so
// the number has no leading zero and really is n digits long. The n > 0 guard keeps s[0] from
// being written in an empty string.
std::string random_digits(std::mt19937_64& rng, int n) {
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  if (n > 0) s[0] = static_cast<char>('1' + rng() % 9);
  return s;
}

// Two operands of n digits each, n / 2 of them behind the point.
struct operands {
  my_floatI a_I, b_I;
  my_floatII a_II, b_II;
  explicit operands(int n) {
    // Seeding with the size gives each benchmark the same operands at a given n, so fast and
    // literal times compare like with like.
    std::mt19937_64 rng(n);
    const std::string a = random_digits(rng, n), b = random_digits(rng, n);
    // The integer part takes the odd digit: n = 16 splits 8 and 8, n = 5 would split 3 and 2.
    const int int_len = n - n / 2;
    const std::string a_text = a.substr(0, int_len) + "." + a.substr(int_len);
    const std::string b_text = b.substr(0, int_len) + "." + b.substr(int_len);
    a_I = my_floatI(a_text.c_str(), -1, int_len);
    b_I = my_floatI(b_text.c_str(), 1, int_len);
    a_II = my_floatII(a.c_str(), -1, n / 2);
    b_II = my_floatII(b.c_str(), 1, n / 2);
  }
};

void BM_add_I_fast(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  // Kept outside the loop, so making and destroying the result object is not timed.
  fast_result r;
  for (auto _ : state) {
    fast_add_I(v.a_I.minus, v.a_I.digits, v.b_I.minus, v.b_I.digits, r);
    benchmark::DoNotOptimize(r.digits.data());
  }
}
void BM_add_I_literal(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  // The returned temporary lives until the end of the statement, so its creation and release are
  // timed too.
  for (auto _ : state) benchmark::DoNotOptimize(literal_add(v.a_I, v.b_I).digits);
}
void BM_mul_I_fast(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  fast_result r;
  for (auto _ : state) {
    fast_mul_I(v.a_I.minus, v.a_I.digits, v.b_I.minus, v.b_I.digits, r);
    benchmark::DoNotOptimize(r.digits.data());
  }
}
void BM_mul_I_literal(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(literal_multiply(v.a_I, v.b_I).digits);
}
// A value times itself: the harness squares the parts of every round.
void BM_square_II_fast(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  fast_result r;
  for (auto _ : state) {
    // The same digits go in on both sides, at the sizes BM_mul_II_fast uses for two different
    // operands.
    fast_mul_II(v.a_II.minus, v.a_II.digits, v.a_II.point_pos_r, v.a_II.minus, v.a_II.digits,
                v.a_II.point_pos_r, r);
    benchmark::DoNotOptimize(r.digits.data());
  }
}
void BM_add_II_fast(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  fast_result r;
  for (auto _ : state) {
    fast_add_II(v.a_II.minus, v.a_II.digits, v.a_II.point_pos_r, v.b_II.minus, v.b_II.digits,
                v.b_II.point_pos_r, r);
    benchmark::DoNotOptimize(r.digits.data());
  }
}
void BM_add_II_literal(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(literal_add(v.a_II, v.b_II).digits);
}
void BM_mul_II_fast(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  fast_result r;
  for (auto _ : state) {
    fast_mul_II(v.a_II.minus, v.a_II.digits, v.a_II.point_pos_r, v.b_II.minus, v.b_II.digits,
                v.b_II.point_pos_r, r);
    benchmark::DoNotOptimize(r.digits.data());
  }
}
void BM_mul_II_literal(benchmark::State& state) {
  operands v(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(literal_multiply(v.a_II, v.b_II).digits);
}

// Starts with an arrow because it continues the BENCHMARK expression before the semicolon; each
// Arg becomes one run's state.range(0).
#define DIGIT_SIZES ->Arg(16)->Arg(128)->Arg(1024)->Arg(4096)
BENCHMARK(BM_add_I_fast) DIGIT_SIZES;
BENCHMARK(BM_add_I_literal) DIGIT_SIZES;
BENCHMARK(BM_add_II_fast) DIGIT_SIZES;
BENCHMARK(BM_add_II_literal) DIGIT_SIZES;
BENCHMARK(BM_mul_I_fast) DIGIT_SIZES;
// Digit pairs grow with the square of the length, from 256 at 16 digits to 16,777,216 at 4,096,
// hence the coarser unit.
BENCHMARK(BM_mul_I_literal) DIGIT_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mul_II_fast) DIGIT_SIZES;
BENCHMARK(BM_square_II_fast) DIGIT_SIZES;
BENCHMARK(BM_mul_II_literal) DIGIT_SIZES->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
