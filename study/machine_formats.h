#pragma once
// The machine formats a study sets beside the truth, and one format's
// iteration: Pellinor's rounds, z ← z² + c from z = 0, every operation in the
// format, the laboratory's escape test with z left where it was once it escaped.
#include <cstddef>

#include "lab_rules.h"

enum class format_id { float32, float64, x87, float128, pellinor_double };
constexpr int format_count = 5;

// The name a format has in options, points.csv's columns and the page.
constexpr const char* format_names[format_count] = {"float", "double", "long_double", "float128",
                                                    "pellinor_double"};

constexpr int format_index(format_id f) { return static_cast<int>(f); }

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
    re = zr * zr - zi * zi + cr;
    im = (T(2) * zr) * zi + ci;
    z2 = re * re + im * im;
    if (lab::escaped(z2, T(lab::escape_bound.value))) {
      escape = next_round;
    } else {
      zr = re;
      zi = im;
    }
    ++next_round;
  }
};
