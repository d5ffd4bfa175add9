#pragma once
// Checks of the numbers a log line gives against what other lines of the same
// round say of them: a reference fraction against its MPFR rendering and
// against the decimal value it was compared with.
#include <mpfr.h>

#include <string>
#include <string_view>
#include <vector>

#include "agreement.h"

// MPFR numbers one thread reuses for every rendering. Not shared between threads.
class rendering_scratch {
 public:
  rendering_scratch();
  ~rendering_scratch();
  rendering_scratch(const rendering_scratch&) = delete;
  rendering_scratch& operator=(const rendering_scratch&) = delete;

  // mpfr_get_str_ndigits(10, precision), kept for Pellinor's precisions.
  std::size_t digits_for(long precision);
  // Sets both numbers' precision (their values are lost); their room only grows.
  void set_precision(long precision);

  mpfr_t num, den;

 private:
  std::vector<std::size_t> digits_by_blocks_;  // by precision / 53; 0 until known
  long room_ = MPFR_PREC_MIN;                   // the largest precision set so far
};

// Pellinor's MPFR precision for a checked value with `point_pos_r` fraction digits.
long check_precision(long point_pos_r);

// Sets z.num (with its sign) and z.den from the fraction's texts, and what the
// checks below need to know of den (its denominators kept, so each is read once).
void load_fraction(const fraction_text& f, fraction_scratch& z);

// A decimal value as a log line shows it: its sign mark, its digit string or the
// first characters of it, and the full string's length.
struct shown_decimal {
  bool minus = false;
  std::string digits;      // as shown: my_floatI with its '.', my_floatII without
  long length = 0;         // length of the whole digit string
  long point_pos_r = -1;   // my_floatII: digits behind the point; -1 for my_floatI
  bool operator==(const shown_decimal& o) const {
    return minus == o.minus && length == o.length && point_pos_r == o.point_pos_r && digits == o.digits;
  }
};

// What a shown decimal says of its number: its digits without the point stand for
// the digits * 10^missing + (the `missing` digits not shown), behind
// `fraction_digits` decimals. Two values with equal claims match the same fractions.
struct decimal_claim {
  bool minus = false;
  std::string digits;
  long fraction_digits = 0;
  long missing = 0;
  bool operator==(const decimal_claim& o) const {
    return minus == o.minus && fraction_digits == o.fraction_digits && missing == o.missing && digits == o.digits;
  }
};

// The claim of a shown value; false when the text can stand for no number.
bool claim_of(const shown_decimal& v, decimal_claim& out);

// A claim whose digits are already read into GMP, for the checks of its line.
struct read_claim {
  const decimal_claim& claim;
  mpz_srcptr value;  // the number its digits write
};

// True when `mpfr_text` and `exponent` are what Pellinor's MPFR rendering of the
// loaded fraction gives (num / den rounded toward zero at `precision` bits, printed with
// the digit count MPFR chooses). With precision 0 the precision is the one of
// Pellinor's precisions (check_precision) whose digit count the text has. `near`,
// when given, is a value of the line's round with all its digits (the fraction's
// own, if the line is right): the rendering's digits are then mostly its digits,
// and are compared with them instead of being read anew. It changes no answer.
bool rendering_matches(std::string_view mpfr_text, long exponent, long precision, fraction_scratch& z,
                       rendering_scratch& r, const read_claim* near = nullptr);

// True when the fraction load_fraction loaded is the claimed number: exactly, or, for a value shown
// by its first characters only, a number whose digit string of that length begins so.
// `digits_value`, when given, is the number the claim's digits write, read before.
bool claim_matches(const decimal_claim& c, fraction_scratch& z, mpz_srcptr digits_value = nullptr);

// The same for a shown value: claim_of and claim_matches.
bool decimal_matches(const shown_decimal& v, fraction_scratch& z);
