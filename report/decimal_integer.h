#pragma once
// Reading decimal integer texts into GMP integers, the step every exact check
// of a log line begins with.
#include <gmp.h>

#include <string_view>

// True for a non-empty text of decimal digits only. Long digit texts are the
// bulk of a log, so this is a loop the compiler vectorises.
bool is_digit_text(std::string_view text);

// Sets z from a decimal integer text: an optional leading '-', then digits only.
// False, with z unchanged, when the text is anything else. Digit bytes go
// straight to mpn_set_str, without mpz_set_str's pass for blanks and bases.
bool set_decimal(mpz_t z, std::string_view text);
