#include "point_study.h"

#include <arb.h>
#include <flint/fmpz.h>
#include <mpfr.h>
#include <quadmath.h>

#include <cmath>
#include <optional>

#include "arb_values.h"
#include "cheap_bounds.h"
#include "disk_escape.h"
#include "double_ball.h"
#include "exact_orbit.h"
#include "format_orbits.h"
#include "lab_rules.h"
#include "quick_point.h"

namespace {

using ball = arb_ball;

bool finite(__float128 x) { return finiteq(x) != 0; }

// Where c comes from: an exact decimal (num/den) or a machine number in each part.
struct point_c {
  fmpz_t num_re, num_im, den;
  __float128 binary_re = 0, binary_im = 0;
  bool binary = false;
  exact_orbit exact;

  point_c(const exact_decimal& re, const exact_decimal& im)
      : exact([&re, &im](mpq_class& r, mpq_class& i) {
          r = re.rational();
          i = im.rational();
        }) {
    fmpz_init(num_re);
    fmpz_init(num_im);
    fmpz_init(den);
    const long scale = re.scale > im.scale ? re.scale : im.scale;
    fmpz_set_mpz(num_re, re.digits_at(scale).get_mpz_t());
    fmpz_set_mpz(num_im, im.digits_at(scale).get_mpz_t());
    fmpz_set_ui(den, 10);
    fmpz_pow_ui(den, den, static_cast<unsigned long>(scale));
  }
  point_c(__float128 re, __float128 im)
      : binary_re(re), binary_im(im), binary(true), exact([re, im](mpq_class& r, mpq_class& i) {
          r = exact_rational(re);
          i = exact_rational(im);
        }) {
    fmpz_init(num_re);
    fmpz_init(num_im);
    fmpz_init(den);
  }
  ~point_c() {
    fmpz_clear(num_re);
    fmpz_clear(num_im);
    fmpz_clear(den);
  }
  point_c(const point_c&) = delete;
  point_c& operator=(const point_c&) = delete;

  void balls(arb_t re, arb_t im, slong prec) const {
    if (binary) {
      set_exact(re, binary_re, false, 0);
      set_exact(im, binary_im, false, 0);
    } else {
      arb_fmpz_div_fmpz(re, num_re, den, prec);
      arb_fmpz_div_fmpz(im, num_im, den, prec);
    }
  }
};

// What one format's comparison with the truth has found so far in a run.
struct format_measure {
  int crossed = 0;  // thresholds crossed, from 6 digits down to 1
  std::array<int, 3> below{round_never, round_never, round_never};
  // The smallest ratio of the rounds pinned down to closest_bits lies in
  // [smallest_lo, smallest_upper] (each round's enclosure is that narrow, so
  // this one is too).
  double smallest_lo = 0, smallest_upper = 0;
  // Rounds whose ratio the balls could not pin down to 7 bits: the smallest
  // lower bound of their ratios. They change nothing when it lies above the
  // smallest pinned ratio; otherwise the point needs more bits.
  double loose_floor = HUGE_VAL;
  bool any_ratio = false, zero_ratio = false, closest_undecided = false;
  double proved_floor = 0;  // set when the ratio is only proved to lie above it
};

enum class run_end { complete, more_bits };

// The relative accuracy a closest call is proved to (1/32, about 3 %): enough
// for the one significant digit points.csv gives it.
constexpr slong closest_bits = 5;

// The three-way answer of a ball test: true, false, or not decided by the ball.
enum class verdict { yes, no, open };

class point_run {
 public:
  point_run(point_c& c, int rounds, slong prec, bool at_cap, const grid_point* formats_of,
            const std::array<bool, format_count>* studied)
      : c_(c), rounds_(rounds), prec_(prec), at_cap_(at_cap), formats_of_(formats_of), studied_(studied) {
    arb_set_d(bound_.v, lab::escape_bound.value);  // exact: the bound is a small integer
    for (int n = 0; n < 3; ++n) {
      // 10^(-2n): the squared threshold of n correct digits.
      arb_set_ui(ten_power_[n].v, 10);
      arb_pow_ui(ten_power_[n].v, ten_power_[n].v, static_cast<unsigned long>(2 * digit_thresholds[n]), prec);
      arb_inv(ten_power_[n].v, ten_power_[n].v, prec);
      ten_power_double_[n] = arf_get_d(arb_midref(ten_power_[n].v), ARF_RND_NEAR);
    }
  }

  // The truth's escape round, with the formats' measures when formats_of is set.
  run_end run(point_result& out) {
    std::optional<format_orbits> orbits;
    if (formats_of_) orbits.emplace(*formats_of_);
    std::array<format_measure, format_count> measures;
    c_.balls(cr_.v, ci_.v, prec_);
    int escape = round_never;
    for (int k = 0; k < rounds_; ++k) {
      if (k == 0) {
        arb_set(re_.v, cr_.v);
        arb_set(im_.v, ci_.v);
      } else {
        arb_mul(t_.v, re_.v, im_.v, prec_);
        arb_mul_2exp_si(t_.v, t_.v, 1);
        arb_add(im_.v, t_.v, ci_.v, prec_);
        arb_sub(re_.v, re2_.v, im2_.v, prec_);
        arb_add(re_.v, re_.v, cr_.v, prec_);
      }
      arb_sqr(re2_.v, re_.v, prec_);
      arb_sqr(im2_.v, im_.v, prec_);
      arb_add(s_.v, re2_.v, im2_.v, prec_);
      bool on_bound = false, escaped = false;
      // Most tests are far from the bound: an enclosure in double decides them.
      bool cheap_ok;
      const cheap::interval s_bounds = cheap::of_ball(s_.v, cheap_ok);
      if (cheap_ok && lab::escaped(s_bounds.lo, lab::escape_bound.value)) {
        escaped = true;
      } else if (cheap_ok && s_bounds.hi <= lab::escape_bound.value) {
        escaped = false;
      } else if (arb_gt(s_.v, bound_.v)) {
        escaped = true;
      } else if (!arb_le(s_.v, bound_.v)) {
        mpq_class zr, zi;
        if (!tight(s_.v) || !c_.exact.round(k, zr, zi)) {
          if (!at_cap_) return run_end::more_bits;
          out.escape = round_undecided;
          if (orbits) finish_formats(*orbits, measures, out);
          return run_end::complete;
        }
        const int against_bound = cmp(zr * zr + zi * zi, mpq_class(lab::escape_bound.rational));
        escaped = lab::escaped(against_bound, 0);
        on_bound = against_bound == 0;
      }
      if (orbits) {
        bool ok_re, ok_im;
        re_bounds_ = cheap::of_ball(re_.v, ok_re);
        im_bounds_ = cheap::of_ball(im_.v, ok_im);
        s_bounds_ = s_bounds;
        bounds_ok_ = ok_re && ok_im && cheap_ok;
        if (on_bound) {
          arb_zero(margin_.v);
        } else {
          arb_sub(margin_.v, s_.v, bound_.v, prec_);
          arb_abs(margin_.v, margin_.v);
        }
        for (int f = 0; f < format_count; ++f) {
          if (!(*studied_)[f]) continue;
          orbits->step(f);
          const int own = orbits->escape(f);
          if (own >= 0 && own < k) continue;  // the format stopped before this round
          if (measure_round(orbits->values(f), k, measures[f]) == run_end::more_bits) return run_end::more_bits;
        }
      }
      if (escaped) {
        escape = k;
        break;
      }
    }
    if (orbits) {
      for (int f = 0; f < format_count; ++f) {
        format_measure& m = measures[f];
        if (!(*studied_)[f] || m.zero_ratio || m.closest_undecided) continue;
        const bool loose_rounds = m.loose_floor != HUGE_VAL;
        if (!m.any_ratio && !loose_rounds) continue;  // no error in any round
        if (!m.any_ratio || m.loose_floor <= m.smallest_upper) {
          const double floor = m.any_ratio ? std::fmin(m.loose_floor, m.smallest_lo) : m.loose_floor;
          if (floor >= closest_floor) {
            m.proved_floor = floor;
            continue;
          }
          if (!at_cap_) return run_end::more_bits;
          m.closest_undecided = true;
        }
      }
    }
    out.escape = escape;
    if (orbits) finish_formats(*orbits, measures, out);
    return run_end::complete;
  }

 private:
  // Whether x is about as narrow as this precision makes a ball: a test it
  // leaves open is then likely an exact equality, which the exact orbit
  // decides, rather than a want of bits, which the next precision supplies.
  bool tight(const arb_t x) const { return arb_rel_accuracy_bits(x) >= prec_ - 24; }

  // The digit and closest-call tests of one format at round k.
  run_end measure_round(const format_values& v, int k, format_measure& m) {
    const bool infinite = v.fits_double ? !(std::isfinite(v.re_d) && std::isfinite(v.im_d) && std::isfinite(v.z2_d))
                                        : !(finite(v.re) && finite(v.im) && finite(v.z2));
    if (infinite) {
      for (; m.crossed < 3; ++m.crossed) m.below[2 - m.crossed] = k;
      m.zero_ratio = true;
      return run_end::complete;
    }
    const bool cheap_ok = bounds_ok_;
    const cheap::interval &re = re_bounds_, &im = im_bounds_, &s = s_bounds_;
    const double fr = v.re_d, fi = v.im_d, fz2 = v.z2_d;
    if (m.crossed < 3 && cheap_ok) {
      const cheap::interval e2 = cheap::error_squared(fr, fi, v.fits_double, re, im);
      while (m.crossed < 3) {
        const int n = 2 - m.crossed;
        const int answer = cheap::exceeds(e2, ten_power_double_[n], s);
        if (answer < 0) break;  // close: the balls decide below
        if (answer == 0) goto digits_done;
        m.below[n] = k;
        ++m.crossed;
      }
    }
    if (m.crossed < 3) {
      set_exact(a_.v, v.re, v.fits_double, v.re_d);
      arb_sub(a_.v, a_.v, re_.v, prec_);
      arb_sqr(a_.v, a_.v, prec_);
      set_exact(b_.v, v.im, v.fits_double, v.im_d);
      arb_sub(b_.v, b_.v, im_.v, prec_);
      arb_sqr(b_.v, b_.v, prec_);
      arb_add(e2_.v, a_.v, b_.v, prec_);
      while (m.crossed < 3) {
        const int n = 2 - m.crossed;
        arb_mul(t_.v, s_.v, ten_power_[n].v, prec_);
        verdict below = arb_gt(e2_.v, t_.v) ? verdict::yes : arb_le(e2_.v, t_.v) ? verdict::no : verdict::open;
        if (below == verdict::open && tight(e2_.v)) below = exact_below(v, k, digit_thresholds[n]);
        if (below == verdict::open) {
          if (!at_cap_) return run_end::more_bits;
          for (; m.crossed < 3; ++m.crossed) m.below[2 - m.crossed] = round_undecided;
          break;
        }
        if (below == verdict::no) break;
        m.below[n] = k;
        ++m.crossed;
      }
    }
  digits_done:
    if (m.zero_ratio || m.closest_undecided) return run_end::complete;
    // A round whose ratio is surely above closest_floor needs no more than that
    // bound, and a round surely above the smallest so far changes nothing.
    if (cheap_ok) {
      const double bound = cheap::ratio_lower_bound(s, fz2, v.fits_double);
      if (bound >= closest_floor) {
        if (bound < m.loose_floor) m.loose_floor = bound;
        return run_end::complete;
      }
      if (m.any_ratio && bound > m.smallest_upper) return run_end::complete;
    }
    set_exact(e2_.v, v.z2, v.fits_double, v.z2_d);
    arb_sub(e2_.v, e2_.v, s_.v, prec_);
    arb_abs(e2_.v, e2_.v);
    if (arb_is_zero(e2_.v)) return run_end::complete;  // no error this round
    if (arb_contains_zero(e2_.v)) {
      const double e_upper = cheap::upper_bound(e2_.v);
      const double bound = e_upper > 0 ? cheap::lower_bound(margin_.v) / e_upper * (1 - 0x1p-50) : 0;
      // Only a round that may matter asks the exact orbit whether its error is none.
      mpq_class zr, zi;
      if (bound < closest_floor && tight(s_.v) && c_.exact.round(k, zr, zi)) {
        if (exact_rational(wide(v, 2)) == zr * zr + zi * zi) return run_end::complete;
      }
      if (bound < m.loose_floor) m.loose_floor = bound;
      return run_end::complete;
    }
    if (arb_is_zero(margin_.v)) {
      m.zero_ratio = true;
      return run_end::complete;
    }
    // The ratio's enclosure in double, from the two balls' own enclosures.
    bool ok_margin, ok_error;
    const cheap::interval margin = cheap::of_ball(margin_.v, ok_margin), error = cheap::of_ball(e2_.v, ok_error);
    double lo = 0, hi = HUGE_VAL;
    if (ok_margin && ok_error && margin.lo > 0 && error.lo > 0) {
      lo = margin.lo / error.hi * (1 - 0x1p-50);
      hi = margin.hi / error.lo * (1 + 0x1p-50);
    }
    if (!(hi - lo <= lo / (1 << closest_bits))) {
      if (lo < m.loose_floor) m.loose_floor = lo;
      return run_end::complete;
    }
    if (!m.any_ratio || lo < m.smallest_lo) m.smallest_lo = lo;
    if (!m.any_ratio || hi < m.smallest_upper) m.smallest_upper = hi;
    m.any_ratio = true;
    return run_end::complete;
  }

  // Whether the format's z of round k has fewer than n correct digits, decided
  // exactly, or open when the exact orbit is beyond its budget.
  verdict exact_below(const format_values& v, int k, int n) {
    mpq_class zr, zi;
    if (!c_.exact.round(k, zr, zi)) return verdict::open;
    const mpq_class dr = exact_rational(wide(v, 0)) - zr, di = exact_rational(wide(v, 1)) - zi;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(2 * n));
    const mpq_class lhs = (dr * dr + di * di) * scale, rhs = zr * zr + zi * zi;
    return lhs > rhs ? verdict::yes : verdict::no;
  }

  // Fills each format's result once the truth is known (or undecided).
  void finish_formats(format_orbits& orbits, std::array<format_measure, format_count>& measures,
                      point_result& out) {
    const bool truth_known = out.escape != round_undecided;
    for (int f = 0; f < format_count; ++f) {
      if (!(*studied_)[f]) continue;
      orbits.finish(f, rounds_);
      format_result& r = out.formats[f];
      format_measure& m = measures[f];
      r.escape = orbits.escape(f) < 0 ? round_never : orbits.escape(f);
      r.below = m.below;
      if (!truth_known) {
        r.wrong = wrong_kind::undecided;
        for (int n = 0; n < 3; ++n)
          if (r.below[n] == round_never) r.below[n] = round_undecided;
        r.closest.state = closest_call::undecided;
        continue;
      }
      if (r.escape == out.escape) {
        r.wrong = wrong_kind::none;
      } else if (out.escape == round_never || (r.escape != round_never && r.escape < out.escape)) {
        r.wrong = wrong_kind::early;
      } else {
        r.wrong = wrong_kind::late;
      }
      if (m.closest_undecided) {
        r.closest.state = closest_call::undecided;
      } else if (m.proved_floor > 0) {
        r.closest = {closest_call::at_least, m.proved_floor};
      } else if (m.zero_ratio) {
        r.closest = {closest_call::value, 0.0};
      } else if (m.any_ratio) {
        r.closest = {closest_call::value, (m.smallest_lo + m.smallest_upper) / 2};
      } else {
        r.closest = {closest_call::exact, 0.0};
      }
    }
  }

  point_c& c_;
  int rounds_;
  slong prec_;
  bool at_cap_;
  const grid_point* formats_of_;
  const std::array<bool, format_count>* studied_;
  ball cr_, ci_, re_, im_, re2_, im2_, s_, t_, bound_, margin_, a_, b_, e2_;
  ball ten_power_[3];
  double ten_power_double_[3];
  // This round's enclosures in double of re_, im_ and s_ (valid when bounds_ok_).
  cheap::interval re_bounds_{}, im_bounds_{}, s_bounds_{};
  bool bounds_ok_ = false;
};

// Whether the machine number b is the decimal x: b·10^scale = digits, in integers.
bool equals(__float128 b, const exact_decimal& x) {
  const mpq_class q = exact_rational(b);  // a power of two below: already reduced
  mpz_class scaled;
  mpz_ui_pow_ui(scaled.get_mpz_t(), 10, static_cast<unsigned long>(x.scale));
  scaled *= q.get_num();
  return scaled == x.digits * q.get_den();
}

// Runs at start_bits, doubling up to the cap; the last run at the cap marks
// what it cannot decide.
long run_until_decided(point_c& c, int rounds, long cap, long start_bits, const grid_point* formats_of,
                       const std::array<bool, format_count>* studied, point_result& out) {
  long bits = start_bits < cap ? start_bits : cap;
  for (;;) {
    const bool at_cap = bits >= cap;
    point_run run(c, rounds, bits, at_cap, formats_of, studied);
    out = point_result{};
    if (run.run(out) == run_end::complete) return bits;
    bits = bits * 2 < cap ? bits * 2 : cap;
  }
}

}  // namespace

int binary_point_escape(__float128 re, __float128 im, int rounds, long cap, long start_bits, long* bits,
                        bool quick_first) {
  const int quick = quick_first ? double_ball_escape(re, im, rounds) : -2;
  if (quick != -2) {
    if (bits) *bits = 53;
    return quick;
  }
  if (quick_first) {
    long disk_bits = 0;
    const int disk = disk_point_escape(re, im, rounds, cap, &disk_bits);
    if (disk != disk_open) {
      if (bits) *bits = disk_bits;
      return disk;
    }
  }
  point_c c(re, im);
  point_result out;
  const long used = run_until_decided(c, rounds, cap, start_bits, nullptr, nullptr, out);
  if (bits) *bits = used;
  return out.escape;
}

namespace {

// The own-c truth of (re, im): from the memo when it has it, else computed and kept there.
int own_c_truth(__float128 re, __float128 im, const study_parameters& p, long start_bits, bool quick_first,
                own_c_memo* memo) {
  if (memo) {
    for (const own_c_memo::entry& e : memo->recent)
      if (e.re == re && e.im == im) return e.escape;
  }
  const int escape = binary_point_escape(re, im, p.rounds, p.precision_cap, start_bits, nullptr, quick_first);
  if (memo) {
    if (memo->recent.size() >= 16) memo->recent.erase(memo->recent.begin());
    memo->recent.push_back({re, im, escape});
  }
  return escape;
}

point_result study_point_with(const grid_point& g, const study_parameters& p, bool quick_first, long start_bits,
                              own_c_memo* memo) {
  // 64 bits first, for every format: a wider format's error that a 64-bit ball
  // cannot resolve is still bounded (its closest call a proved lower bound), and
  // only a call below closest_floor asks for more.
  point_c c(g.re, g.im);
  point_result out;
  if (!quick_first || !quick_point(g, p, out))
    out.bits = run_until_decided(c, p.rounds, p.precision_cap, start_bits < 64 ? 64 : start_bits, &g, &p.formats, out);
  const long truth_bits = out.bits;

  // The truth of each format's own c; formats that share a c share it.
  const __float128 own[format_count][2] = {{g.c32[0], g.c32[1]},
                                           {g.c64[0], g.c64[1]},
                                           {g.c80[0], g.c80[1]},
                                           {g.c128[0], g.c128[1]},
                                           {g.pellinor[0], g.pellinor[1]}};
  // The formats' c but float's lie within a few units of double's last digit of
  // the exact c: one run of double balls over a ball that holds them all and c
  // itself answers for each of them at once whenever it decides.
  bool answered_together = false;
  {
    __float128 reach[2] = {0, 0};
    bool near = true;
    for (int f = 1; f < format_count; ++f) {
      for (int n = 0; n < 2; ++n) {
        const __float128 d = fabsq(own[f][n] - own[1][n]);
        near = near && finite(own[f][n]);
        if (d > reach[n]) reach[n] = d;
      }
    }
    if (near && quick_first) {
      // The exact c is within half a binary128 unit of c128.
      const double r_re = static_cast<double>((reach[0] + fabsq(own[3][0]) * __float128(0x1p-112)) * (1 + __float128(0x1p-50)));
      const double r_im = static_cast<double>((reach[1] + fabsq(own[3][1]) * __float128(0x1p-112)) * (1 + __float128(0x1p-50)));
      const int together = double_ball_escape(g.c64[0], r_re * (1 + 0x1p-50), g.c64[1], r_im * (1 + 0x1p-50),
                                              p.rounds);
      if (together != -2) {
        for (int f = 1; f < format_count; ++f) out.formats[f].own_c_escape = together;
        answered_together = true;
      }
    }
  }
  for (int f = 0; f < format_count; ++f) {
    if (!p.formats[f] || (f >= 1 && answered_together)) continue;
    int& escape = out.formats[f].own_c_escape;
    bool done = false;
    for (int e = 0; e < f && !done; ++e) {
      if (p.formats[e] && own[e][0] == own[f][0] && own[e][1] == own[f][1]) {
        escape = out.formats[e].own_c_escape;
        done = true;
      }
    }
    if (done) continue;
    if (finite(own[f][0]) && finite(own[f][1]) && equals(own[f][0], g.re) && equals(own[f][1], g.im)) {
      escape = out.escape;  // the format holds c exactly
      continue;
    }
    if (!finite(own[f][0]) || !finite(own[f][1])) {
      escape = 0;  // an infinite c escapes at once
      continue;
    }
    escape = own_c_truth(own[f][0], own[f][1], p, truth_bits, quick_first, memo);
  }
  out.bits = truth_bits;
  return out;
}

}  // namespace

point_result study_point(const grid_point& g, const study_parameters& p, long start_bits, own_c_memo* memo) {
  return study_point_with(g, p, true, start_bits, memo);
}

point_result study_point_in_arb(const grid_point& g, const study_parameters& p) {
  return study_point_with(g, p, false, 64, nullptr);
}
