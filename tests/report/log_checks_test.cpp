// The exact checks of a log line's numbers (a fraction against a decimal value
// and against its MPFR rendering) against plain computations with GMP
// rationals and MPFR's own printing, over denominators of every kind.
#include <gmpxx.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agreement.h"
#include "decimal_integer.h"
#include "denominator_cache.h"
#include "double_text.h"
#include "log_checks.h"

namespace {

// Denominators as decimal values have them (2^a 5^b) and as they do not.
std::vector<mpz_class> denominators() {
  std::vector<mpz_class> out;
  // Five powers of two, five of five and four odd factors make 100 denominators. With factor 1 a
  // fraction ends as a decimal, after at most 9 places for 2^7 5^9; with 3, 7 or 11 it repeats
  // unless the numerator cancels the factor.
  for (unsigned long a : {0ul, 1ul, 7ul, 64ul, 130ul}) {
    for (unsigned long b : {0ul, 1ul, 9ul, 27ul, 90ul}) {
      mpz_class twos_fives = (mpz_class(1) << a);
      mpz_class five;
      mpz_ui_pow_ui(five.get_mpz_t(), 5, b);
      twos_fives *= five;
      for (unsigned long odd : {1ul, 3ul, 7ul, 11ul}) out.push_back(twos_fives * odd);
    }
  }
  return out;
}

// The first digit is drawn from 1 to 9, so the number has exactly the requested length and is
// never zero.
mpz_class random_integer(std::mt19937_64& rng, int digits) {
  std::string text(1, static_cast<char>('1' + rng() % 9));
  for (int n = 1; n < digits; ++n) text += static_cast<char>('0' + rng() % 10);
  return mpz_class(text);
}

// What the check must say: d 10^missing <= |x| 10^fraction < (d + 1) 10^missing,
// with equality when nothing is missing, and the sign shown unless it is a zero.
bool plain_claim(const mpq_class& x, const decimal_claim& c) {
  mpz_class d(c.digits), ten_f, ten_m;
  mpz_ui_pow_ui(ten_f.get_mpz_t(), 10, static_cast<unsigned long>(c.fraction_digits));
  mpz_ui_pow_ui(ten_m.get_mpz_t(), 10, static_cast<unsigned long>(c.missing));
  mpq_class scaled = abs(x) * ten_f;
  // For x = 12.345, three fraction digits and two missing, the scaled value is 12345: digits "123"
  // hold, as 12300 <= 12345 < 12400, and "124" do not. With nothing missing there is no such
  // interval and only "12345" would do.
  bool within = c.missing == 0 ? scaled == mpq_class(d) : scaled >= d * ten_m && scaled < (d + 1) * ten_m;
  // Digits of 0 with some missing may stand for a small nonzero value, so there the sign still
  // counts.
  bool zero = d == 0 && c.missing == 0;
  return within && (zero || c.minus == (x < 0));
}

TEST(LogChecks, DecimalClaimsAreDecidedExactlyOverEveryDenominator) {
  // A fixed seed repeats the same fractions in every run, so a failure can be reproduced.
  std::mt19937_64 rng(20261222);
  fraction_scratch z;
  int accepted = 0, refused = 0;
  for (const mpz_class& den : denominators()) {
    for (int round = 0; round < 6; ++round) {
      mpq_class x(random_integer(rng, 1 + static_cast<int>(rng() % 80)), den);
      if (rng() % 2) x = -x;
      // One value in six is zero, whatever was drawn, so every denominator also meets the claims
      // about zero.
      if (round == 0) x = 0;
      x.canonicalize();
      std::string num_text = x.get_num().get_str(), den_text = x.get_den().get_str();
      load_fraction({num_text, den_text}, z);
      for (long fraction : {0L, 5L, 90L, 140L}) {
        for (long missing : {0L, 1L, 6L}) {
          mpz_class ten;
          mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(fraction));
          mpq_class scaled = abs(x) * ten;
          mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(missing));
          // The division truncates, so lead is the only digit string that can hold for this scale:
          // 6.125 with five fraction digits and one missing gives 612500 / 10 = 61250. When
          // nothing is missing, even lead fails if scaled is not whole.
          mpz_class lead = scaled.get_num() / (scaled.get_den() * ten);
          for (long step : {-1L, 0L, 1L}) {
            // The sign is carried by minus alone, so digits below zero are not a claim that can be
            // written; this happens when lead is 0.
            if (lead + step < 0) continue;
            for (bool minus : {false, true}) {
              decimal_claim c;
              c.minus = minus;
              c.digits = mpz_class(lead + step).get_str();
              c.fraction_digits = fraction;
              c.missing = missing;
              bool expected = plain_claim(x, c);
              (expected ? accepted : refused)++;
              EXPECT_EQ(claim_matches(c, z), expected)
                  << num_text << " / " << den_text << " as " << c.digits << " 10^" << missing << " behind "
                  << fraction << (minus ? " minus" : "");
            }
          }
        }
      }
    }
  }
  EXPECT_GT(accepted, 100);  // both answers are met often
  EXPECT_GT(refused, 100);
}

// The rendering MPFR prints of num / den at a precision: digits and exponent.
std::string mpfr_rendering(const mpq_class& x, long precision, long& exponent) {
  // Numerator and denominator are each cut to the precision before the division, and the quotient
  // and its decimal digits are cut again, all toward zero. The digits can therefore differ from
  // those of the exact quotient, and the order of these steps is part of what is compared.
  mpfr_t num, den;
  mpfr_inits2(precision, num, den, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_z(num, x.get_num_mpz_t(), MPFR_RNDZ);
  mpfr_set_z(den, x.get_den_mpz_t(), MPFR_RNDZ);
  mpfr_div(num, num, den, MPFR_RNDZ);
  mpfr_exp_t e = 0;
  // A digit count of 0 lets MPFR choose the length from the precision. The point stands before the
  // first digit, so 12.5 gives digits starting "125" with exponent 2; a minus sign stays in the
  // text.
  char* text = mpfr_get_str(nullptr, &e, 10, 0, num, MPFR_RNDZ);
  std::string out(text);
  mpfr_free_str(text);
  mpfr_clears(num, den, static_cast<mpfr_ptr>(nullptr));
  exponent = e;
  return out;
}

// The same digits one unit higher or lower in the last place (none when it wraps).
std::string last_digit_moved(std::string text, int step) {
  // Nothing is carried: raising "19" would have to change the digit before it too, so the empty
  // string tells the caller to leave that step out.
  char& c = text.back();
  if ((step > 0 && c == '9') || (step < 0 && c == '0')) return "";
  c = static_cast<char>(c + step);
  return text;
}

TEST(LogChecks, RenderingsAreMPFRsOwnDigitsAndNoOthers) {
  std::mt19937_64 rng(1222);
  fraction_scratch z;
  rendering_scratch r;
  for (const mpz_class& den : denominators()) {
    // The numerator is never zero here, so each rendering has a nonzero leading digit and a
    // meaningful exponent.
    mpq_class x(random_integer(rng, 1 + static_cast<int>(rng() % 70)), den);
    if (rng() % 2) x = -x;
    x.canonicalize();
    std::string num_text = x.get_num().get_str(), den_text = x.get_den().get_str();
    for (long precision : {106L, 159L, 371L}) {
      long exponent = 0;
      std::string text = mpfr_rendering(x, precision, exponent);
      load_fraction({num_text, den_text}, z);
      EXPECT_TRUE(rendering_matches(text, exponent, precision, z, r)) << num_text << " / " << den_text;
      EXPECT_TRUE(rendering_matches(text, exponent, 0, z, r)) << "precision from the digit count";
      // The same digits with the exponent one off stand for a value ten times too large or too
      // small, so matching digits alone must not be enough.
      EXPECT_FALSE(rendering_matches(text, exponent + 1, precision, z, r));
      EXPECT_FALSE(rendering_matches(text, exponent - 1, precision, z, r));
      for (int step : {-1, 1}) {
        std::string moved = last_digit_moved(text, step);
        if (!moved.empty()) {
          EXPECT_FALSE(rendering_matches(moved, exponent, precision, z, r)) << moved;
        }
      }
    }
  }
}

TEST(LogChecks, DecimalTextsAreReadAsGMPReadsThem) {
  std::string long_digits(5000, '7');
  long_digits[0] = '3';
  // The values include 2^64, the first that needs more than 64 bits, and -(2^128 + 1), besides
  // leading zeros and a negative zero.
  std::vector<std::string> good = {"0", "-0", "000", "7", "-7", "00012", "-00012", "18446744073709551616",
                                   "-340282366920938463463374607431768211457", long_digits, "-" + long_digits};
  for (const std::string& text : good) {
    // No accepted text has the value 99, so a call that reports success without storing a number
    // fails the comparison.
    mpz_class z(99);
    ASSERT_TRUE(set_decimal(z.get_mpz_t(), text)) << text;
    EXPECT_EQ(z, mpz_class(text, 10)) << text;
  }
  // Blanks are refused here although GMP's own mpz_set_str skips them, and "9:" tests the
  // character directly after '9' in ASCII.
  for (std::string text : {"", "-", "--1", "1-", "12a4", " 12", "1 2", "+5", "0x10", "9:"}) {
    mpz_class z(99);
    EXPECT_FALSE(set_decimal(z.get_mpz_t(), text)) << text;
    EXPECT_EQ(z, 99) << "left unchanged: " << text;
  }
}

// A machine line's text is accepted exactly when it is printf's "%.32lf" of the
// double: over exact ties at the 32nd decimal (odd multiples of 2^-33 and
// below, where rounding goes to the even digit), random bit patterns of every
// magnitude, the edges of the format and the values that are not finite.
TEST(LogChecks, MachineTextsAreThoseOfPrintf) {
  std::mt19937_64 rng(20261231);
  std::vector<double> values = {0.0, -0.0, 0.1, -2.25, 4.0, 1e300, -1e-300, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  for (long odd = 1; odd < 4000; odd += 2) {
    for (int shift : {33, 34, 35, 40}) values.push_back(std::ldexp(static_cast<double>(odd * 1000003), -shift));
  }
  while (values.size() < 40000) {
    std::uint64_t bits = rng();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    values.push_back(x);
    values.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 120)));
  }
  for (double x : values) {
    char text[400];
    int n = std::snprintf(text, sizeof text, "%.32lf", x);
    ASSERT_GT(n, 0);
    std::string printed(text, static_cast<std::size_t>(n));
    ASSERT_TRUE(is_fixed_32_text(printed, x)) << printed;
    std::string moved = last_digit_moved(printed, printed.back() == '9' ? -1 : 1);
    if (!moved.empty()) {
      EXPECT_FALSE(is_fixed_32_text(moved, x)) << moved;
    }
    EXPECT_FALSE(is_fixed_32_text(printed + "0", x)) << printed;
  }
}

// The kept denominators are the texts' values with their factors of two and
// five, first read or found again, past both bounds of the cache (its count
// and, with long ones, its digits).
TEST(LogChecks, KeptDenominatorsStayTheirTextsValues) {
  std::mt19937_64 rng(31);
  denominator_cache cache;
  power_scratch fives(5);
  std::vector<std::string> texts;
  for (unsigned long a = 0; a < 20; ++a) {
    for (unsigned long b = 0; b < 20; ++b) {
      mpz_class five, d;
      mpz_ui_pow_ui(five.get_mpz_t(), 5, b * 7);
      d = (mpz_class(1) << (a * 5)) * five * (b % 3 == 0 ? 3 : 1);
      texts.push_back(d.get_str());
    }
  }
  for (int n = 0; n < 30; ++n) texts.push_back(random_integer(rng, 40000 + n).get_str());
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::string& text = texts[pass == 0 ? k : rng() % texts.size()];
      const denominator& d = cache.of(text, fives);
      mpz_class value(text), odd = value;
      unsigned long twos = mpz_scan1(value.get_mpz_t(), 0);
      odd >>= twos;
      unsigned long n5 = 0;
      while (mpz_divisible_ui_p(odd.get_mpz_t(), 5)) {
        odd /= 5;
        ++n5;
      }
      ASSERT_EQ(mpz_cmp(d.value, value.get_mpz_t()), 0) << text.substr(0, 40);
      ASSERT_EQ(d.decimal, odd == 1) << text.substr(0, 40);
      if (d.decimal) {
        EXPECT_EQ(d.twos, twos);
        EXPECT_EQ(d.fives, n5);
      }
    }
  }
}

// Texts whose hashes are all the same are still each their own value: the
// cache tells its entries apart by their digits, not by the hash alone.
TEST(LogChecks, KeptDenominatorsWithOneHashStayTheirTextsValues) {
  denominator_cache cache([](std::string_view) -> std::size_t { return 7; });
  power_scratch fives(5);
  const char* texts[] = {"1", "2", "5", "10", "3", "25", "40", "64", "125", "1024", "1000", "1001"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      const denominator& d = cache.of(text, fives);
      EXPECT_EQ(mpz_cmp(d.value, mpz_class(text).get_mpz_t()), 0);
    }
  }
}

// A digit text near a number already read is read by comparison: it is
// accepted exactly when it is that number shifted less under 10^18, with as
// many digits, and then its value is the text's, whatever digit was changed.
TEST(LogChecks, TextsNearAReadNumberAreTheirOwnValues) {
  std::mt19937_64 rng(4242);
  power_scratch tens(10);
  mpz_class below("1000000000000000000", 10);  // 10^18
  const char* lows[] = {"0", "1", "9", "10", "999", "123456789012345678", "999999999999999999",
                        "1000000000000000000", "1000000000000000001"};
  for (int trial = 0; trial < 400; ++trial) {
    std::string near_digits = random_integer(rng, 1 + static_cast<int>(rng() % 60)).get_str();
    if (trial % 3 == 0) near_digits += std::string(rng() % 40, '0');  // zeros of its own at the end
    if (trial % 5 == 0) near_digits = "00" + near_digits;
    mpz_class near(near_digits, 10);
    unsigned long zeros = std::vector<unsigned long>{0, 1, 5, 30, 300}[trial % 5];
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, zeros);
    for (const char* low : lows) {
      mpz_class d(low, 10), value = near * ten - d;
      if (value <= 0) continue;
      std::vector<std::string> texts{value.get_str()};
      for (int edit = 0; edit < 3; ++edit) {
        std::string t = texts[0];
        std::size_t at = rng() % t.size();
        t[at] = static_cast<char>('0' + (t[at] - '0' + 1 + rng() % 9) % 10);
        if (t[0] != '0') texts.push_back(t);
      }
      for (std::size_t k = 0; k < texts.size(); ++k) {
        mpz_class z(7), own(texts[k], 10);
        bool read = set_decimal_near(z.get_mpz_t(), texts[k], near_digits, near.get_mpz_t(), zeros, tens);
        mpz_class shifted = near * ten, gap = shifted - own;
        bool as_long = texts[k].size() == shifted.get_str().size();
        EXPECT_EQ(read, gap >= 0 && gap < below && as_long) << texts[k] << " near " << near_digits << " " << zeros;
        EXPECT_EQ(z, read ? own : mpz_class(7)) << texts[k];
      }
    }
  }
}

// The quotient is the MPFR one also where the numerator or the denominator has
// just as many bits as the precision, one more (MPFR then rounds it first) or a
// few fewer, with quotients on either side of a power of two.
TEST(LogChecks, RenderingsAtTheEdgeOfThePrecisionAreMPFRs) {
  gmp_randclass random(gmp_randinit_default);
  random.seed(77);
  fraction_scratch z;
  rendering_scratch r;
  for (long precision : {106L, 159L, 212L}) {
    for (long num_bits = precision - 3; num_bits <= precision + 1; ++num_bits) {
      for (long den_bits = precision - 3; den_bits <= precision + 1; ++den_bits) {
        for (int draw = 0; draw < 4; ++draw) {
          mpz_class num = random.get_z_bits(num_bits - 1) + (mpz_class(1) << (num_bits - 1));
          mpz_class den = random.get_z_bits(den_bits - 1) + (mpz_class(1) << (den_bits - 1));
          mpq_class x(draw % 2 ? -num : num, den);
          x.canonicalize();
          std::string num_text = x.get_num().get_str(), den_text = x.get_den().get_str();
          long exponent = 0;
          std::string text = mpfr_rendering(x, precision, exponent);
          load_fraction({num_text, den_text}, z);
          EXPECT_TRUE(rendering_matches(text, exponent, precision, z, r)) << num_text << " / " << den_text;
          for (int step : {-1, 1}) {
            std::string moved = last_digit_moved(text, step);
            if (!moved.empty()) {
              EXPECT_FALSE(rendering_matches(moved, exponent, precision, z, r)) << moved;
            }
          }
        }
      }
    }
  }
}

}  // namespace
