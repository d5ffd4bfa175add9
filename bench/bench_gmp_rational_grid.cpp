// Baseline for timed whole runs of the harness: the same grid (columns 22 to
// 499, rows 0 to 249, step 2/125 from (-9/4, 2)) iterated exactly with GMP
// rationals alone, ten rounds at most, a point escaping when z^2 > 4. No
// decimal types, no log. The counters tell how many points reach the last
// round and how many never escape. BM_gmp_rational_grid runs on one thread;
// BM_gmp_rational_grid_threads hands the columns out to RATIONAL_PEER_THREADS
// threads (one per processor when unset), as a whole run hands them to its
// workers.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int first_column = 22, columns = 500, rows = 250;

struct grid_counts {
  long points = 0, reached_last_round = 0, never_escaped = 0;
  void add(const grid_counts& o) {
    points += o.points;
    reached_last_round += o.reached_last_round;
    never_escaped += o.never_escaped;
  }
};

// The rationals of one thread's iteration.
struct grid_rationals {
  mpq_t x, y, delta, zr, zi, real, imag, z2, t, two, four;
  grid_rationals() {
    for (mpq_ptr q : {x, y, delta, zr, zi, real, imag, z2, t, two, four}) mpq_init(q);
    mpq_set_str(delta, "2/125", 10);
    mpq_set_str(two, "2", 10);
    mpq_set_str(four, "4", 10);
  }
  ~grid_rationals() {
    for (mpq_ptr q : {x, y, delta, zr, zi, real, imag, z2, t, two, four}) mpq_clear(q);
  }
  grid_rationals(const grid_rationals&) = delete;
  grid_rationals& operator=(const grid_rationals&) = delete;
};

// Iterates column i (x = -9/4 + i * 2/125) into counts.
void iterate_column(grid_rationals& g, int i, grid_counts& counts) {
  mpq_set_str(g.x, "-9/4", 10);
  mpq_t step;
  mpq_init(step);
  mpq_set_si(step, 2 * i, 125);
  mpq_canonicalize(step);
  mpq_add(g.x, g.x, step);
  mpq_clear(step);
  mpq_set_str(g.y, "2", 10);
  for (int j = 0; j < rows; ++j) {
    ++counts.points;
    mpq_set_ui(g.zr, 0, 1);
    mpq_set_ui(g.zi, 0, 1);
    int k = 0;
    for (; k < 10; ++k) {
      if (k == 9) ++counts.reached_last_round;
      mpq_mul(g.real, g.zr, g.zr);
      mpq_mul(g.t, g.zi, g.zi);
      mpq_sub(g.real, g.real, g.t);
      mpq_add(g.real, g.real, g.x);
      mpq_mul(g.imag, g.two, g.zr);
      mpq_mul(g.imag, g.imag, g.zi);
      mpq_add(g.imag, g.imag, g.y);
      mpq_mul(g.z2, g.real, g.real);
      mpq_mul(g.t, g.imag, g.imag);
      mpq_add(g.z2, g.z2, g.t);
      if (mpq_cmp(g.z2, g.four) > 0) break;
      mpq_swap(g.zr, g.real);
      mpq_swap(g.zi, g.imag);
    }
    if (k == 10) ++counts.never_escaped;
    mpq_sub(g.y, g.y, g.delta);
  }
}

// The grid on `threads` threads, each taking the next column not yet taken.
grid_counts iterate_grid(int threads) {
  std::atomic<int> next{first_column};
  std::vector<grid_counts> found(static_cast<std::size_t>(threads));
  const auto work = [&next](grid_counts& counts) {
    grid_rationals g;
    for (int i = next++; i < columns; i = next++) iterate_column(g, i, counts);
  };
  std::vector<std::thread> started;
  for (int t = 1; t < threads; ++t) started.emplace_back(work, std::ref(found[t]));
  work(found[0]);
  for (std::thread& t : started) t.join();
  grid_counts counts;
  for (const grid_counts& c : found) counts.add(c);
  return counts;
}

void report(benchmark::State& state, const grid_counts& counts) {
  state.counters["points"] = static_cast<double>(counts.points);
  state.counters["reached_last_round"] = static_cast<double>(counts.reached_last_round);
  state.counters["never_escaped"] = static_cast<double>(counts.never_escaped);
}

void BM_gmp_rational_grid(benchmark::State& state) {
  grid_counts counts;
  for (auto _ : state) counts = iterate_grid(1);
  report(state, counts);
}
BENCHMARK(BM_gmp_rational_grid)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// RATIONAL_PEER_THREADS when it is a whole number from 1 to 256, else one per processor.
int peer_threads() {
  const char* text = std::getenv("RATIONAL_PEER_THREADS");
  const int asked = text ? std::atoi(text) : 0;
  if (asked >= 1 && asked <= 256) return asked;
  const unsigned processors = std::thread::hardware_concurrency();
  return processors > 0 ? static_cast<int>(processors) : 1;
}

void BM_gmp_rational_grid_threads(benchmark::State& state) {
  grid_counts counts;
  for (auto _ : state) counts = iterate_grid(static_cast<int>(state.range(0)));
  report(state, counts);
}
BENCHMARK(BM_gmp_rational_grid_threads)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Apply([](benchmark::internal::Benchmark* b) { b->Arg(peer_threads()); });

}  // namespace

BENCHMARK_MAIN();
