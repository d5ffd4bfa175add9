#pragma once
// Reading decimal integer texts into GMP integers, the step every exact check
// of a log line begins with.
#include <gmp.h>

#include "power_scratch.h"

#include <string_view>

// True for a non-empty text of decimal digits only. Long digit texts are the
// bulk of a log, so this is a loop the compiler vectorises.
bool is_digit_text(std::string_view text);

// Sets z from a decimal integer text: an optional leading '-', then digits only.
// False, with z unchanged, when the text is anything else. Digit bytes go
// straight to mpn_set_str, without mpz_set_str's pass for blanks and bases.
bool set_decimal(mpz_t z, std::string_view text);

// Sets z from the digit text `text` (no sign, no leading zero) when it is a
// number already read less a little: near * 10^zeros - d with 0 <= d < 10^18
// and as many digits, where `near` is the value of the digit text `near_digits`. The digits are
// then compared, not read, and z is made from near with one product by a
// power of ten (from `tens`). False, with z unchanged, when `text` is not such
// a number.
bool set_decimal_near(mpz_t z, std::string_view text, std::string_view near_digits, mpz_srcptr near,
                      unsigned long zeros, power_scratch& tens);
