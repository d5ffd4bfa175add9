#pragma once
// Reading decimal integer texts into GMP integers, the step every exact check
// of a log line begins with.
#include <gmp.h>

#include <string_view>

// Sets z from a decimal integer text: an optional leading '-', then digits only.
// False, with z unchanged, when the text is anything else. Digit bytes go
// straight to mpn_set_str, without mpz_set_str's pass for blanks and bases.
bool set_decimal(mpz_t z, std::string_view text);
