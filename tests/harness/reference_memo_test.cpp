// The memo of reference renderings: what it finds again, what it tells apart,
// what it forgets, and that it stops at its byte limit.
#include <gmp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference_memo.h"

namespace {

// A rational read from text such as "-9/4", cleared with the object.
struct rational {
  mpq_t q;
  explicit rational(const std::string& text) {
    mpq_init(q);
    mpq_set_str(q, text.c_str(), 10);
    mpq_canonicalize(q);
  }
  ~rational() { mpq_clear(q); }
};

rendered_value rendering(const std::string& num, const std::string& den, const std::string& mpfr,
                         int exponent) {
  rendered_value v;
  v.num = num;
  v.den = den;
  v.mpfr = mpfr;
  v.exponent = exponent;
  return v;
}

TEST(RenderingMemo, FindsAMagnitudeAtItsPrecisionOnly) {
  rendering_memo memo(1 << 20);
  const std::string num = "9", den = "4", mpfr = "225";
  {
    rational r("9/4");
    memo.keep(r.q, 106, rendering(num, den, mpfr, 1));
  }
  struct {
    const char* value;
    int precision;
    bool found;
  } cases[] = {
      {"9/4", 106, true},   {"-9/4", 106, true},  // one rendering for both signs
      {"9/4", 159, false},  {"9/8", 106, false},  {"7/4", 106, false},
      {"0", 106, false},    {"90000000000000000000000000000000000/4", 106, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(c.precision));
    rational r(c.value);
    const rendered_value* found = memo.find(r.q, c.precision);
    ASSERT_EQ(found != nullptr, c.found);
    EXPECT_EQ(memo.latest(), found);
    if (!found) continue;
    EXPECT_EQ(found->num, "9");
    EXPECT_EQ(found->den, "4");
    EXPECT_EQ(found->mpfr, "225");
    EXPECT_EQ(found->exponent, 1);
  }
  // A clear forgets it; the memo keeps and finds again afterwards.
  memo.clear();
  rational r("9/4"), other("7/4");
  EXPECT_EQ(memo.find(r.q, 106), nullptr);
  memo.keep(other.q, 106, rendering("7", den, "175", 1));
  EXPECT_EQ(memo.find(r.q, 106), nullptr);
  ASSERT_NE(memo.find(other.q, 106), nullptr);
  EXPECT_EQ(memo.find(other.q, 106)->num, "7");
}

// The rational of the given numerator and denominator limbs (least
// significant first), taken as they are.
struct limb_rational {
  mpq_t q;
  limb_rational(const std::vector<mp_limb_t>& num, const std::vector<mp_limb_t>& den) {
    mpq_init(q);
    mpz_import(mpq_numref(q), num.size(), -1, sizeof(mp_limb_t), 0, 0, num.data());
    mpz_import(mpq_denref(q), den.size(), -1, sizeof(mp_limb_t), 0, 0, den.data());
  }
  ~limb_rational() { mpq_clear(q); }
};

// Values whose sizes and outer limbs are the same, so that their keys are the
// same, and which differ in a limb between those: each finds its own rendering
// and never the other's.
TEST(RenderingMemo, TellsApartValuesThatDifferOnlyInTheirMiddleLimbs) {
  const auto limbs = [](std::size_t n, std::size_t changed, mp_limb_t by) {
    std::vector<mp_limb_t> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = 0x9E3779B97F4A7C15ULL * (k + 1) | 1;
    v[changed] += by;
    return v;
  };
  const std::vector<mp_limb_t> one{1};
  struct {
    const char* name;
    std::vector<mp_limb_t> num_a, den_a, num_b, den_b;
  } cases[] = {
      {"numerator of nine limbs, limb 4", limbs(9, 4, 0), one, limbs(9, 4, 2), one},
      {"numerator of ten limbs, limb 5", limbs(10, 5, 0), one, limbs(10, 5, 1ULL << 40), one},
      {"denominator of ten limbs, limb 4", one, limbs(10, 4, 0), one, limbs(10, 4, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rendering_memo memo(1 << 20);
    limb_rational a(c.num_a, c.den_a), b(c.num_b, c.den_b);
    ASSERT_NE(mpq_cmp(a.q, b.q), 0);
    memo.keep(a.q, 106, rendering("a", "1", "a", 1));
    EXPECT_EQ(memo.find(b.q, 106), nullptr) << "b answered with a's rendering";
    memo.keep(b.q, 106, rendering("b", "1", "b", 2));
    const rendered_value* found_a = memo.find(a.q, 106);
    const rendered_value* found_b = memo.find(b.q, 106);
    ASSERT_NE(found_a, nullptr);
    ASSERT_NE(found_b, nullptr);
    EXPECT_EQ(found_a->num, "a");
    EXPECT_EQ(found_b->num, "b");
  }
}

// Many values, one text longer than a block of the memo's memory, a zero,
// and a verified digit string, over two columns with a clear between them.
TEST(RenderingMemo, KeepsManyValuesAndForgetsThemAtClear) {
  rendering_memo memo(std::size_t{64} << 20);
  const std::string long_text(300000, '7');
  for (int column = 0; column < 2; ++column) {
    for (int k = 1; k <= 20000; ++k) {
      rational r(std::to_string(k) + "/1024");
      const std::string text = std::to_string(k);
      memo.keep(r.q, 53, rendering(k == 5 ? long_text : text, "1024", text, k));
    }
    rational zero("0");
    memo.keep(zero.q, 53, rendering("0", "1", "", 0));
    for (int k = 1; k <= 20000; k += 997) {
      rational r("-" + std::to_string(k) + "/1024");
      const rendered_value* found = memo.find(r.q, 53);
      ASSERT_NE(found, nullptr) << k;
      EXPECT_EQ(found->num, k == 5 ? long_text : std::to_string(k));
      EXPECT_EQ(found->mpfr, std::to_string(k));
      EXPECT_EQ(found->exponent, k);
    }
    const rendered_value* z = memo.find(zero.q, 53);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->num, "0");
    EXPECT_EQ(z->mpfr, "");

    rational r("3/1024");
    ASSERT_NE(memo.find(r.q, 53), nullptr);
    EXPECT_EQ(memo.latest()->verified_point, -1);
    memo.note_verified(*memo.latest(), "29296875", 10);
    const rendered_value* verified = memo.find(r.q, 53);
    EXPECT_EQ(verified->verified_digits, "29296875");
    EXPECT_EQ(verified->verified_point, 10);

    EXPECT_GT(memo.bytes(), long_text.size());
    memo.clear();
    EXPECT_EQ(memo.bytes(), 0u);
    EXPECT_EQ(memo.latest(), nullptr);
    EXPECT_EQ(memo.find(r.q, 53), nullptr);
  }
}

TEST(RenderingMemo, KeepsNothingMoreOnceFull) {
  rendering_memo memo(4096);
  int kept = 0;
  for (int k = 1; k <= 1000; ++k) {
    rational r(std::to_string(k) + "/3");
    const std::string text(40, '1');
    memo.keep(r.q, 53, rendering(text, "3", text, 0));
    if (memo.latest()) ++kept;
  }
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 1000);
  rational last("1000/3");
  EXPECT_EQ(memo.find(last.q, 53), nullptr);
  rational first("1/3");
  EXPECT_NE(memo.find(first.q, 53), nullptr);
  EXPECT_LT(memo.bytes(), std::size_t{4096} + 256);
}

}  // namespace
