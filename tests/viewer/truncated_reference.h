#pragma once
// An independent model of the viewer's my_floatII iteration, in GMP rationals.
// Each number carries, besides its exact value, what the decimal layout
// remembers of it and what the cut depends on: its sign flag (a zero may be
// negative) and its count of fraction digits, following the width rules of the
// decimal type (sums: the wider fraction, except the one-digit zero of two
// equal magnitudes of different signs; products: the sum of the fractions,
// except the one-digit zero of a zero product with a negative left operand).
// approx is modelled as the same truncation toward zero.
#include <gmpxx.h>

#include <string>

struct ModelDecimal {
  mpq_class value;
  int frac = 0;
  bool minus = false;
};

// The value of a literal such as "-2.25" or "4.0".
ModelDecimal model_literal(const std::string& literal);
ModelDecimal model_add(const ModelDecimal& a, const ModelDecimal& b);
ModelDecimal model_sub(const ModelDecimal& a, const ModelDecimal& b);
ModelDecimal model_mul(const ModelDecimal& a, const ModelDecimal& b);
bool model_greater(const ModelDecimal& a, const ModelDecimal& b);
ModelDecimal model_approx(int frac_x, int frac_y, int frac_delta, const ModelDecimal& v, int extra);

// The pitch of a pass with client size w x h (both supported sizes).
ModelDecimal model_pitch(int w, int h);
// Escape round of pixel (i, j) of such a pass, 10 when it never escapes.
int model_rounds(int i, int j, const ModelDecimal& pitch);
