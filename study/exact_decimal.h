#pragma once
// An exact decimal number, digits · 10^-scale, as the user writes it: a study's
// corner, centre and pitch are such numbers, and so is every grid point's c.
// Nothing here rounds.
#include <gmpxx.h>

#include <optional>
#include <string>

struct exact_decimal {
  mpz_class digits;  // the value times 10^scale
  long scale = 0;    // never negative

  // The same value with `new_scale` (>= scale) fraction digits.
  mpz_class digits_at(long new_scale) const;
  // The value as a GMP rational.
  mpq_class rational() const;
};

// The longest literal and the largest exponent a study takes: enough for any
// point a precision study can reach, and no 10^huge from a typo.
constexpr std::size_t longest_decimal_literal = 4096;
constexpr long largest_decimal_exponent = 4096;

// The value of a decimal literal: an optional sign, digits with an optional
// point (at least one digit), an optional exponent ("e-14"); nothing else, no
// blanks. Empty when text is not such a literal or exceeds the limits above.
std::optional<exact_decimal> parse_exact_decimal(const std::string& text);

// a + n·b and a − n·b, exactly.
exact_decimal add_multiple(const exact_decimal& a, long n, const exact_decimal& b);
exact_decimal subtract_multiple(const exact_decimal& a, long n, const exact_decimal& b);

// The shortest plain decimal text of the value: no exponent, no trailing
// fraction zeros, "0" for zero ("-2.25", "0.00000000000001").
std::string decimal_text(const exact_decimal& x);
