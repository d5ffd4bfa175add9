#pragma once
// Pieces shared by the my_floatI operation files: the shape of a value as the
// arithmetic reads it, digit alignment, and the literal (digit-by-digit)
// algorithms behind the operators, callable on their own so that other kernels
// can be checked against them.
#include <cstddef>
#include <string>
#include <vector>

#include "my_floatI.h"

namespace floatI_detail {

// A value's digit string seen through its first '.'. A value without a digit
// string (failed allocation) reads as the empty string. The point is located in
// the text itself, so a stale point_pos can never send a reader past the end.
struct Shape {
  const char* text;       // the digit string, "" when there is none
  std::size_t length;     // characters in text
  bool has_point;         // text holds a '.'
  std::size_t int_len;    // characters before the first '.', or length
  std::size_t frac_len;   // characters after the first '.', or 0
};

Shape shape_of(const my_floatI& x);

// Writes x's digits aligned to lint integer and lfrac fraction places (zeros in
// front of the integer part and behind the fraction, no point) into out, which
// must hold lint + lfrac characters; no terminator is written. lint and lfrac
// are at least x's own lengths.
void write_aligned(const Shape& x, std::size_t lint, std::size_t lfrac, char* out);

// Lays out result digits stored least significant first in low_first (lint +
// lfrac of them) most significant first: an optional leading carry digit (when
// carry > 0), lint integer digits and, when lfrac > 0, a point and lfrac
// fraction digits.
std::string layout_result(const std::vector<char>& low_first, std::size_t lint,
                          std::size_t lfrac, int carry);

// Returns a fresh copy of len characters of src plus a terminator, taken from
// alloc_digit_string, or nullptr when that allocation fails. On success the
// trace line trace_label, the new string's address and an end of line is
// written.
char* owned_copy(const char* src, std::size_t len, trace_text trace_label);

}  // namespace floatI_detail

// The literal algorithms. The operators of my_floatI forward to them.
my_floatI literal_add(const my_floatI& a, const my_floatI& b);
my_floatI literal_subtract(const my_floatI& a, const my_floatI& b);
my_floatI literal_multiply_by_digit(const my_floatI& a, int d);
my_floatI literal_multiply(const my_floatI& a, const my_floatI& b);
