// The exact rational reference: precision and buffer sizes, the decimal cut
// against my_floatII's approx, matches_fraction, and the checks' log lines.
#include <gmp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal_rounds.h"
#include "digit_alloc.h"
#include "exact_equality.h"
#include "my_floatII.h"
#include "reference.h"
#include "reference_check.h"
#include "test_support.h"

namespace {

// The rational a my_floatII value denotes.
void to_rational(mpq_t q, const my_floatII& v) {
  std::string text = std::string(v.minus ? "-" : "") + v.digits + "/1" +
                     std::string(static_cast<std::size_t>(v.point_pos_r), '0');
  ASSERT_EQ(mpq_set_str(q, text.c_str(), 10), 0) << text;
  mpq_canonicalize(q);
}

// The reference of the fixed grid moved to column `columns`, row `rows`, at
// the start of a point.
struct positioned_reference {
  reference_state ref;
  positioned_reference(int columns, int rows) {
    reference_init(ref, "-9/4", "9/4", "2", "-2", "1/500", "1/250");
    for (int i = 0; i < columns; ++i) reference_next_column(ref);
    reference_start_column(ref);
    for (int j = 0; j < rows; ++j) reference_next_row(ref);
    reference_start_point(ref);
  }
  ~positioned_reference() { reference_release(ref); }
};

TEST(Reference, PrecisionGrowsWithTheFractionDigits) {
  struct Case {
    int point_pos_r, bits;
  } cases[] = {{0, 106}, {3, 106}, {14, 106}, {15, 159}, {29, 159}, {32, 212}};
  for (const Case& c : cases) EXPECT_EQ(check_precision(c.point_pos_r), c.bits) << c.point_pos_r;

  check_buffers b;
  prepare_check_buffers(b, my_floatII("-12.345"));  // digits 12345, 3 behind the point
  ASSERT_TRUE(b.complete());
  EXPECT_EQ(b.precision, 106);
  EXPECT_EQ(b.num_size, 7u);
  EXPECT_EQ(b.den_size, 5u);
  EXPECT_EQ(b.mpfr_size, 2u + 18u * 2u);
}

// Cutting the rational after kept - 1 fraction digits gives the number that
// my_floatII's approx kept, for random values and working lengths.
TEST(Reference, CutMatchesApproxOnRandomValues) {
  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 60), frac(0, 12), extra(0, 16);
  mpq_t expected, actual;
  mpq_init(expected);
  mpq_init(actual);
  int cuts = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string digits(static_cast<std::size_t>(length(random)), '0');
    // Leading zeros are common in the iteration; make them likely here too.
    int zeros = frac(random) % 3 == 0 ? frac(random) : 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
      if (static_cast<int>(i) >= zeros) digits[i] = static_cast<char>('0' + digit(random));
    int pr = std::uniform_int_distribution<int>(0, static_cast<int>(digits.size()))(random);
    my_floatII v(digits.c_str(), digit(random) < 5 ? -1 : 1, pr);
    int kept = -1;
    my_floatII cut = approx(frac(random), frac(random), frac(random), v, extra(random), &kept);
    to_rational(expected, cut);
    to_rational(actual, v);
    if (kept != 0) {
      cut_decimal_fraction(actual, kept - 1);
      ++cuts;
    }
    ASSERT_TRUE(mpq_equal(expected, actual))
        << (v.minus ? "-" : "") << digits << " pr " << pr << " kept " << kept;
  }
  EXPECT_GT(cuts, 500);  // the cases above really cut
  mpq_clear(expected);
  mpq_clear(actual);
}

TEST(Reference, CutHandlesShortNegativeAndLongValues) {
  struct Case {
    const char* value;
    int keep;
    const char* expected;
  } cases[] = {
      {"-1/200", 0, "0"},          {"-1/200", 1, "0"},       {"-1/200", 2, "0"},
      {"-1/200", 3, "-1/200"},     {"-1/200", 9, "-1/200"},  {"123456/100000", 2, "123/100"},
      // A long value cut to one fraction digit.
      {"123456789/1000", 1, "1234567/10"},
  };
  mpq_t q, e;
  mpq_init(q);
  mpq_init(e);
  for (const Case& c : cases) {
    mpq_set_str(q, c.value, 10);
    mpq_canonicalize(q);
    mpq_set_str(e, c.expected, 10);
    cut_decimal_fraction(q, c.keep);
    EXPECT_TRUE(mpq_equal(q, e)) << c.value << " keep " << c.keep;
  }
  mpq_clear(q);
  mpq_clear(e);
}

// The judgement written out: num == den * value in my_floatII arithmetic.
int judged_in_my_floatII(const char* num, const char* den, const my_floatII& value) {
  my_floatII product;
  product = my_floatII(den) * value;
  return my_floatII(num) == product ? 1 : 0;
}

// What a check decides from the exact value first: GMP's equality, with the
// zero test's report of an equal comparison, and else matches_fraction.
int judged_with_shortcut(const char* num, const char* den, const my_floatII& value) {
  mpq_t q;
  mpq_init(q);
  mpq_set_str(q, (std::string(num) + "/" + den).c_str(), 10);
  mpq_canonicalize(q);
  const bool equal = equals_non_zero_rational(q, den, value);
  mpq_clear(q);
  if (equal) {
    report_equal_comparison();
    return 1;
  }
  return matches_fraction(num, den, value) ? 1 : 0;
}

// The shortcut against the judgement in my_floatII arithmetic: the same answer
// and the same log_zero.txt lines; a mismatch is reported.
void expect_judged_alike(const char* num, const char* den, const my_floatII& value) {
  captured_run got = capture_run([&] { return judged_with_shortcut(num, den, value); });
  captured_run want = capture_run([&] { return judged_in_my_floatII(num, den, value); });
  const std::string what = std::string(num) + "/" + den + " vs " +
                           (value.minus ? "-" : "+") + digits_or_empty(value.digits) + " @" +
                           std::to_string(value.point_pos_r);
  EXPECT_EQ(got.code, want.code) << what;
  EXPECT_EQ(got.output.zero, want.output.zero) << what;
  EXPECT_EQ(got.output.err.empty(), got.code == 1) << what;
  EXPECT_EQ(got.output.log.empty(), got.code == 1) << what;
}

TEST(Reference, MatchesFractionComparesExactlyWithSign) {
  struct Case {
    const char* num;
    const char* den;
    my_floatII value;
    bool equal;
  } cases[] = {
      {"-949", "500", my_floatII("-1.898"), true},
      {"-949", "500", my_floatII("-001.89800"), true},
      {"0", "1", my_floatII("0.0000000000000"), true},
      {"0", "1", my_floatII("-0.00"), true},
      {"949", "500", my_floatII("-1.898"), false},
      {"-949", "500", my_floatII("-1.8981"), false},
      {"1", "3", my_floatII("0.3333333333"), false},
      // Denominators with trailing zeros, as many as the fraction digits or more.
      {"1", "10", my_floatII("0.1"), true},
      {"7", "1000", my_floatII("0.00700"), true},
      {"7", "1000", my_floatII("0.07"), false},
      {"7", "1000", my_floatII("0.70"), false},
      {"21", "4", my_floatII("5.25"), true},
      {"21", "4", my_floatII("5.250000000000000000000000000000000001"), false},
      {"3", "1", my_floatII("3"), true},
      {"3", "1", my_floatII("30"), false},
  };
  for (const Case& c : cases) {
    captured_run run = capture_run([&] { return matches_fraction(c.num, c.den, c.value) ? 1 : 0; });
    EXPECT_EQ(run.code == 1, c.equal) << c.num << "/" << c.den << " vs " << c.value.digits;
    EXPECT_EQ(run.output.err.empty(), c.equal);
    EXPECT_EQ(run.output.log.empty(), c.equal);
    expect_judged_alike(c.num, c.den, c.value);
  }
}

// Long random values against their own exact fraction (equal), and with one
// digit changed, a digit added or the sign flipped (not equal).
TEST(Reference, MatchesFractionOnLongRandomValues) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 900);
  mpq_t q;
  mpq_init(q);
  for (int n = 0; n < 60; ++n) {
    std::string digits(static_cast<std::size_t>(length(random)), '0');
    for (char& d : digits) d = static_cast<char>('0' + digit(random));
    if (n % 4 == 0) digits.back() = '5';  // more 5s than 2s in the denominator
    if (n % 4 == 1) digits.back() = '4';  // more 2s than 5s
    const int pr = std::uniform_int_distribution<int>(0, static_cast<int>(digits.size()))(random);
    const bool minus = n % 3 == 0;
    const my_floatII value(digits.c_str(), minus ? -1 : 1, pr);
    to_rational(q, value);
    std::string num(mpz_sizeinbase(mpq_numref(q), 10) + 2, '\0');
    std::string den(mpz_sizeinbase(mpq_denref(q), 10) + 2, '\0');
    mpz_get_str(&num[0], 10, mpq_numref(q));
    mpz_get_str(&den[0], 10, mpq_denref(q));
    expect_judged_alike(num.c_str(), den.c_str(), value);
    // The shortcut itself finds the equal value equal, unless it is zero: it
    // decides the checks that pass, which the full judgement would also pass.
    if (mpq_sgn(q) != 0) {
      EXPECT_TRUE(equals_non_zero_rational(q, den.c_str(), value));
    }

    std::string changed = digits;
    const std::size_t at = static_cast<std::size_t>(n) % changed.size();
    changed[at] = changed[at] == '9' ? '0' : static_cast<char>(changed[at] + 1);
    expect_judged_alike(num.c_str(), den.c_str(), my_floatII(changed.c_str(), minus ? -1 : 1, pr));
    expect_judged_alike(num.c_str(), den.c_str(),
                        my_floatII((digits + "1").c_str(), minus ? -1 : 1, pr + 1));
    expect_judged_alike(num.c_str(), den.c_str(), my_floatII(digits.c_str(), minus ? 1 : -1, pr));
  }
  mpq_clear(q);
}

// z2 of the cut parts is their sum of squares, also where it is taken from
// this round's z2 (both cuts kept every digit): rounds whose cuts keep all,
// cut one part or both, whose z2 comes before or not at all, and a part
// formed again after z2.
TEST(Reference, CutPartsSquaredSumIsExact) {
  positioned_reference p(100, 60);
  mpq_t want, t;
  mpq_init(want);
  mpq_init(t);
  check_buffers b;
  b.precision = check_precision(40);
  int exponent = 0;
  // Per round: the kept of each cut (0: no cut, 2: one fraction digit kept,
  // 60: more digits than the part has), whether z2 is formed first, and
  // whether the real part is formed again after z2.
  const struct {
    int real_kept, imaginary_kept;
    bool z2, real_again;
  } rounds[] = {{0, 0, true, false},  {60, 0, true, false}, {2, 0, true, false},
                {0, 2, true, false},  {0, 0, false, false}, {60, 60, true, true},
                {0, 0, true, false}};
  for (const auto& round : rounds) {
    ASSERT_TRUE(reference_real(p.ref, b, &exponent));
    ASSERT_TRUE(reference_real_approx(p.ref, b, &exponent, 0, round.real_kept));
    ASSERT_TRUE(reference_imaginary(p.ref, b, &exponent));
    ASSERT_TRUE(reference_imaginary_approx(p.ref, b, &exponent, 0, round.imaginary_kept));
    if (round.z2) {
      ASSERT_TRUE(reference_z2(p.ref, b, &exponent));
    }
    if (round.real_again) {
      ASSERT_TRUE(reference_real(p.ref, b, &exponent));
      ASSERT_TRUE(reference_real_approx(p.ref, b, &exponent, 0, 2));
    }
    mpq_mul(want, p.ref.ref_real_approx, p.ref.ref_real_approx);
    mpq_mul(t, p.ref.ref_imaginary_approx, p.ref.ref_imaginary_approx);
    mpq_add(want, want, t);
    ASSERT_TRUE(reference_z2_approx(p.ref, b, &exponent));
    EXPECT_TRUE(mpq_equal(p.ref.ref_z2_approx, want))
        << round.real_kept << " " << round.imaginary_kept << " " << round.z2;
    if (round.z2) reference_accept(p.ref);
  }
  mpq_clear(want);
  mpq_clear(t);
}

// Denominators far from balanced (2^i or 5^j beyond their power of ten, i and
// j up to 130): the shortcut finds equal values equal, with leading and
// trailing zeros too; a digit off or a point moved is judged as in my_floatII.
TEST(Reference, ShortcutFindsLopsidedDenominatorsEqual) {
  mpq_t q;
  mpq_init(q);
  for (unsigned long k : {1ul, 58ul, 59ul, 60ul, 118ul, 130ul}) {
    for (const char* base : {"2", "5"}) {
      for (const char* numerator : {"1", "-3", "123456789012345678901234567890123"}) {
        // q = numerator / base^k / 10^3.
        mpz_t power;
        mpz_init(power);
        mpz_ui_pow_ui(power, std::stoul(base), k);
        mpz_mul_ui(power, power, 1000);
        mpz_set_str(mpq_numref(q), numerator, 10);
        mpz_set(mpq_denref(q), power);
        mpq_canonicalize(q);
        mpz_clear(power);
        // Its exact decimal digits, with the point where they say.
        std::string num(mpz_sizeinbase(mpq_numref(q), 10) + 2, '\0');
        std::string den(mpz_sizeinbase(mpq_denref(q), 10) + 2, '\0');
        mpz_get_str(&num[0], 10, mpq_numref(q));
        mpz_get_str(&den[0], 10, mpq_denref(q));
        num.resize(std::strlen(num.c_str()));
        den.resize(std::strlen(den.c_str()));
        const int pr = static_cast<int>(k + 3);
        mpz_t scaled, ten_power;
        mpz_inits(scaled, ten_power, nullptr);
        mpz_ui_pow_ui(ten_power, 10, static_cast<unsigned long>(pr));
        mpz_mul(scaled, mpq_numref(q), ten_power);
        mpz_divexact(scaled, scaled, mpq_denref(q));
        mpz_abs(scaled, scaled);
        std::string digits(mpz_sizeinbase(scaled, 10) + 2, '\0');
        mpz_get_str(&digits[0], 10, scaled);
        digits.resize(std::strlen(digits.c_str()));
        // As the decimal types write a value below one: zeros up to the point.
        if (digits.size() <= static_cast<std::size_t>(pr))
          digits.insert(0, static_cast<std::size_t>(pr) + 1 - digits.size(), '0');
        mpz_clears(scaled, ten_power, nullptr);
        const int sign = mpq_sgn(q) < 0 ? -1 : 1;
        const std::string what = num + "/" + den;
        EXPECT_TRUE(equals_non_zero_rational(q, den.c_str(),
                                             my_floatII(digits.c_str(), sign, pr))) << what;
        EXPECT_TRUE(equals_non_zero_rational(q, den.c_str(),
                                             my_floatII(("00" + digits + "0").c_str(), sign, pr + 1)))
            << what;
        std::string off = digits;
        off.back() = off.back() == '9' ? '8' : static_cast<char>(off.back() + 1);
        expect_judged_alike(num.c_str(), den.c_str(), my_floatII(off.c_str(), sign, pr));
        expect_judged_alike(num.c_str(), den.c_str(), my_floatII(digits.c_str(), sign, pr + 1));
        expect_judged_alike(num.c_str(), den.c_str(), my_floatII(digits.c_str(), sign, pr - 1));
      }
    }
  }
  mpq_clear(q);
}

// The real part from squares kept from the round before equals the one formed
// from zr and zi afresh, also after a round whose z2 was not accepted and
// after a round without z2.
TEST(Reference, RealPartFromKeptSquaresIsExact) {
  positioned_reference p(100, 60);
  mpq_t want, t;
  mpq_init(want);
  mpq_init(t);
  check_buffers b;
  b.precision = check_precision(40);
  int exponent = 0;
  // Per round: whether z2 is formed, and whether the round is accepted.
  const struct {
    bool z2, accept;
  } rounds[] = {{true, true}, {true, true}, {true, false}, {true, true}, {false, true},
                {true, true}, {true, true}};
  for (const auto& round : rounds) {
    mpq_mul(want, p.ref.ref_zr, p.ref.ref_zr);
    mpq_mul(t, p.ref.ref_zi, p.ref.ref_zi);
    mpq_sub(want, want, t);
    mpq_add(want, want, p.ref.ref_x);
    ASSERT_TRUE(reference_real(p.ref, b, &exponent));
    EXPECT_TRUE(mpq_equal(p.ref.ref_real, want));
    ASSERT_TRUE(reference_imaginary(p.ref, b, &exponent));
    if (round.z2) {
      ASSERT_TRUE(reference_z2(p.ref, b, &exponent));
    }
    if (round.accept) reference_accept(p.ref);
  }
  mpq_clear(want);
  mpq_clear(t);
}

// A reference's kept renderings against a reference that keeps none: the
// conjugate rows of a column, and an uncut part checked twice, write the same
// texts as when every value is rendered afresh.
TEST(Reference, KeptRenderingsWriteWhatFreshOnesWrite) {
  positioned_reference kept(100, 0), fresh(100, 0);
  fresh.ref.memo.reset();
  struct rendering {
    std::string num, den, mpfr;
    int exponent;
  };
  const auto render_round = [](reference_state& ref, int round) {
    std::vector<rendering> out;
    const auto take = [&out](const check_buffers& b, int exponent) {
      out.push_back({b.num, b.den, b.mpfr_text, exponent});
    };
    check_buffers b;
    b.precision = check_precision(4 * round + 2);
    int exponent = 0;
    EXPECT_TRUE(reference_real(ref, b, &exponent));
    take(b, exponent);
    EXPECT_TRUE(reference_real_approx(ref, b, &exponent, 0, 0));
    take(b, exponent);
    EXPECT_TRUE(reference_imaginary(ref, b, &exponent));
    take(b, exponent);
    EXPECT_TRUE(reference_z2(ref, b, &exponent));
    take(b, exponent);
    reference_accept(ref);
    return out;
  };
  // Rows 60 and 190 hold y = 1.04 and y = -1.04; row 125 is the real axis.
  for (reference_state* ref : {&kept.ref, &fresh.ref}) reference_start_column(*ref);
  int row = 0;
  for (int target : {60, 125, 190}) {
    for (; row < target; ++row)
      for (reference_state* ref : {&kept.ref, &fresh.ref}) reference_next_row(*ref);
    for (reference_state* ref : {&kept.ref, &fresh.ref}) reference_start_point(*ref);
    for (int round = 1; round <= 5; ++round) {
      const std::vector<rendering> a = render_round(kept.ref, round);
      const std::vector<rendering> b = render_round(fresh.ref, round);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(target) + " round " + std::to_string(round) +
                     " value " + std::to_string(k));
        EXPECT_EQ(a[k].num, b[k].num);
        EXPECT_EQ(a[k].den, b[k].den);
        EXPECT_EQ(a[k].mpfr, b[k].mpfr);
        EXPECT_EQ(a[k].exponent, b[k].exponent);
      }
    }
  }
  EXPECT_GT(kept.ref.memo->bytes(), 0u);
}

// The log lines of a passing check: a negative value, a zero with many digits,
// and check 1 of point (22, 0).
TEST(Reference, CheckLogsTheReferenceItCompared) {
  struct Case {
    int columns, rows, check;
    const char* value;
    const char* log;
  } cases[] = {
      {0, 0, 1, "-2.25",
       "MPFR value of real:-225000000000000000000000000000000, exp:1, [FRACTION: -9 / 4]\n"
       " ----  to check againt real_partII...\n"},
      {0, 125, 3, "0.00000000000000000000",
       "MPFR value of imag:0000000000000000000000000000000000000000000000000, exp:0, "
       "[FRACTION: 0 / 1]\n ----  to check againt imaginary_partII...\n"},
      {22, 0, 1, "-1.898",
       "MPFR value of real:-189799999999999999999999999999998, exp:1, [FRACTION: -949 / 500]\n"
       " ----  to check againt real_partII...\n"},
      {22, 0, 1, "-1.89800000000000000000000000000000",
       "MPFR value of real:-18979999999999999999999999999999999999999999999999999999999999999, "
       "exp:1, [FRACTION: -949 / 500]\n ----  to check againt real_partII...\n"},
  };
  for (const Case& c : cases) {
    positioned_reference p(c.columns, c.rows);
    my_floatII value(c.value);
    captured_run run = capture_run([&] { return run_reference_check(p.ref, c.check, value, 0, 0); });
    EXPECT_EQ(run.code, 0) << c.value;
    EXPECT_EQ(run.output.log, c.log) << c.value;
    EXPECT_EQ(run.output.err, "");
  }
}

// The memo's renderings serve both signs of a magnitude (conjugate rows meet
// the same values with the other sign), so a value found equal once must still
// carry the fraction's sign when the same rendering comes back.
TEST(Reference, AValueSeenEqualBeforeStillNeedsTheFractionsSign) {
  positioned_reference p(22, 0);
  ASSERT_NE(p.ref.memo, nullptr);
  const my_floatII right("-1.898"), other_sign("1.898");
  for (int time = 0; time < 2; ++time) {
    captured_run run = capture_run([&] { return run_reference_check(p.ref, 1, right, 0, 0); });
    ASSERT_EQ(run.code, 0) << "time " << time;
  }
  captured_run run = capture_run([&] { return run_reference_check(p.ref, 1, other_sign, 0, 0); });
  EXPECT_EQ(run.code, -3);
  EXPECT_EQ(run.output.err, " fII result: 1898, point_pos_r:  3 \n GMP result: -949 / 500 \n");
}

// A wrong value shorter than the reference still gets buffers that hold the
// reference's texts, and ends with the check's code.
TEST(Reference, ShortWrongValueFailsWithoutOverflow) {
  positioned_reference p(22, 0);
  my_floatII value("1");
  captured_run run = capture_run([&] { return run_reference_check(p.ref, 1, value, 0, 0); });
  EXPECT_EQ(run.code, -3);
  EXPECT_EQ(run.output.err, " fII result: 1, point_pos_r:  0 \n GMP result: -949 / 500 \n");
  EXPECT_FALSE(p.ref.initialised);  // a failed check releases the reference
}

}  // namespace
