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

// The text of a result of lint integer and lfrac fraction digits, laid out
// most significant first: an optional leading carry digit, the integer
// digits and, when lfrac > 0, a point and the fraction digits. The digits are
// produced least significant first, each column given by its index into the
// operands' aligned digits (lint + lfrac - 1 down to 0). The text lives in a
// per-thread scratch area until the next result is laid out.
class ResultLayout {
 public:
  ResultLayout(std::size_t lint, std::size_t lfrac);

  // Calls column(at) for at = lint + lfrac - 1 down to 0; each call returns
  // the character of that column.
  template <typename Column>
  void fill(Column column) {
    char* p = end_;
    const std::size_t w = lint_ + lfrac_;
    for (std::size_t at = w; at-- > lint_;) *--p = column(at);
    if (lfrac_ > 0) *--p = '.';
    for (std::size_t at = lint_; at-- > 0;) *--p = column(at);
  }
  // Takes the lint + lfrac characters of digits (most significant first).
  void copy(const char* digits);
  // The text, with digit_to_char(carry) in front when carry > 0.
  const char* text(int carry);

 private:
  std::size_t lint_, lfrac_;
  char* start_;  // one byte before the integer digits, for a carry
  char* end_;    // where the terminator is
};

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
