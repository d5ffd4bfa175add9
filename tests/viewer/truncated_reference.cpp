/*
 * Recomputes escape rounds in exact rational arithmetic while tracking each number's sign flag and
 * fraction width separately. Literals enter through parsing, and the arithmetic helpers then pass
 * values along with those two attributes. The pitch must be derived first, since the round count
 * uses it both to place the pixel and to set how many digits survive each cut. Only the cut
 * discards digits, so the widths it reads have to be right even where the values already are.
 */
#include "truncated_reference.h"

#include <algorithm>

namespace {

mpz_class power_of_ten(int n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return p;
}

// v cut toward zero to `digits` fraction digits.
mpq_class truncate_to(const mpq_class& v, int digits) {
  const mpz_class scale = power_of_ten(digits);
  mpz_class scaled;
  // Division rounds toward zero, so -2.259 cut to two digits gives -2.25, where a floor would give
  // -2.26.
  mpz_tdiv_q(scaled.get_mpz_t(), mpz_class(v.get_num() * scale).get_mpz_t(), v.get_den().get_mpz_t());
  mpq_class out(scaled, scale);
  out.canonicalize();
  return out;
}

// The listed steps are exact reciprocals of the size; any unlisted size gets 0.001, which is exact
// only for 1000.
const char* step_for(int size) {
  switch (size) {
    case 200: return "0.005";
    case 250: return "0.004";
    case 400: return "0.0025";
    case 500: return "0.002";
    case 800: return "0.00125";
    default: return "0.001";
  }
}

}  // namespace

ModelDecimal model_literal(const std::string& literal) {
  ModelDecimal d;
  std::string body = literal;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    d.minus = body[0] == '-';
    body.erase(0, 1);
  }
  const std::size_t point = body.rfind('.');
  std::string digits = body;
  if (point != std::string::npos) {
    d.frac = static_cast<int>(body.size() - point - 1);
    digits.erase(point, 1);
  }
  // "-2.25" becomes 225 over 10^2, then is reduced because GMP rationals must be canonical before
  // arithmetic or comparison.
  d.value = mpq_class(mpz_class(digits, 10), power_of_ten(d.frac));
  d.value.canonicalize();
  if (d.minus) d.value = -d.value;
  return d;
}

ModelDecimal model_add(const ModelDecimal& a, const ModelDecimal& b) {
  ModelDecimal r;
  r.value = a.value + b.value;
  r.frac = std::max(a.frac, b.frac);
  // Compares flags rather than values, so two negative zeros add to a negative zero.
  if (a.minus == b.minus) {
    r.minus = a.minus;
  } else if (abs(a.value) == abs(b.value)) {
    r = ModelDecimal();  // the one-digit zero
  } else {
    r.minus = abs(a.value) > abs(b.value) ? a.minus : b.minus;
  }
  return r;
}

ModelDecimal model_sub(const ModelDecimal& a, const ModelDecimal& b) {
  ModelDecimal negated = b;
  negated.value = -b.value;
  negated.minus = !b.minus;
  return model_add(a, negated);
}

ModelDecimal model_mul(const ModelDecimal& a, const ModelDecimal& b) {
  ModelDecimal r;
  r.value = a.value * b.value;
  r.minus = a.minus != b.minus;
  r.frac = (r.value == 0 && a.minus) ? 0 : a.frac + b.frac;
  return r;
}

// Flags decide before values, so a positive zero counts as greater than a negative zero.
bool model_greater(const ModelDecimal& a, const ModelDecimal& b) {
  if (!a.minus && b.minus) return true;
  if (a.minus && !b.minus) return false;
  return a.value > b.value;
}

ModelDecimal model_approx(int frac_x, int frac_y, int frac_delta, const ModelDecimal& v,
                          int extra) {
  const int m = std::max({frac_x, frac_y, frac_delta});
  if (v.frac <= m + extra) return v;
  ModelDecimal r = v;
  const mpq_class magnitude = abs(v.value);
  if (magnitude >= mpq_class(1, power_of_ten(m))) {
    r.frac = m + extra;
  } else if (magnitude == 0) {
    return ModelDecimal();
  } else {
    // With m = 4, extra = 16 and a magnitude near 0.0000012, first becomes 6 and the cut falls at
    // place 22. The zero case has already returned, so the loop ends.
    int first = m + 1;  // fraction place of the first significant digit
    while (magnitude < mpq_class(1, power_of_ten(first))) ++first;
    if (v.frac - first <= extra) return v;
    r.frac = first + extra;
  }
  r.value = truncate_to(v.value, r.frac);
  return r;
}

// For 500 x 250, 4.50 * 0.002 = 0.00900 loses to 4.0 * 0.004 = 0.0160.
ModelDecimal model_pitch(int w, int h) {
  const ModelDecimal dx = model_mul(model_sub(model_literal("2.25"), model_literal("-2.25")),
                                    model_literal(step_for(w)));
  const ModelDecimal dy = model_mul(model_sub(model_literal("2.0"), model_literal("-2.0")),
                                    model_literal(step_for(h)));
  return model_greater(dx, dy) ? dx : dy;
}

int model_rounds(int i, int j, const ModelDecimal& pitch) {
  ModelDecimal x0 = model_literal("-2.25");
  // Stepping by repeated addition reproduces the widths: x0 keeps two fraction digits at i = 0 and
  // takes on the pitch's width afterwards.
  for (int n = 0; n < i; ++n) x0 = model_add(x0, pitch);
  ModelDecimal y0 = model_literal("2.0");
  for (int n = 0; n < j; ++n) y0 = model_sub(y0, pitch);

  const ModelDecimal two = model_literal("2");
  const ModelDecimal four = model_literal("4.0");
  ModelDecimal zr = model_literal("0");
  ModelDecimal zi = model_literal("0");
  int k = 0;
  while (k < 10) {
    const ModelDecimal real =
        model_add(model_sub(model_mul(zr, zr), model_mul(zi, zi)), x0);
    const ModelDecimal real_cut = model_approx(zr.frac, zi.frac, pitch.frac, real, 16);
    const ModelDecimal imag = model_add(model_mul(model_mul(two, zr), zi), y0);
    const ModelDecimal imag_cut = model_approx(zr.frac, zi.frac, pitch.frac, imag, 16);
    const ModelDecimal z2 =
        model_add(model_mul(real_cut, real_cut), model_mul(imag_cut, imag_cut));
    // Leaves before k is incremented, so -2.25 + 2.0i, at 9.0625, yields 0; exactly 4 continues.
    if (model_greater(z2, four)) break;
    zr = real_cut;
    zi = imag_cut;
    ++k;
  }
  return k;
}
