#pragma once
// Arb balls as the study's units hold them: one that frees itself, and a
// machine number set into one exactly.
#include <arb.h>
#include <quadmath.h>

// An Arb ball that frees itself.
struct arb_ball {
  arb_t v;
  arb_ball() { arb_init(v); }
  ~arb_ball() { arb_clear(v); }
  arb_ball(const arb_ball&) = delete;
  arb_ball& operator=(const arb_ball&) = delete;
};

// x ← v exactly (v finite, radius 0); `as_double` is v itself when `fits_double`.
void set_exact(arb_t x, __float128 v, bool fits_double, double as_double);
