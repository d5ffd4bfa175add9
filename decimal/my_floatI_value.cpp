// my_floatI construction, copying, assignment and destruction, and the value's
// shape as the arithmetic reads it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "digit_alloc.h"
#include "my_floatI.h"
#include "my_floatI_internal.h"

namespace {

// Index of the first '.' in s, or -1 when there is none.
int first_point_index(const char* s) {
  const char* p = std::strchr(s, '.');
  return p ? static_cast<int>(p - s) : -1;
}

}  // namespace

namespace floatI_detail {

// For "12.5" the length is 4, int_len 2 and frac_len 4 - 2 - 1 = 1; without a point the whole text
// counts as integer digits.
Shape shape_of(const my_floatI& x) {
  Shape s;
  s.text = digits_or_empty(x.digits);
  s.length = std::strlen(s.text);
  const char* point = std::strchr(s.text, '.');
  s.has_point = point != nullptr;
  s.int_len = s.has_point ? static_cast<std::size_t>(point - s.text) : s.length;
  s.frac_len = s.has_point ? s.length - s.int_len - 1 : 0;
  return s;
}

// Writes lint + lfrac digits with neither point nor terminator, zeros filling the front of the
// integer part and the end of the fraction: "12.5" with lint 3 and lfrac 2 becomes 01250. Neither
// width may be smaller than x's own, or the unsigned differences wrap round to huge fill counts.
void write_aligned(const Shape& x, std::size_t lint, std::size_t lfrac, char* out) {
  // std::fill_n and std::copy_n accept the null buffer of an empty alignment.
  char* integer = std::fill_n(out, lint - x.int_len, '0');
  char* fraction = std::copy_n(x.text, x.int_len, integer);
  if (lfrac == 0) return;
  char* padding = std::copy_n(x.text + x.int_len + (x.has_point ? 1 : 0), x.frac_len, fraction);
  std::fill_n(padding, lfrac - x.frac_len, '0');
}

// One spare byte in front is for a carry digit, and the point is counted only with a fraction:
// lint 3 and lfrac 2 give 1 + 3 + 3 = 7 characters, 8 bytes with the terminator.
ResultLayout::ResultLayout(std::size_t lint, std::size_t lfrac) : lint_(lint), lfrac_(lfrac) {
  const std::size_t length = 1 + lint + (lfrac > 0 ? 1 + lfrac : 0);
  start_ = scratch_area(scratch_slot::add_result, length + 1);
  end_ = start_ + length;
  *end_ = '\0';
}

// Takes digits laid out as write_aligned leaves them and puts the point between the parts, so
// 01250 becomes 012.50; the spare byte in front stays unwritten.
void ResultLayout::copy(const char* digits) {
  char* p = start_ + 1;
  std::memcpy(p, digits, lint_);
  if (lfrac_ == 0) return;
  p[lint_] = '.';
  std::memcpy(p + lint_ + 1, digits + lint_, lfrac_);
}

// A positive carry fills the spare byte, so 012.50 with carry 1 reads 1012.50; otherwise the text
// starts just past that byte.
const char* ResultLayout::text(int carry) {
  if (carry <= 0) return start_ + 1;
  *start_ = digit_to_char(carry);
  return start_;
}

// The caller owns the result and gives it back with free_digit_string; null means the allocation
// failed.
char* owned_copy(const char* src, std::size_t len, trace_text trace_label) {
  char* s = alloc_digit_string(len + 1);
  if (!s) return nullptr;
  std::memcpy(s, src, len);
  s[len] = '\0';
  DECIMAL_TRACE_LINE(trace_label, trace_address(s), "\n");
  return s;
}

}  // namespace floatI_detail

using floatI_detail::owned_copy;

my_floatI::my_floatI() : minus(false), digits(nullptr), point_pos(-1) {}

my_floatI::my_floatI(const char* literal) : minus(false), digits(nullptr), point_pos(-1) {
  const char* text = digits_or_empty(literal);
#if DECIMAL_HARNESS
  if (text[0] == '\0') {
    decimal_error_line("ERROR: number format maybe is not correct");
    decimal_end_program(-1);
  }
#endif
  if (text[0] == '-' || text[0] == '+') {
    minus = text[0] == '-';
    ++text;
  }
  // Counted after the sign is skipped, so "-12.5" stores minus, the digits 12.5 and point_pos 2.
  point_pos = first_point_index(text);
  digits = owned_copy(text, std::strlen(text), trace_literal("malloced at 1: "));
  if (!digits) decimal_no_memory_line(3);
}

my_floatI::my_floatI(const char* digit_string, int sign, int expected_point_pos)
    : minus(false), digits(nullptr), point_pos(-1) {
  if (sign != 1 && sign != -1) {
    decimal_error_line("ERROR:parameter(sign) not correct");
    return;
  }
  const char* text = digits_or_empty(digit_string);
  minus = sign == -1;
  point_pos = first_point_index(text);
  // The caller's position must match the string, -1 standing for no point; a mismatch leaves the
  // value without digits.
  if (point_pos != expected_point_pos) {
    decimal_error_line("ERROR:parameter(pos) not consistent ");
    decimal_error_line("parameter(pos) is: " + std::to_string(expected_point_pos) +
                       ", while in string point_pos is:" + std::to_string(point_pos) +
                       ", string is: " + text);
    return;
  }
  digits = owned_copy(text, std::strlen(text), trace_literal("malloced at 3: "));
  if (!digits) decimal_no_memory_line(2);
}

// A source without a digit string gives a copy without one; nothing is
// allocated for it.
my_floatI::my_floatI(const my_floatI& other)
    : minus(other.minus), digits(nullptr), point_pos(other.point_pos) {
  if (!other.digits) return;
  digits = owned_copy(other.digits, std::strlen(other.digits),
                      trace_literal("malloced at 2: "));
  if (!digits) decimal_no_memory_line();
}

// The old string is released without a trace line; only the destructor traces
// releases.
my_floatI& my_floatI::operator=(const my_floatI& other) {
  // Self-assignment would otherwise free the string about to be copied.
  if (this == &other) return *this;
  minus = other.minus;
  point_pos = other.point_pos;
  free_digit_string(digits);
  // Cleared before the copy, so that a source without digits leaves no freed pointer for the
  // destructor to free again.
  digits = nullptr;
  if (!other.digits) return *this;
  digits = owned_copy(other.digits, std::strlen(other.digits),
                      trace_literal("malloced at 4: "));
  if (!digits) decimal_no_memory_line();
  return *this;
}

my_floatI::~my_floatI() {
  if (!digits) return;
  DECIMAL_TRACE_LINE("to free ", trace_address(digits), "\n");
  free_digit_string(digits);
  digits = nullptr;
}
