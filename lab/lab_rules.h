#pragma once
// The laboratory's rules, each written once for all three programs and every
// arithmetic they compute in: the escape test, the grid's pitch and how much
// of |z|^2 a log line shows. Each rule is a comparison or a number; the types
// compare in their own arithmetic (machine formats, both decimal types, GMP's
// rationals through the sign of mpq_cmp), so nothing here computes.
#include <cstddef>

#include "lab_constants.h"

namespace lab {

// A point escapes in the first round whose |z|^2 is strictly greater than
// this bound; |z|^2 equal to it goes on.
constexpr exact_number escape_bound{4.0, "4.0", "4"};

// Whether |z|^2 = z2 has escaped, against escape_bound as z2's type holds it
// (a NaN never escapes). GMP's rationals ask it of mpq_cmp(z2, bound) against 0.
template <typename T>
constexpr bool escaped(const T& z2, const T& bound) {
  return z2 > bound;
}

// Whether dx, not dy, is the grid's pitch: the pitch is the larger of the two
// per-axis steps (dy when they are equal), so that the whole region fits in
// the grid with square cells. GMP's rationals ask it of mpq_cmp(dx, dy) against 0.
template <typename T>
constexpr bool pitch_is_dx(const T& dx, const T& dy) {
  return dx > dy;
}

// The grid's pitch from its per-axis steps, in their own arithmetic.
template <typename T>
constexpr const T& pitch(const T& dx, const T& dy) {
  return pitch_is_dx(dx, dy) ? dx : dy;
}

// The digits of a decimal |z|^2 that a log line shows at most (the line also
// gives the full length); longer ones are cut there.
constexpr std::size_t shown_z2_digits = 200;

}  // namespace lab
