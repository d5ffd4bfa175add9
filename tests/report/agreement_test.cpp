// The exact agreement of a double with a reference fraction, and the escape test
// of a fraction, against a plain computation with GMP rationals.
#include <gmp.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agreement.h"
#include "lab_rules.h"
#include "report_data.h"
#include "report_test_support.h"

namespace {

// A canonical fraction and its texts, as the log writes them.
struct fraction {
  std::string num, den;
  fraction_text text() const { return {num, den}; }
};

// The texts are copied as q stands, so q must already be canonical; zero comes out as "0" over
// "1".
fraction from_mpq(const mpq_t q) {
  char* n = mpz_get_str(nullptr, 10, mpq_numref(q));
  char* d = mpz_get_str(nullptr, 10, mpq_denref(q));
  fraction f{n, d};
  // With a null buffer mpz_get_str allocates through GMP's current allocator, so the strings go
  // back through GMP's matching free function. That function also takes the block's size, which is
  // the string's length plus its terminator.
  void (*free_fn)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &free_fn);
  free_fn(n, std::strlen(n) + 1);
  free_fn(d, std::strlen(d) + 1);
  return f;
}

// A decimal literal such as "-4.0000000001" as a canonical fraction.
fraction from_decimal(const std::string& literal) {
  std::string digits;
  // Stays -1 until the point is met, so only digits after it are counted. "-2.25" gives digits
  // "-225" and frac 2, hence -225/100, which reduces to -9/4.
  long frac = -1;
  for (char c : literal) {
    if (c == '.') frac = 0;
    else {
      digits += c;
      if (frac >= 0) ++frac;
    }
  }
  // A literal without a point leaves frac at -1 and gets the denominator 1.
  std::string den = "1" + std::string(frac > 0 ? frac : 0, '0');
  mpq_t q;
  mpq_init(q);
  mpq_set_str(q, (digits + "/" + den).c_str(), 10);
  // mpq_set_str does not reduce, and from_mpq copies the terms as they are.
  mpq_canonicalize(q);
  fraction f = from_mpq(q);
  mpq_clear(q);
  return f;
}

// Rebuilds the rational from the texts, because the report_test function of the same name takes an
// mpq_t.
int plain_agreement(const fraction& f, double m) {
  mpq_t e;
  mpq_init(e);
  mpq_set_str(e, (f.num + "/" + f.den).c_str(), 10);
  mpq_canonicalize(e);
  int n = report_test::plain_agreement(e, m);
  mpq_clear(e);
  return n;
}

struct agreement_case {
  const char* name;
  std::string value;  // decimal literal of the exact value
  double m;
};

TEST(Agreement, MatchesAPlainRationalComputation) {
  // Puts the only difference from 1.0 in the 301st decimal, far below what a double can resolve.
  const std::string long_zeros(300, '0');
  const agreement_case cases[] = {
      {"z2 of the first point", "7.602404", 7.602404},
      {"a double that is the value", "9.0625", 9.0625},
      {"both zero", "0", 0.0},
      {"value zero, double not", "0", 1e-300},
      {"double zero, value not", "0.5", 0.0},
      {"signs differ", "-1.5", 1.5},
      {"negative values", "-2.25", -2.2500000000000004},
      {"just below a power of ten", "9.9999999999999999999", 10.0},
      {"far digits behind a one", "1." + long_zeros + "1", 1.0},
      {"digits just past the leading forty", "1." + std::string(55, '0') + "7", 1.0},
      {"double inside the bounds", "2." + std::string(45, '0') + "3", 2.0},
      {"relative error above one", "0.001", 5.0},
      {"long value far from the double", "3.14159265358979323846264338327950288419716939937510582097494459", 3.0},
  };
  // Shared by all cases, so anything a longer fraction left behind would show as a wrong count in
  // a later one.
  fraction_scratch s;
  for (const agreement_case& c : cases) {
    fraction f = from_decimal(c.value);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(agreement_digits(f.text(), c.m, s), plain_agreement(f, c.m));
    EXPECT_EQ(agreement_digits_exact(f.text(), c.m, s), plain_agreement(f, c.m));
  }
}

// The iteration's own values: exact z² against double z² round by round, for
// points inside the set, where the fractions grow to thousands of digits.
TEST(Agreement, IteratedValuesMatchThePlainComputation) {
  const int points[][2] = {{120, 125}, {118, 100}, {140, 110}, {110, 130}};
  fraction_scratch s;
  mpq_t bound;
  mpq_init(bound);
  mpq_set_str(bound, lab::escape_bound.rational, 10);
  for (const auto& p : points) {
    mpq_t cx, cy, zr, zi, re, im, z2, t;
    // mpq_inits sets each variable to 0/1, which is also the starting z. The closing null pointer
    // ends the argument list.
    mpq_inits(cx, cy, zr, zi, re, im, z2, t, nullptr);
    // The grid step 0.016 is kept exact in thousandths: column 120 gives -330/1000, that is c =
    // -33/100, and row 125 gives 0.
    mpq_set_si(cx, -2250 + 16 * p[0], 1000);
    mpq_canonicalize(cx);
    mpq_set_si(cy, 2000 - 16 * p[1], 1000);
    mpq_canonicalize(cy);
    // The same c in double arithmetic, roundings included, so dz2 drifts from the exact z2 as the
    // rounds go on.
    double dx = p[0] * 0.016 - 2.25, dy = 2.0 - p[1] * 0.016, dzr = 0, dzi = 0;
    for (int k = 0; k < lab::rounds_per_point; ++k) {
      // re and im both need the old z, so zr and zi are replaced only at the end of the round.
      mpq_mul(re, zr, zr);
      mpq_mul(t, zi, zi);
      mpq_sub(re, re, t);
      mpq_add(re, re, cx);
      mpq_mul(im, zr, zi);
      mpq_add(im, im, im);
      mpq_add(im, im, cy);
      mpq_mul(z2, re, re);
      mpq_mul(t, im, im);
      mpq_add(z2, z2, t);
      double dre = dzr * dzr - dzi * dzi + dx, dim = (2.0 * dzr) * dzi + dy;
      double dz2 = dre * dre + dim * dim;
      fraction f = from_mpq(z2);
      SCOPED_TRACE("point " + std::to_string(p[0]) + "," + std::to_string(p[1]) + " round " + std::to_string(k));
      EXPECT_EQ(agreement_digits(f.text(), dz2, s), plain_agreement(f, dz2));
      // mpq_cmp promises only a sign, so that sign is compared with 0 in place of z2 with the
      // bound.
      EXPECT_EQ(fraction_escaped(f.text(), s), lab::escaped(mpq_cmp(z2, bound), 0));
      mpq_set(zr, re);
      mpq_set(zi, im);
      dzr = dre;
      dzi = dim;
    }
    mpq_clears(cx, cy, zr, zi, re, im, z2, t, nullptr);
  }
  mpq_clear(bound);
}

TEST(Agreement, EscapeAtFourDecidesTiesAndNearTiesExactly) {
  // Moves the deciding digit to the 501st decimal, where a comparison in double would see a tie at
  // 4. Exactly 4 does not count as escaped.
  const std::string zeros(500, '0');
  const struct {
    std::string value;
    bool exceeds;
  } cases[] = {
      {"4", false},
      {"4.0", false},
      {"4." + zeros + "1", true},
      {"3." + std::string(500, '9'), false},
      {"40.5", true},
      {"0.4", false},
      {"-5", false},
      {"399." + zeros + "1", true},
  };
  fraction_scratch s;
  for (const auto& c : cases) {
    fraction f = from_decimal(c.value);
    EXPECT_EQ(fraction_escaped(f.text(), s), c.exceeds) << c.value.substr(0, 20);
  }
}

TEST(Agreement, FractionTextsAreParsedStrictly) {
  // Leading zeros in the denominator are accepted; a zero or signed denominator, a stray letter, a
  // missing numerator or a missing slash is refused.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"-949 / 500", true}, {"2 / 1", true},  {"12x / 5", false}, {"1 / 0", false},
      {"1 5", false},       {" / 5", false},  {"-1 / -5", false}, {"3 / 007", true},
  };
  for (const auto& c : cases) {
    fraction_text f;
    EXPECT_EQ(parse_fraction_text(c.text, f), c.ok) << c.text;
  }
}

}  // namespace
