#pragma once
// The word-based kernels as operations on the value types, for the operators
// of the trace-off build. Each returns the value the digit-by-digit operation
// of the same name returns, built the same way (constructor from parts, or the
// literal "0" for the equal-magnitude zero of a sum). Malformed operands (other
// characters than digits, a second point in type I, a type II fraction longer
// than its digits) are handed to the digit algorithms.
#include "my_floatI.h"
#include "my_floatII.h"

// Whether the operators of the trace-off build use these kernels (the default)
// or the digit-by-digit algorithms. Tests switch it off to compare whole runs;
// change it only while no other thread computes.
void set_word_kernels(bool on);
bool word_kernels_on();

my_floatI fast_add(const my_floatI& a, const my_floatI& b);
// a plus the negation of b.
my_floatI fast_subtract(const my_floatI& a, const my_floatI& b);
my_floatI fast_multiply(const my_floatI& a, const my_floatI& b);

my_floatII fast_add(const my_floatII& a, const my_floatII& b);
my_floatII fast_multiply(const my_floatII& a, const my_floatII& b);
