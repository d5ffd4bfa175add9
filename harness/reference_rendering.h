#pragma once
// The MPFR rendering of a reference value: num / den rounded toward zero to a
// precision in bits, then its first digits in decimal, cut toward zero, as
// mpfr_set_z, mpfr_div and mpfr_get_str give them (all three rounding toward
// zero). Where the parts fit the precision, MPFR takes them as they are and
// its quotient is an integer division's; the digits are then that quotient
// scaled by a power of ten and written by mpz_get_str. MPFR does the rest.
#include <gmp.h>

#include <cstddef>

// Writes the `digits` digits of num / den (den > 0) at `precision` bits into
// text, a '-' first when the value is negative, with its terminator, and
// returns the decimal exponent (value = 0.d1d2... * 10^exponent), exactly as
// mpfr_get_str(text, &exponent, 10, digits, quotient, MPFR_RNDZ) does. text
// has room for digits + 3 characters, and at least the 7 MPFR asks for.
long render_mpfr_digits(char* text, mpz_srcptr num, mpz_srcptr den, int precision,
                        std::size_t digits);

// The same through MPFR itself, for any operands: the slow route that the
// fast one is checked against.
long render_mpfr_digits_by_mpfr(char* text, mpz_srcptr num, mpz_srcptr den, int precision,
                                std::size_t digits);
