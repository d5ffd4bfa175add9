// One decimal round of a point inside the set at round-9 sizes (its z has 768
// fraction digits, the new parts 1,536 and z^2 3,072): the products, sums,
// approx cuts, comparisons and consistency tests that the harness runs on both
// decimal types, with the word-based kernels (the operators of this build)
// against the digit-by-digit algorithms for the products and sums.
#include <benchmark/benchmark.h>

#include "lab_rules.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"
#include "my_floatI_internal.h"

namespace {

constexpr int extra = 16;

// Products and sums of both types; the operators, or the digit algorithms.
struct operator_arithmetic {
  static my_floatI mul(const my_floatI& a, const my_floatI& b) { return a * b; }
  static my_floatI add(const my_floatI& a, const my_floatI& b) { return a + b; }
  static my_floatI sub(const my_floatI& a, const my_floatI& b) { return a - b; }
  static my_floatII mul(const my_floatII& a, const my_floatII& b) { return a * b; }
  static my_floatII add(const my_floatII& a, const my_floatII& b) { return a + b; }
  static my_floatII sub(const my_floatII& a, const my_floatII& b) { return a - b; }
};
struct literal_arithmetic {
  static my_floatI mul(const my_floatI& a, const my_floatI& b) { return literal_multiply(a, b); }
  static my_floatI add(const my_floatI& a, const my_floatI& b) { return literal_add(a, b); }
  static my_floatI sub(const my_floatI& a, const my_floatI& b) { return literal_subtract(a, b); }
  static my_floatII mul(const my_floatII& a, const my_floatII& b) { return literal_multiply(a, b); }
  static my_floatII add(const my_floatII& a, const my_floatII& b) { return literal_add(a, b); }
  static my_floatII sub(const my_floatII& a, const my_floatII& b) {
    return literal_add(a, negate_float(b));
  }
};

struct point_state {
  my_floatI x0I{"0.150"}, y0I{"0.240"}, delta_I{"0.016"}, two_I{"2"},
      escape_bound_I{lab::escape_bound.decimal};
  my_floatII x0II{"0.150"}, y0II{"0.240"}, delta_II{"0.016"}, two_II{"2"},
      escape_bound_II{lab::escape_bound.decimal};
  my_floatI zr_I{"0"}, zi_I{"0"};
  my_floatII zr_II{"0"}, zi_II{"0"};
};

// One round as the harness computes it; returns whether the point escaped and
// moves z on otherwise.
template <typename A>
bool round(point_state& p) {
  my_floatI real_I = A::add(A::sub(A::mul(p.zr_I, p.zr_I), A::mul(p.zi_I, p.zi_I)), p.x0I);
  my_floatI real_I_approx = approx(p.zr_I, p.zi_I, p.delta_I, real_I, extra);
  my_floatII real_II =
      A::add(A::sub(A::mul(p.zr_II, p.zr_II), A::mul(p.zi_II, p.zi_II)), p.x0II);
  int kept = 0;
  my_floatII real_II_approx = approx(p.zr_II.point_pos_r, p.zi_II.point_pos_r,
                                     p.delta_II.point_pos_r, real_II, extra, &kept);
  benchmark::DoNotOptimize(is_consistent(real_I_approx, real_II_approx));

  my_floatI imag_I = A::add(A::mul(A::mul(p.two_I, p.zr_I), p.zi_I), p.y0I);
  my_floatI imag_I_approx = approx(p.zr_I, p.zi_I, p.delta_I, imag_I, extra);
  my_floatII imag_II = A::add(A::mul(A::mul(p.two_II, p.zr_II), p.zi_II), p.y0II);
  my_floatII imag_II_approx = approx(p.zr_II.point_pos_r, p.zi_II.point_pos_r,
                                     p.delta_II.point_pos_r, imag_II, extra, &kept);
  benchmark::DoNotOptimize(is_consistent(imag_I_approx, imag_II_approx));

  my_floatI z2_I = A::add(A::mul(real_I, real_I), A::mul(imag_I, imag_I));
  my_floatI z2_I_approx =
      A::add(A::mul(real_I_approx, real_I_approx), A::mul(imag_I_approx, imag_I_approx));
  my_floatII z2_II = A::add(A::mul(real_II, real_II), A::mul(imag_II, imag_II));
  my_floatII z2_II_approx =
      A::add(A::mul(real_II_approx, real_II_approx), A::mul(imag_II_approx, imag_II_approx));
  benchmark::DoNotOptimize(is_consistent(z2_I_approx, z2_II_approx));

  if (lab::escaped(z2_I, p.escape_bound_I)) return true;
  p.zr_I = real_I;
  p.zi_I = imag_I;
  if (lab::escaped(z2_II, p.escape_bound_II)) return true;
  p.zr_II = real_II;
  p.zi_II = imag_II;
  return false;
}

// The state at the start of round 9 (rounds 0 to 8 done).
const point_state& round_9_start() {
  static point_state p = [] {
    point_state s;
    for (int k = 0; k < 9; ++k) round<operator_arithmetic>(s);
    return s;
  }();
  return p;
}

template <typename A>
void BM_round_9(benchmark::State& state) {
  const point_state& start = round_9_start();
  for (auto _ : state) {
    state.PauseTiming();
    point_state p = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(round<A>(p));
  }
  state.counters["z_fraction_digits"] = start.zr_II.point_pos_r;
}
BENCHMARK_TEMPLATE(BM_round_9, operator_arithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_round_9, literal_arithmetic)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
