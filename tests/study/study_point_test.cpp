// Points of studies against an independent route written here: the truth, each
// format's escape, wrong decision, digit losses, closest call and own-c truth,
// from exact GMP rationals (few rounds, |z|² exactly 4 among them) or from MPFR
// at a precision far above what the study's reference needed (many rounds).
#include <gmpxx.h>
#include <mpfr.h>
#include <quadmath.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid_point.h"
#include "point_study.h"
#include "study_parameters.h"

namespace {

// An MPFR number at the default precision, with just the operators the
// iteration needs.
struct mp {
  // Owned by the object: each constructor initialises it and the destructor clears it. Its
  // precision is MPFR's default at the moment of construction, so the default must be set before
  // any mp is made.
  mpfr_t v;
  mp() { mpfr_init(v), mpfr_set_ui(v, 0, MPFR_RNDN); }
  // Left implicit and rounding once to nearest. It gives mp the same construction from a rational
  // that mpq_class has, so the templates below run unchanged in either type.
  mp(const mpq_class& q) { mpfr_init(v), mpfr_set_q(v, q.get_mpq_t(), MPFR_RNDN); }
  mp(const mp& o) { mpfr_init(v), mpfr_set(v, o.v, MPFR_RNDN); }
  // The target keeps the precision it was built with, and the value is rounded to that.
  mp& operator=(const mp& o) { return mpfr_set(v, o.v, MPFR_RNDN), *this; }
  ~mp() { mpfr_clear(v); }
};
mp operator+(const mp& a, const mp& b) { mp r; mpfr_add(r.v, a.v, b.v, MPFR_RNDN); return r; }
mp operator-(const mp& a, const mp& b) { mp r; mpfr_sub(r.v, a.v, b.v, MPFR_RNDN); return r; }
mp operator*(const mp& a, const mp& b) { mp r; mpfr_mul(r.v, a.v, b.v, MPFR_RNDN); return r; }
bool operator>(const mp& a, const mp& b) { return mpfr_greater_p(a.v, b.v); }
bool operator==(const mp& a, const mp& b) { return mpfr_equal_p(a.v, b.v); }
mp abs(const mp& a) { mp r; mpfr_abs(r.v, a.v, MPFR_RNDN); return r; }
double as_double(const mp& a) { return mpfr_get_d(a.v, MPFR_RNDN); }
// get_d truncates where the MPFR overload rounds to nearest. The difference is far below the
// margin of 1/16 that closest calls are compared with.
double as_double(const mpq_class& a) { return a.get_d(); }

// A binary number exactly, from its significand and exponent.
mpq_class exactly(__float128 x) {
  if (x == 0) return 0;
  int e;
  const __float128 f = frexpq(x, &e);  // x = f · 2^e, 0.5 <= |f| < 1
  const __float128 m = ldexpq(fabsq(f), 113);  // an integer below 2^113
  const __float128 two_64 = ldexpq(1, 64);
  // The significand has up to 113 bits, too many for one 64-bit integer, so it is split without
  // rounding: hi is below 2^49 and lo is the remainder. For x = 1, f = 0.5 and e = 1, so m =
  // 2^112, hi = 2^48 and lo = 0. The argument must be finite.
  const unsigned long long hi = static_cast<unsigned long long>(m / two_64);
  const unsigned long long lo = static_cast<unsigned long long>(m - hi * two_64);
  // The halves travel as decimal text because mpz_class has no constructor from unsigned long
  // long.
  mpz_class n = mpz_class(std::to_string(hi)) * mpz_class("18446744073709551616") + mpz_class(std::to_string(lo));
  if (x < 0) n = -n;
  mpq_class q(n);
  // Undoes the scaling by 2^113 in rationals, so nothing is rounded. The two branches keep the
  // shift count from being negative; x = 1 takes the second and divides 2^112 by 2^112.
  if (e - 113 >= 0) q *= mpq_class(mpz_class(1) << (e - 113));
  else q /= mpq_class(mpz_class(1) << (113 - e));
  return q;
}

template <typename T>
struct plain_orbit {  // Pellinor's rounds in T, written out once more
  // zr and zi are the z that the next round starts from; re, im and z2 are what the latest round
  // computed. Since z starts at 0, the first step yields c itself, which makes that round 0.
  T cr, ci, zr = 0, zi = 0, re = 0, im = 0, z2 = 0;
  int escape = -1, round = 0;
  // After an escape this does nothing, so re, im and z2 keep the values of the escaping round and
  // round stops counting.
  void step() {
    if (escape >= 0) return;
    // Stored apart from zr, because the imaginary part below still needs the old one.
    re = zr * zr - zi * zi + cr;
    im = (T(2) * zr) * zi + ci;
    z2 = re * re + im * im;
    // The comparison is strict, so |z|² equal to 4 goes on. With c = −2 the orbit is −2, 2, 2, ...
    // and z2 is 4 in every round without an escape.
    if (z2 > T(4)) escape = round;
    else zr = re, zi = im;
    ++round;
  }
};

// What one format should report. below holds, for each digit threshold, the first round whose
// error passed it, or round_never. closest is the smallest ratio seen and stays at HUGE_VAL as
// long as any_error is false.
struct expected_format {
  int escape = round_never, own_c = round_never;
  wrong_kind wrong = wrong_kind::none;
  std::array<int, 3> below{round_never, round_never, round_never};
  bool any_error = false;
  double closest = HUGE_VAL;
};

// The escape round of c in Num (z_0 = c).
template <typename Num>
int escape_of(const mpq_class& cr_q, const mpq_class& ci_q, int rounds) {
  const Num cr(cr_q), ci(ci_q), four(mpq_class(4));
  Num re = cr, im = ci;
  // Round 0 tests c itself, and the last round tested is rounds − 1. For c = 1.2 + 1.6i, |c|² =
  // 1.44 + 2.56 = 4 does not escape; round 1 gives 0.08 + 5.44i, so the answer is 1.
  for (int k = 0; k < rounds; ++k) {
    if (k > 0) {
      // The type is spelled out as Num because GMP's operators return unevaluated expressions that
      // refer to their operands; re is needed unchanged for im, and is replaced only afterwards.
      const Num next = re * re - im * im + cr;
      im = Num(mpq_class(2)) * re * im + ci;
      re = next;
    }
    if (re * re + im * im > four) return k;
  }
  return round_never;
}

// Everything the study says of c, the independent way, in Num (mpq_class: exact).
template <typename Num>
std::array<expected_format, format_count> expected_formats(const mpq_class& cr_q, const mpq_class& ci_q,
                                                           const std::array<__float128, 2 * format_count>& c,
                                                           int rounds, int& truth) {
  // c holds a real and an imaginary part for each format in turn, at 2f and 2f + 1. The last pair
  // drives a second orbit in double, from Pellinor's own c.
  plain_orbit<float> f32{float(c[0]), float(c[1])};
  plain_orbit<double> f64{double(c[2]), double(c[3])};
  plain_orbit<long double> f80{(long double)c[4], (long double)c[5]};
  plain_orbit<__float128> f128{c[6], c[7]};
  plain_orbit<double> fp{double(c[8]), double(c[9])};
  std::array<expected_format, format_count> out;
  const Num cr(cr_q), ci(ci_q), four(mpq_class(4));
  Num re = cr, im = ci;
  truth = round_never;
  for (int k = 0; k < rounds; ++k) {
    if (k > 0) {
      const Num next = re * re - im * im + cr;
      im = Num(mpq_class(2)) * re * im + ci;
      re = next;
    }
    const Num s = re * re + im * im;
    __float128 values[format_count][3];
    // Advances one format by a round and widens its results to __float128, which holds each of
    // these types exactly. It reports whether the format was live before the step, so the round in
    // which a format escapes is still compared.
    auto take = [&](int f, auto& o) {
      const int before = o.escape;
      o.step();
      values[f][0] = o.re, values[f][1] = o.im, values[f][2] = o.z2;
      return before < 0;  // still computing at round k
    };
    const bool live[format_count] = {take(0, f32), take(1, f64), take(2, f80), take(3, f128), take(4, fp)};
    for (int f = 0; f < format_count; ++f) {
      if (!live[f]) continue;
      // The error is measured against the reference orbit of the decimal c, so it contains the
      // rounding of c as well as that of the arithmetic.
      const Num dr = Num(exactly(values[f][0])) - re, di = Num(exactly(values[f][1])) - im;
      const Num e2 = dr * dr + di * di;
      for (int n = 0; n < 3; ++n) {
        mpq_class scale = 1;
        // The test |error| / |z| > 10^−d is made in squares, as e2 · 10^(2d) > |z|². Rationals
        // have no square root, and nothing is divided when z is 0. For d = 3 the scale would be
        // 10^6.
        for (int d = 0; d < 2 * digit_thresholds[n]; ++d) scale *= 10;
        if (out[f].below[n] == round_never && e2 * Num(scale) > s) out[f].below[n] = k;
      }
      const Num error = abs(Num(exactly(values[f][2])) - s);
      // A round computed without error in |z|² has no ratio, and skipping it also avoids dividing
      // by zero.
      if (!(error == Num(mpq_class(0)))) {
        out[f].any_error = true;
        // The distance of |z|² from 4, in units of the format's error in it: with |z|² = 4.5 and
        // an error of 0.25 the ratio is 2. Below 1, the error is larger than the distance to the
        // bound.
        out[f].closest = std::fmin(out[f].closest, as_double(abs(s - four)) / as_double(error));
      }
    }
    // Comparison ends with the round in which the reference escapes, that round included. Formats
    // still live then are run on by finish.
    if (s > four) {
      truth = k;
      break;
    }
  }
  // Runs a format that outlived the reference up to the round limit, so that a late escape gets
  // its round. A format that escaped earlier passes straight through the loop.
  auto finish = [&](auto& o) {
    while (o.escape < 0 && o.round < rounds) o.step();
    return o.escape < 0 ? round_never : o.escape;
  };
  const int own_escape[format_count] = {finish(f32), finish(f64), finish(f80), finish(f128), finish(fp)};
  for (int f = 0; f < format_count; ++f) {
    out[f].escape = own_escape[f];
    // With truth 7, an escape in round 5 is early, and one in round 9 or none at all is late. If
    // the truth is never, any escape is early.
    if (out[f].escape == truth) out[f].wrong = wrong_kind::none;
    else if (truth == round_never || (out[f].escape != round_never && out[f].escape < truth))
      out[f].wrong = wrong_kind::early;
    else out[f].wrong = wrong_kind::late;
    // The reference iteration started from the format's rounded c: it tells what rounding c does
    // alone, without the format's rounding in each round.
    out[f].own_c = escape_of<Num>(exactly(c[2 * f]), exactly(c[2 * f + 1]), rounds);
  }
  return out;
}

// c rounded to nearest in each format from its decimal text (MPFR's own
// reading of the text), and Pellinor's double c from the corner and pitch texts.
std::array<__float128, 2 * format_count> rounded_c(const std::string& re, const std::string& im, double pel_re,
                                                  double pel_im) {
  std::array<__float128, 2 * format_count> c{};
  const std::string parts[2] = {re, im};
  for (int n = 0; n < 2; ++n) {
    mpfr_t v;
    for (int f = 0; f < 4; ++f) {
      const mpfr_prec_t bits[4] = {24, 53, 64, 113};
      // v gets the precision of the target format, so the text is rounded once, here. Reading it
      // with more bits and narrowing afterwards could round twice and land on a neighbour.
      mpfr_init2(v, bits[f]);
      mpfr_set_str(v, parts[n].c_str(), 10, MPFR_RNDN);
      c[2 * f + n] = f == 0 ? mpfr_get_flt(v, MPFR_RNDN) : f == 1 ? mpfr_get_d(v, MPFR_RNDN)
                     : f == 2 ? mpfr_get_ld(v, MPFR_RNDN) : mpfr_get_float128(v, MPFR_RNDN);
      mpfr_clear(v);
    }
  }
  // These are taken as given, since they come from arithmetic in double and need not be the
  // doubles nearest to the decimal c.
  c[8] = pel_re;
  c[9] = pel_im;
  return c;
}

// The study's options that place a case's grid.
struct study_grid {
  const char* place;  // --corner or --center
  const char* where;  // X,Y
  const char* pitch;
  const char* grid;
};

// Pellinor's own grid, the deep study's, and a grid of the one point at corner.
constexpr study_grid pellinor_grid{"--corner", "-2.25,2", "0.016", "500x250"};
constexpr study_grid deep_study_grid{"--center", "-0.7436438870371587,0.1318259042053119", "1e-14", "500x250"};
// In a grid of one point the pitch is only ever multiplied by 0, so the point is the corner
// whatever the pitch.
constexpr study_grid one_point(const char* corner, const char* pitch) { return {"--corner", corner, pitch, "1x1"}; }

// exact suits few rounds only: squaring about doubles the length of a rational's numerator and
// denominator each round, so long orbits go through MPFR.
struct point_case {
  study_grid at;
  int i, j, rounds;
  bool exact;  // the independent route in rationals (few rounds) or MPFR
  const char* why;
};

// rounds is passed apart from t.rounds so that one case can be run again with another limit, as
// the test of the last round does.
study_parameters parameters(const point_case& t, int rounds) {
  study_parameters p = default_study_parameters();
  EXPECT_EQ(apply_study_option(p, t.at.place, t.at.where), "");
  EXPECT_EQ(apply_study_option(p, "--pitch", t.at.pitch), "");
  EXPECT_EQ(apply_study_option(p, "--grid", t.at.grid), "");
  EXPECT_EQ(apply_study_option(p, "--rounds", std::to_string(rounds)), "");
  EXPECT_EQ(finish_study_parameters(p), "");
  return p;
}

// Checks the study's answer for point (t.i, t.j) against the independent route.
void check_point(const point_case& t, int rounds) {
  SCOPED_TRACE(std::string(t.why) + ": " + t.at.place + " " + t.at.where + " pitch " + t.at.pitch + " point (" +
               std::to_string(t.i) + ", " + std::to_string(t.j) + "), " + std::to_string(rounds) + " rounds");
  const study_parameters p = parameters(t, rounds);
  const grid_point g = make_grid_point(p, t.i, t.j);
  const point_result r = study_point(g, p);
  // Without a decided escape there is nothing to compare, so this leaves the function at once.
  ASSERT_NE(r.escape, round_undecided);

  const std::string re = decimal_text(g.re), im = decimal_text(g.im);
  const double x = std::strtod(decimal_text(p.corner_re).c_str(), nullptr),
               y = std::strtod(decimal_text(p.corner_im).c_str(), nullptr),
               delta = std::strtod(decimal_text(p.pitch).c_str(), nullptr);
  // Pellinor's c, worked out in double from the three parsed numbers as i · delta + x and y − j ·
  // delta. Each operation rounds, which is why the result can miss the double nearest to the exact
  // point.
  const auto c = rounded_c(re, im, t.i * delta + x, y - t.j * delta);
  const mpq_class ci = g.im.rational();
  int truth = 0;
  std::array<expected_format, format_count> want;
  if (t.exact) {
    want = expected_formats<mpq_class>(g.re.rational(), ci, c, rounds, truth);
  } else {
    // Far above the bits the reference needed, and the same answer at twice that.
    const long bits = std::max(4096L, 4 * r.bits);
    // The default precision is global and is read when an mp is built, so each setting must come
    // before the call it is meant for. The doubled run serves only to confirm truth; the values
    // compared below come from the second run.
    mpfr_set_default_prec(2 * bits);
    int twice = 0;
    expected_formats<mp>(g.re.rational(), ci, c, rounds, twice);
    mpfr_set_default_prec(bits);
    want = expected_formats<mp>(g.re.rational(), ci, c, rounds, truth);
    ASSERT_EQ(truth, twice) << "the independent route itself is not settled";
  }
  EXPECT_EQ(r.escape, truth);
  for (int f = 0; f < format_count; ++f) {
    SCOPED_TRACE(format_names[f]);
    const format_result& got = r.formats[f];
    // An escape in the wrong round and the kind of error are checked apart, so a failure shows
    // whether the orbit or the classification differs.
    EXPECT_EQ(got.escape, want[f].escape);
    EXPECT_EQ(static_cast<int>(got.wrong), static_cast<int>(want[f].wrong));
    EXPECT_EQ(got.below, want[f].below);
    EXPECT_EQ(got.own_c_escape, want[f].own_c);
    switch (got.closest.state) {
      case closest_call::exact: EXPECT_FALSE(want[f].any_error); break;
      case closest_call::value:
        EXPECT_NEAR(got.closest.ratio, want[f].closest, want[f].closest / 16);
        break;
      case closest_call::at_least:
        // at_least is a proven lower bound, so the independent ratio may be anything above it. The
        // factor 1 − 1e-9 leaves room for rounding in the doubles compared.
        EXPECT_GE(want[f].closest, got.closest.ratio * (1 - 1e-9));
        EXPECT_GE(got.closest.ratio, closest_floor);
        break;
      default: ADD_FAILURE() << "closest call undecided";
    }
  }
}

// Several of these are decimals without a finite binary form, such as 1.2 and 1.6. The true |c|²
// is exactly 4 there, while each format works from a c slightly off.
const point_case exact_cases[] = {
    {one_point("1.2,1.6", "0.1"), 0, 0, 6, true, "|z|² exactly 4 in round 0, then escapes"},
    {one_point("-1.2,-1.6", "0.1"), 0, 0, 6, true, "|z|² exactly 4 below the axis"},
    {one_point("0,2", "0.1"), 0, 0, 6, true, "|c|² exactly 4 on the imaginary axis"},
    {one_point("-2,0", "0.5"), 0, 0, 12, true, "|z|² exactly 4 in every round, never escapes"},
    {pellinor_grid, 22, 1, 10, true, "Pellinor's first point"},
    {pellinor_grid, 16, 125, 10, true, "on the real axis inside the set"},
    {pellinor_grid, 130, 125, 10, true, "Pellinor's double c is not the nearest"},
    {pellinor_grid, 117, 72, 10, true, "near the boundary"},
    {one_point("0.6,0.8", "0.1"), 0, 0, 8, true, "|c|² exactly 1"},
    {one_point("-0.75,0.1", "0.1"), 0, 0, 12, true, "the neck, alive after 12 rounds"},
};

// With c = −1 the orbit alternates between −1 and 0, so no format rounds anything and the closest
// call must be exact. The deep grid is tried at its middle point (250, 125) and at its ends.
const point_case many_round_cases[] = {
    {one_point("-0.75,0.1", "0.1"), 0, 0, 1000, false, "the neck: a slow escape"},
    {one_point("0.25,0", "0.1"), 0, 0, 1000, false, "the cusp: never, converging slowly"},
    {one_point("-1,0", "0.1"), 0, 0, 1000, false, "a cycle of binary numbers"},
    {pellinor_grid, 117, 72, 1000, false, "near the boundary"},
    {pellinor_grid, 95, 85, 1000, false, "near the boundary"},
    {pellinor_grid, 160, 125, 1000, false, "inside, on the real axis"},
    {pellinor_grid, 143, 97, 1000, false, "inside"},
    {deep_study_grid, 250, 125, 3000, false, "the deep study's centre"},
    {deep_study_grid, 0, 0, 3000, false, "the deep study's corner"},
    {deep_study_grid, 499, 249, 3000, false, "the deep study's last point"},
    {deep_study_grid, 321, 17, 3000, false, "a point of the deep study"},
    {deep_study_grid, 77, 201, 3000, false, "a point of the deep study"},
};

TEST(StudyPoint, AgreesWithExactRationalsOverFewRounds) {
  for (const point_case& t : exact_cases) check_point(t, t.rounds);
}

TEST(StudyPoint, AgreesWithMpfrFarAboveTheReferenceOverManyRounds) {
  for (const point_case& t : many_round_cases) check_point(t, t.rounds);
}

TEST(StudyPoint, AnEscapeAtTheLastRoundAndOneRoundShortOfIt) {
  // The neck's point escapes late; with exactly that many rounds it escapes in
  // the last one, with one round fewer it never does.
  const point_case neck{one_point("-0.75,0.1", "0.1"), 0, 0, 1000, false, "the neck"};
  const study_parameters p = parameters(neck, 1000);
  const int escape = study_point(make_grid_point(p, 0, 0), p).escape;
  ASSERT_GT(escape, 10);
  // Rounds count from 0, so an escape in round 30, say, is reached with a limit of 31, while a
  // limit of 30 ends at round 29.
  check_point(neck, escape + 1);
  check_point(neck, escape);
  const study_parameters short_of = parameters(neck, escape);
  EXPECT_EQ(study_point(make_grid_point(short_of, 0, 0), short_of).escape, round_never);
}

}  // namespace

namespace {

// The double-ball paths against Arb alone, over a band through the boundary
// where both decide: the same rounds, and closest calls that agree with each
// other's proofs.
TEST(StudyPoint, TheDoubleBallPathsAgreeWithArbAlone) {
  study_parameters p = default_study_parameters();
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"--corner", "-0.8,0.3"},
                                    {"--pitch", "0.004"}, {"--grid", "40x30"}, {"--rounds", "300"}})
    ASSERT_EQ(apply_study_option(p, name, value), "");
  finish_study_parameters(p);
  int quick = 0;
  for (int i = 0; i < p.width; ++i) {
    for (int j = 0; j < p.height; ++j) {
      const grid_point g = make_grid_point(p, i, j);
      const point_result fast = study_point(g, p), slow = study_point_in_arb(g, p);
      SCOPED_TRACE("point (" + std::to_string(i) + ", " + std::to_string(j) + ")");
      // A result that reports 53 bits was decided in double balls; the count is checked after the
      // loops.
      quick += fast.bits == 53;
      EXPECT_EQ(fast.escape, slow.escape);
      for (int f = 0; f < format_count; ++f) {
        const format_result &a = fast.formats[f], &b = slow.formats[f];
        EXPECT_EQ(a.escape, b.escape) << format_names[f];
        EXPECT_EQ(static_cast<int>(a.wrong), static_cast<int>(b.wrong)) << format_names[f];
        EXPECT_EQ(a.below, b.below) << format_names[f];
        EXPECT_EQ(a.own_c_escape, b.own_c_escape) << format_names[f];
        // Each proof holds the other's value: a value within both margins, a
        // bound below the other's value.
        if (a.closest.state == closest_call::value && b.closest.state == closest_call::value) {
          // Each value carries its own margin, so two sound answers may differ a little; a
          // fifteenth of the Arb value is allowed.
          EXPECT_NEAR(a.closest.ratio, b.closest.ratio, b.closest.ratio / 15) << format_names[f];
        }
        if (a.closest.state == closest_call::at_least && b.closest.state == closest_call::value) {
          // A lower bound may not exceed the other path's value, apart from that value's own
          // margin. Two lower bounds cannot contradict each other, so that pair needs no check.
          EXPECT_LE(a.closest.ratio, b.closest.ratio * (1 + 1.0 / 30)) << format_names[f];
        }
        if (b.closest.state == closest_call::at_least && a.closest.state == closest_call::value) {
          EXPECT_LE(b.closest.ratio, a.closest.ratio * (1 + 1.0 / 30)) << format_names[f];
        }
      }
    }
  }
  // Of the 40 · 30 = 1200 points, some must take each path. If all or almost none were decided in
  // double balls, the comparison above would say little about one of the two.
  EXPECT_GT(quick, 300) << "much of the band is decided in double balls";
  EXPECT_LT(quick, 1200) << "and some of it is not";
}

}  // namespace
