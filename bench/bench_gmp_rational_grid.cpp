// Baseline for timed whole runs of the harness: the same grid (columns 22 to
// 499, rows 0 to 249, step 2/125 from (-9/4, 2)) iterated exactly with GMP
// rationals alone, ten rounds at most, a point escaping when z^2 > 4. No
// decimal types, no log. The counters tell how many points reach the last
// round and how many never escape.
#include <benchmark/benchmark.h>
#include <gmp.h>

namespace {

struct grid_counts {
  long points = 0, reached_last_round = 0, never_escaped = 0;
};

grid_counts iterate_grid() {
  mpq_t x, y, delta, zr, zi, real, imag, z2, t, two, four;
  for (mpq_ptr q : {x, y, delta, zr, zi, real, imag, z2, t, two, four}) mpq_init(q);
  mpq_set_str(delta, "2/125", 10);
  mpq_set_str(two, "2", 10);
  mpq_set_str(four, "4", 10);
  mpq_set_str(x, "-9/4", 10);
  grid_counts counts;
  for (int i = 0; i < 500; ++i) {
    if (i >= 22) {
      mpq_set_str(y, "2", 10);
      for (int j = 0; j < 250; ++j) {
        ++counts.points;
        mpq_set_ui(zr, 0, 1);
        mpq_set_ui(zi, 0, 1);
        int k = 0;
        for (; k < 10; ++k) {
          if (k == 9) ++counts.reached_last_round;
          mpq_mul(real, zr, zr);
          mpq_mul(t, zi, zi);
          mpq_sub(real, real, t);
          mpq_add(real, real, x);
          mpq_mul(imag, two, zr);
          mpq_mul(imag, imag, zi);
          mpq_add(imag, imag, y);
          mpq_mul(z2, real, real);
          mpq_mul(t, imag, imag);
          mpq_add(z2, z2, t);
          if (mpq_cmp(z2, four) > 0) break;
          mpq_swap(zr, real);
          mpq_swap(zi, imag);
        }
        if (k == 10) ++counts.never_escaped;
        mpq_sub(y, y, delta);
      }
    }
    mpq_add(x, x, delta);
  }
  for (mpq_ptr q : {x, y, delta, zr, zi, real, imag, z2, t, two, four}) mpq_clear(q);
  return counts;
}

void BM_gmp_rational_grid(benchmark::State& state) {
  grid_counts counts;
  for (auto _ : state) counts = iterate_grid();
  state.counters["points"] = static_cast<double>(counts.points);
  state.counters["reached_last_round"] = static_cast<double>(counts.reached_last_round);
  state.counters["never_escaped"] = static_cast<double>(counts.never_escaped);
}
BENCHMARK(BM_gmp_rational_grid)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
