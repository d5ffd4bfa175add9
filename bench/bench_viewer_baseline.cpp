// Baseline for timed draw passes of the viewer: the 500 x 250 pixels of its
// start-up pass iterated exactly as the pass iterates them in its type II
// arithmetic, with GMP rationals alone. Every value carries what the decimal
// layout remembers of it (its count of fraction digits and its sign flag), so
// that the cut after each round keeps exactly the digits the pass keeps:
// start values by repeated exact addition and subtraction of the pitch 0.016,
// parts cut toward zero to 16 fraction digits beyond the widest of the current
// parts and the pitch (a smaller value keeping its first significant digit and
// 16 more), escape when the squared modulus of the cut parts exceeds 4, ten
// rounds at most. No text, one thread. The counters give the pixels per
// escape round, to be compared with the viewer's image.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A decimal value as the width rules see it.
struct Decimal {
  mpq_t v;
  int frac = 0;
  bool minus = false;
  Decimal() { mpq_init(v); }
  ~Decimal() { mpq_clear(v); }
  Decimal(const Decimal&) = delete;
  Decimal& operator=(const Decimal&) = delete;
  void assign(const Decimal& o) {
    mpq_set(v, o.v);
    frac = o.frac;
    minus = o.minus;
  }
};

// Powers of ten 10^0 .. 10^(kPowers-1).
constexpr std::size_t kPowers = 1200;
struct Powers {
  std::array<mpz_t, kPowers> ten;
  Powers() {
    for (std::size_t n = 0; n < kPowers; ++n) {
      mpz_init(ten[n]);
      mpz_ui_pow_ui(ten[n], 10, n);
    }
  }
  ~Powers() {
    for (std::size_t n = 0; n < kPowers; ++n) mpz_clear(ten[n]);
  }
};

const Powers& powers() {
  static const Powers p;
  return p;
}

// Sign of |a| - |b|.
int cmpabs(const mpq_t a, const mpq_t b) {
  static thread_local mpz_t left, right;
  static thread_local bool ready = false;
  if (!ready) {
    mpz_init(left);
    mpz_init(right);
    ready = true;
  }
  mpz_mul(left, mpq_numref(a), mpq_denref(b));
  mpz_mul(right, mpq_numref(b), mpq_denref(a));
  return mpz_cmpabs(left, right);
}

// Sign of |a| - 10^-n.
int cmpabs_tenth(const mpq_t a, int n, mpz_t scratch) {
  mpz_mul(scratch, mpq_numref(a), powers().ten[static_cast<std::size_t>(n)]);
  return mpz_cmpabs(scratch, mpq_denref(a));
}

// The one-digit zero.
void set_zero(Decimal& r) {
  mpq_set_ui(r.v, 0, 1);
  r.frac = 0;
  r.minus = false;
}

// r = a + b (r may be a or b): the wider fraction; the sign of the larger
// magnitude; equal magnitudes of different signs give the one-digit zero.
void add(Decimal& r, const Decimal& a, const Decimal& b, mpq_t scratch) {
  const int frac = std::max(a.frac, b.frac);
  bool minus = a.minus;
  if (a.minus != b.minus) {
    const int c = cmpabs(a.v, b.v);
    if (c == 0) {
      set_zero(r);
      return;
    }
    minus = c > 0 ? a.minus : b.minus;
  }
  mpq_add(scratch, a.v, b.v);
  mpq_swap(r.v, scratch);
  r.frac = frac;
  r.minus = minus;
}

// r = a - b.
void sub(Decimal& r, const Decimal& a, const Decimal& b, Decimal& negated, mpq_t scratch) {
  mpq_neg(negated.v, b.v);
  negated.frac = b.frac;
  negated.minus = !b.minus;
  add(r, a, negated, scratch);
}

// r = a * b: the fractions add, except for the zero product of a negative left
// operand (the one-digit zero).
void mul(Decimal& r, const Decimal& a, const Decimal& b) {
  mpq_mul(r.v, a.v, b.v);
  r.minus = a.minus != b.minus;
  r.frac = (mpq_sgn(r.v) == 0 && a.minus) ? 0 : a.frac + b.frac;
}

// v cut toward zero in place, as approx cuts it.
void cut(Decimal& v, int frac_x, int frac_y, int frac_pitch, mpz_t num) {
  const int m = std::max({frac_x, frac_y, frac_pitch});
  constexpr int kExtra = 16;
  if (v.frac <= m + kExtra) return;
  int keep = m + kExtra;
  if (mpq_sgn(v.v) == 0) {
    set_zero(v);
    return;
  }
  if (cmpabs_tenth(v.v, m, num) < 0) {
    int first = m + 1;  // fraction place of the first significant digit
    while (cmpabs_tenth(v.v, first, num) < 0) ++first;
    if (v.frac - first <= kExtra) return;
    keep = first + kExtra;
  }
  const Powers& p = powers();
  const std::size_t place = static_cast<std::size_t>(keep);
  mpz_mul(num, mpq_numref(v.v), p.ten[place]);
  mpz_tdiv_q(num, num, mpq_denref(v.v));
  mpq_set_num(v.v, num);
  mpq_set_den(v.v, p.ten[place]);
  mpq_canonicalize(v.v);
  v.frac = keep;
}

void set_literal(Decimal& d, const char* value, int frac, bool minus) {
  mpq_set_str(d.v, value, 10);
  mpq_canonicalize(d.v);
  d.frac = frac;
  d.minus = minus;
}

using RoundCounts = std::array<long, 11>;

RoundCounts iterate_pass() {
  Decimal pitch, x0, y0, y_max, four, zr, zi, real, imag, t, z2, negated;
  mpq_t scratch;
  mpq_init(scratch);
  mpz_t num;
  mpz_init(num);
  // The pass's type II pitch 0.0160 (4.0 times 0.004), and its literals.
  set_literal(pitch, "2/125", 4, false);
  set_literal(x0, "-9/4", 2, true);
  set_literal(y_max, "2", 1, false);
  set_literal(four, "4", 1, false);

  RoundCounts counts{};
  for (int i = 0; i < 500; ++i) {
    y0.assign(y_max);
    for (int j = 0; j < 250; ++j) {
      set_zero(zr);
      set_zero(zi);
      int k = 0;
      while (k < 10) {
        mul(real, zr, zr);
        mul(t, zi, zi);
        sub(real, real, t, negated, scratch);
        add(real, real, x0, scratch);
        cut(real, zr.frac, zi.frac, pitch.frac, num);
        // 2 * zr, the literal "2" having no fraction.
        mpq_add(imag.v, zr.v, zr.v);
        imag.frac = zr.frac;
        imag.minus = zr.minus;
        if (mpq_sgn(imag.v) == 0 && imag.minus) imag.frac = 0;
        mul(imag, imag, zi);
        add(imag, imag, y0, scratch);
        cut(imag, zr.frac, zi.frac, pitch.frac, num);
        mul(z2, real, real);
        mul(t, imag, imag);
        add(z2, z2, t, scratch);
        const bool escaped = !z2.minus && (four.minus || mpq_cmp(z2.v, four.v) > 0);
        if (escaped) break;
        zr.assign(real);
        zi.assign(imag);
        ++k;
      }
      ++counts[static_cast<std::size_t>(k)];
      sub(y0, y0, pitch, negated, scratch);
    }
    add(x0, x0, pitch, scratch);
  }
  mpz_clear(num);
  mpq_clear(scratch);
  return counts;
}

void BM_viewer_pass_gmp_baseline(benchmark::State& state) {
  RoundCounts counts{};
  for (auto _ : state) counts = iterate_pass();
  for (std::size_t k = 0; k < counts.size(); ++k) {
    state.counters["rounds_" + std::to_string(k)] = static_cast<double>(counts[k]);
  }
}
BENCHMARK(BM_viewer_pass_gmp_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
