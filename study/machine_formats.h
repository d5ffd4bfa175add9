#pragma once
// The machine formats a study sets beside the truth, and one format's
// iteration: Pellinor's rounds, z ← z² + c from z = 0, every operation in the
// format, the laboratory's escape test with z left where it was once it escaped.
#include <quadmath.h>

#include <cstddef>

#include "binary128_arithmetic.h"
#include "lab_rules.h"

enum class format_id { float32, float64, x87, float128, pellinor_double };
constexpr int format_count = 5;

// The name a format has in options, points.csv's columns and the page.
constexpr const char* format_names[format_count] = {"float", "double", "long_double", "float128",
                                                    "pellinor_double"};

constexpr int format_index(format_id f) { return static_cast<int>(f); }

// The operations of a round in format T, each rounded once as T's own.
template <typename T>
struct format_arithmetic {
  static T mul(T a, T b) { return a * b; }
  static T add(T a, T b) { return a + b; }
  static T sub(T a, T b) { return a - b; }
};
template <>
struct format_arithmetic<__float128> {
  static __float128 mul(__float128 a, __float128 b) { return binary128::mul(a, b); }
  static __float128 add(__float128 a, __float128 b) { return binary128::add(a, b); }
  static __float128 sub(__float128 a, __float128 b) { return binary128::sub(a, b); }
};

// One format's orbit of one point. `re`, `im` and `z2` hold the round just
// computed; after the escape they keep that round's values.
template <typename T>
struct format_orbit {
  T cr, ci;
  T zr = T(0), zi = T(0);
  T re = T(0), im = T(0), z2 = T(0);
  int escape = -1;  // the escape round, -1 while none
  int next_round = 0;

  format_orbit(T c_re, T c_im) : cr(c_re), ci(c_im) {}

  // The next round, counted from 0; nothing once escaped.
  void step() {
    if (escape >= 0) return;
    using op = format_arithmetic<T>;
    re = op::add(op::sub(op::mul(zr, zr), op::mul(zi, zi)), cr);  // zr * zr - zi * zi + cr
    im = op::add(op::mul(op::mul(T(2), zr), zi), ci);            // (T(2) * zr) * zi + ci
    z2 = op::add(op::mul(re, re), op::mul(im, im));              // re * re + im * im
    if (lab::escaped(z2, T(lab::escape_bound.value))) {
      escape = next_round;
    } else {
      zr = re;
      zi = im;
    }
    ++next_round;
  }
};
