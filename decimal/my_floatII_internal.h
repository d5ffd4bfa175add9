#pragma once
// Pieces shared by the my_floatII operation files, and the literal (schoolbook)
// algorithms behind the operators, callable by name so that other kernels can be
// checked against them.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "digit_alloc.h"
#include "my_floatII.h"

// Scratch strings of the arithmetic come from plain malloc and are freed here.
struct malloc_deleter {
  void operator()(char* p) const { std::free(p); }
};
using scratch_string = std::unique_ptr<char, malloc_deleter>;

// The digit string of x, "" when it has none.
inline const char* digits_of(const my_floatII& x) { return digits_or_empty(x.digits); }
inline int digit_count(const my_floatII& x) { return static_cast<int>(std::strlen(digits_of(x))); }

// Sign argument of the constructor from parts that reproduces `negative`.
inline int sign_of(bool negative) { return negative ? -1 : 1; }

// Writes left '0's, the len characters of digits and right '0's to out, then a
// terminator; out holds padded_size(len, left, right) bytes. Negative counts
// mean none.
void write_padded(char* out, const char* digits, int len, int left, int right);
inline std::size_t padded_size(int len, int left, int right) {
  return static_cast<std::size_t>((left > 0 ? left : 0) + len + (right > 0 ? right : 0)) + 1;
}

// pad_zeros that says whether it happened: on a failed allocation x is left
// as it was and false comes back.
bool pad_in_place(my_floatII& x, int left, int right);

// The value built from parts of a scratch result str, with the trace lines that
// show str and the new value's digit string.
my_floatII traced_result(const char* str, int sign, int point_pos_r);

// Schoolbook sum, multiple by one digit and product exactly as the operators
// define them (the operators call these).
my_floatII literal_add(const my_floatII& a, const my_floatII& b);
my_floatII literal_multiply_by_digit(const my_floatII& a, int d);
my_floatII literal_multiply(const my_floatII& a, const my_floatII& b);
