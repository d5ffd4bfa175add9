#pragma once
// Word-based kernels for the sums and products of both decimal types.
//
// They compute on whole machine words instead of one digit at a time, and give
// exactly the digit string, width and sign that the digit-by-digit algorithms
// of my_floatI and my_floatII give, leading zeros, zero signs and the
// asymmetric product widths included. The harness build routes the operators
// of both types through them; the digit-by-digit algorithms stay in the
// library as the reference they are tested against.
//
// Operands are given as a sign and a digit string: for type I the string holds
// the point character (its first '.' is the point), for type II it holds digits
// only and the count of fraction digits is passed beside it. A null string is
// read as the empty one. The kernels are pure functions: they read their
// operands and write only the caller's fast_result and their own per-thread
// scratch, so they may run on several threads at once.
#include <string>

// A result as the type's constructor from parts takes it.
struct fast_result {
  bool minus = false;
  std::string digits;
  // Type I: index of the '.' in digits, or -1. Type II: point_pos_r.
  int point = -1;
};

// Sum of two type I values (a plus b), with the width rules of my_floatI's
// operator+: widest integer and fraction of the operands, a carry digit, and the
// positive "0" for equal magnitudes of different signs.
void fast_add_I(bool a_minus, const char* a_digits, bool b_minus, const char* b_digits,
                fast_result& out);

// Product of two type I values (a times b) with the width of my_floatI's
// schoolbook operator*: fraction = a's fraction plus the wider fraction,
// integer length = the widest met among its partial products and running sums.
void fast_mul_I(bool a_minus, const char* a_digits, bool b_minus, const char* b_digits,
                fast_result& out);

// Sum of two type II values with the width rules of my_floatII's operator+.
void fast_add_II(bool a_minus, const char* a_digits, int a_point_pos_r, bool b_minus,
                 const char* b_digits, int b_point_pos_r, fast_result& out);

// Product of two type II values with the width of my_floatII's schoolbook
// operator*: point_pos_r = the sum of the operands', integer length as for I.
void fast_mul_II(bool a_minus, const char* a_digits, int a_point_pos_r, bool b_minus,
                 const char* b_digits, int b_point_pos_r, fast_result& out);
