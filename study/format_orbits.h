#pragma once
// The five formats' orbits of one point, stepped together, and one format's
// values of a round as the comparisons with the truth take them.
#include <quadmath.h>

#include "cycling_orbit.h"
#include "grid_point.h"
#include "machine_formats.h"

// One format's values of a round: rounded to double for the enclosures in
// double, and exactly in binary128 (which holds every value of the five
// formats) for a format wider than double.
struct format_values {
  __float128 re, im, z2;
  double re_d, im_d, z2_d;  // the same rounded to double (exactly them when fits_double)
  bool fits_double;
};

template <typename T>
format_values values_of(const format_orbit<T>& o, bool fits_double) {
  const double re = static_cast<double>(o.re), im = static_cast<double>(o.im), z2 = static_cast<double>(o.z2);
  // A format that fits double is widened only where an exact test asks (wide()).
  if (fits_double) return {0, 0, 0, re, im, z2, true};
  return {o.re, o.im, o.z2, re, im, z2, false};
}

// Part 0, 1 or 2 (re, im, |z|²) of v exactly in binary128.
inline __float128 wide(const format_values& v, int part) {
  if (v.fits_double) return part == 0 ? v.re_d : part == 1 ? v.im_d : v.z2_d;
  return part == 0 ? v.re : part == 1 ? v.im : v.z2;
}

// The five formats' orbits of one point, stepped together.
struct format_orbits {
  cycling_orbit<float> f32;
  cycling_orbit<double> f64;
  cycling_orbit<long double> f80;
  cycling_orbit<__float128> f128;
  cycling_orbit<double> pellinor;

  explicit format_orbits(const grid_point& g)
      : f32(g.c32[0], g.c32[1]), f64(g.c64[0], g.c64[1]), f80(g.c80[0], g.c80[1]),
        f128(g.c128[0], g.c128[1]), pellinor(g.pellinor[0], g.pellinor[1]) {}

  void step(int f) {
    switch (f) {
      case 0: f32.step(); break;
      case 1: f64.step(); break;
      case 2: f80.step(); break;
      case 3: f128.step(); break;
      default: pellinor.step(); break;
    }
  }
  // Steps format f until it escapes or has computed `rounds` rounds.
  void finish(int f, int rounds) {
    while (escape(f) < 0 && next_round(f) < rounds) step(f);
  }
  int next_round(int f) const {
    switch (f) {
      case 0: return f32.next_round;
      case 1: return f64.next_round;
      case 2: return f80.next_round;
      case 3: return f128.next_round;
      default: return pellinor.next_round;
    }
  }
  int escape(int f) const {
    switch (f) {
      case 0: return f32.escape;
      case 1: return f64.escape;
      case 2: return f80.escape;
      case 3: return f128.escape;
      default: return pellinor.escape;
    }
  }
  format_values values(int f) const {
    switch (f) {
      case 0: return values_of(f32, true);
      case 1: return values_of(f64, true);
      case 2: return values_of(f80, false);
      case 3: return values_of(f128, false);
      default: return values_of(pellinor, true);
    }
  }
};
