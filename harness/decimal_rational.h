#pragma once
// Sums, differences and products of rationals whose denominators are
// 2^a * 5^b, as every value of the reference is. The results are GMP's
// canonical rationals, the same as mpq_add, mpq_sub and mpq_mul give; the
// common factors are found from the known primes of the denominators instead
// of through general gcds, which dominate those operations on long values.
// Operands with any other denominator are handed to GMP's operation.
#include <gmp.h>

void decimal_add(mpq_ptr r, mpq_srcptr a, mpq_srcptr b);
void decimal_sub(mpq_ptr r, mpq_srcptr a, mpq_srcptr b);
void decimal_mul(mpq_ptr r, mpq_srcptr a, mpq_srcptr b);

// Divides n by 5 as often as it can, but at most at_most times; returns how
// often it did.
unsigned long remove_fives(mpz_ptr n, unsigned long at_most);

// r = n / (2^twos * five_power), five_power being 5^fives, in canonical form:
// the only common factors can be 2s and 5s, so they are divided out directly.
// n and five_power are used up (left with unspecified values).
void set_canonical(mpq_ptr r, mpz_ptr n, unsigned long twos, mpz_ptr five_power,
                   unsigned long fives);

// Finds a and b with den = 2^a * 5^b, without dividing by five; false, with
// nothing set, for any other denominator.
bool decimal_denominator_exponents(mpz_srcptr den, unsigned long* twos, unsigned long* fives);

// Writes den, a denominator 2^a * 5^b, in decimal at text as mpz_get_str
// would (text has room for that): the digits of den / 10^min(a, b), a power
// of two or of five, then min(a, b) zeros, so the long power of ten is never
// converted. False, with nothing written, for any other denominator.
bool write_decimal_denominator(char* text, mpz_srcptr den);
