#pragma once
// Enclosures in machine double of what an Arb ball and a format's value say,
// for tests that are far from their threshold: those are decided here without
// Arb, every rounding of double covered by a margin; anything close is left to
// the balls. Each function answers only what it has proved.
#include <arb.h>

namespace cheap {

// An interval [lo, hi] that holds the ball's value (or the value bounded).
struct interval {
  double lo, hi;
};

// The ball's value lies in the interval; `ok` false when the ball is too small
// or too large for double's margins to hold (then nothing is said).
interval of_ball(const arb_t x, bool& ok);

// Bounds of |F − z|² where F = (fr, fi) is a format's value (given rounded to
// double: fr, fi; `exact` when they are the format's value itself) and z = (re, im).
interval error_squared(double fr, double fi, bool exact, const interval& re, const interval& im);

// 1 when e2 > t·s certainly, 0 when e2 ≤ t·s certainly, -1 when undecided;
// t the double nearest a power of ten (within half an ulp).
int exceeds(const interval& e2, double t, const interval& s);

// An interval holding |s − bound| / |fz2 − s|, bound the escape bound (lo 0
// and hi +inf when nothing narrower can be said), fz2 rounded to double.
interval ratio(const interval& s, double fz2, bool exact);

// A lower bound of |s − bound| / |fz2 − s| (0 when none can be given), fz2 rounded to double.
double ratio_lower_bound(const interval& s, double fz2, bool exact);

// An upper bound of the ball's value (+inf when it has none in double), and a
// lower bound of a ball of positive values (0 when none can be given).
double upper_bound(const arb_t x);
double lower_bound(const arb_t x);

}  // namespace cheap
