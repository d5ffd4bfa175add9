#pragma once
// Exact comparison of machine doubles with the reference's fractions.
#include <gmp.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "denominator_cache.h"
#include "power_scratch.h"

// GMP integers one thread reuses for every comparison, so that no round allocates
// anew. Not shared between threads.
class fraction_scratch {
 public:
  fraction_scratch();
  ~fraction_scratch();
  fraction_scratch(const fraction_scratch&) = delete;
  fraction_scratch& operator=(const fraction_scratch&) = delete;

  mpz_t num, den, m_num, m_den, a, b, t;
  mpz_t claimed;  // the digits of the value a check line is compared with
  mpz_t bound_num, bound_den;  // lab::escape_bound, in lowest terms
  power_scratch tens{10}, fives{5};
  denominator_cache denominators;
  // What load_fraction found of den: whether it is 2^den_twos 5^den_fives.
  bool den_decimal = false;
  unsigned long den_twos = 0, den_fives = 0;
};

// A fraction as the log writes it: numerator text with an optional leading '-',
// denominator text; both decimal digits only.
struct fraction_text {
  std::string_view num;
  std::string_view den;
};

// Splits "N / D" (the inside of "[FRACTION: N / D]") into its texts. False when
// either part is not a decimal integer or the denominator is zero.
bool parse_fraction_text(std::string_view text, fraction_text& out);

// The number of significant decimal digits on which m agrees with the fraction
// e: the largest n >= 0 with |m - e| <= 10^-n |e|, computed exactly; 0 when the
// signs differ, agree_exact when m equals e. Uses the leading digits of the
// fraction when they decide the count and the whole fraction only when not.
std::int16_t agreement_digits(const fraction_text& f, double m, fraction_scratch& s);

// |m| = mantissa * 2^e exactly, for any finite __float128 m; returns e.
long wide_mantissa(mpz_t mantissa, __float128 m);

// The same count for a value of any machine format, widened to __float128
// (float, double, long double and __float128 all widen exactly).
std::int16_t agreement_digits_wide(const fraction_text& f, __float128 m, fraction_scratch& s);

// The same count from the whole fraction, never from its leading digits: the
// plain way, for checking the fast one.
std::int16_t agreement_digits_exact(const fraction_text& f, double m, fraction_scratch& s);

// Whether the fraction, as |z|^2, has escaped: lab::escaped against
// lab::escape_bound, decided exactly.
bool fraction_escaped(const fraction_text& f, fraction_scratch& s);
