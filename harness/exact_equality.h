#pragma once
// The reference's own judgement of equality between a my_floatII value and an
// exact rational, in GMP's integers: the reference checks the decimal types, so
// it decides with none of their code.
#include <gmp.h>

#include "my_floatII.h"

// True when value is a well-formed my_floatII (digits only, point_pos_r within
// them) that equals q exactly, and q is not zero; den_text is q's denominator in
// decimal, as the check writes it. False otherwise, which says nothing: zeros and
// malformed values are left to the checks' full judgement.
bool equals_non_zero_rational(mpq_srcptr q, const char* den_text, const my_floatII& value);
