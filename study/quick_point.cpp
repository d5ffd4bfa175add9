/*
 * Runs the exact orbit of one grid point in balls of doubles beside the orbit of each chosen
 * format, and tests them round by round. The truth's escape, the digit thresholds and the closest
 * ratios are read from the same intervals, and the first test those intervals leave open ends the
 * run with false. Results reach `out` only after the loop, so a return from inside the loop leaves
 * it untouched.
 */
#include "quick_point.h"

#include <cmath>

#include "cheap_bounds.h"
#include "double_ball.h"
#include "format_orbits.h"

using namespace double_ball;

namespace {

// The interval a ball stands for, its own roundings covered.
cheap::interval interval_of(ball b) {
  const double slack = 2 * u * (std::fabs(b.m) + b.r) + tiny;
  return {(b.m - b.r) - slack, (b.m + b.r) + slack};
}

// 10^(-2n) for the digit thresholds, each the double nearest it.
constexpr double squared_thresholds[3] = {1e-2, 1e-6, 1e-12};
static_assert(digit_thresholds[0] == 1 && digit_thresholds[1] == 3 && digit_thresholds[2] == 6,
              "squared_thresholds follows digit_thresholds");

struct quick_measure {
  // Thresholds passed so far, strictest first: at 0 the 6-digit test is next, at 3 none is left.
  int crossed = 0;
  std::array<int, 3> below{round_never, round_never, round_never};
  double floor = HUGE_VAL;  // the smallest proved lower bound of the rounds above closest_floor
  // The smallest ratio of the rounds pinned to within 1/32 lies in [smallest_lo, smallest_hi].
  double smallest_lo = HUGE_VAL, smallest_hi = HUGE_VAL;
};

}  // namespace

bool quick_point(const grid_point& g, const study_parameters& p, point_result& out) {
  // The exact c lies within half a binary128 unit of c128.
  const __float128 gap_re = fabsq(g.c128[0] - g.c64[0]) + fabsq(g.c128[0]) * __float128(0x1p-112);
  const __float128 gap_im = fabsq(g.c128[1] - g.c64[1]) + fabsq(g.c128[1]) * __float128(0x1p-112);
  // Centred on c64, with a radius of its distance to c128 plus the exact c's distance from c128,
  // so the ball holds the exact c.
  const ball cr{g.c64[0], static_cast<double>(gap_re) * up + tiny}, ci{g.c64[1], static_cast<double>(gap_im) * up + tiny};
  if (!std::isfinite(cr.m) || !std::isfinite(ci.m) || std::fabs(cr.m) > 1e10 || std::fabs(ci.m) > 1e10) return false;
  format_orbits orbits(g);
  std::array<quick_measure, format_count> measures;
  ball re = cr, im = ci, re2 = sqr(re), im2 = sqr(im);
  int escape = round_never;
  for (int k = 0; k < p.rounds; ++k) {
    if (k > 0) {
      // im goes first: it needs the old re, while re is made from the squares saved in the last
      // round.
      im = add(twice(mul(re, im)), ci);
      re = add(sub(re2, im2), cr);
      re2 = sqr(re);
      im2 = sqr(im);
    }
    const ball s = add(re2, im2);
    const int above = above_bound(s);
    if (above < 0) return false;
    const cheap::interval re_i = interval_of(re), im_i = interval_of(im), s_i = interval_of(s);
    for (int f = 0; f < format_count; ++f) {
      if (!p.formats[f]) continue;
      orbits.step(f);
      const int own = orbits.escape(f);
      // A format's own escape round is still measured; only the rounds after it are skipped.
      if (own >= 0 && own < k) continue;
      const format_values v = orbits.values(f);
      quick_measure& m = measures[f];
      if (!(std::isfinite(v.re_d) && std::isfinite(v.im_d) && std::isfinite(v.z2_d))) return false;
      if (m.crossed < 3) {
        const cheap::interval e2 = cheap::error_squared(v.re_d, v.im_d, v.fits_double, re_i, im_i);
        while (m.crossed < 3) {
          const int n = 2 - m.crossed;
          // Squares are compared, which spares the roots: a relative error of 0.01 gives 1e-4,
          // above 1e-12 and 1e-6 but not 1e-2, so one round can set below[2] and below[1]
          // together.
          const int answer = cheap::exceeds(e2, squared_thresholds[n], s_i);
          if (answer < 0) return false;
          if (answer == 0) break;
          m.below[n] = k;
          ++m.crossed;
        }
      }
      const double bound = cheap::ratio_lower_bound(s_i, v.z2_d, v.fits_double);
      if (bound >= closest_floor) {
        if (bound < m.floor) m.floor = bound;
      } else {
        const cheap::interval r = cheap::ratio(s_i, v.z2_d, v.fits_double);
        // Negated so that a NaN fails too. [32, 32.5] passes, as 0.5 is at most 1; [32, 34] does
        // not.
        if (!(r.hi - r.lo <= r.lo / 32)) return false;  // Arb pins it down
        if (r.lo < m.smallest_lo) m.smallest_lo = r.lo;
        if (r.hi < m.smallest_hi) m.smallest_hi = r.hi;
      }
    }
    if (above == 1) {
      escape = k;
      break;
    }
  }
  out.escape = escape;
  out.bits = 53;
  for (int f = 0; f < format_count; ++f) {
    if (!p.formats[f]) continue;
    // The loop may have ended at the truth's escape with this format still inside.
    orbits.finish(f, p.rounds);
    format_result& r = out.formats[f];
    r.escape = orbits.escape(f) < 0 ? round_never : orbits.escape(f);
    r.below = measures[f].below;
    // For a truth of 40, 38 is early and never is late; for a truth of never, an escape is early.
    if (r.escape == escape) r.wrong = wrong_kind::none;
    else if (escape == round_never || (r.escape != round_never && r.escape < escape)) r.wrong = wrong_kind::early;
    else r.wrong = wrong_kind::late;
  }
  // The closest calls: the smallest pinned ratio when every other round lies
  // surely above it, else a lower bound when that is above closest_floor.
  for (int f = 0; f < format_count; ++f) {
    if (!p.formats[f]) continue;
    const quick_measure& m = measures[f];
    closest_call& c = out.formats[f].closest;
    if (m.smallest_hi != HUGE_VAL && m.floor > m.smallest_hi) {
      c = {closest_call::value, (m.smallest_lo + m.smallest_hi) / 2};
    } else if (std::fmin(m.floor, m.smallest_lo) >= closest_floor && m.floor != HUGE_VAL) {
      c = {closest_call::at_least, std::fmin(m.floor, m.smallest_lo)};
    } else if (m.floor == HUGE_VAL && m.smallest_hi == HUGE_VAL) {
      c = {closest_call::exact, 0};
    } else {
      // For example, floor 1.00e6 with a pinned [0.99e6, 1.01e6] proves neither which ratio is
      // smallest nor a bound of closest_floor.
      out = point_result{};
      return false;
    }
  }
  return true;
}
