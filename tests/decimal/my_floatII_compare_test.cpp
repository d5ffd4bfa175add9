// my_floatII zero test, equality, ordering and approx; the harness build's
// log_zero.txt lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "floatII_support.h"
#include "my_floatII.h"
#include "zero_log.h"

using floatII_test::digits_text;
using floatII_test::exact;
using floatII_test::quietly;

namespace {

// Keeps the harness build's zero lines in memory for the test's duration.
class ZeroLines {
 public:
  ZeroLines() { zero_log_capture(&lines); }
  ~ZeroLines() { zero_log_capture(nullptr); }
  std::string lines;
};

TEST(FloatIICompare, ZeroTestLooksAtDigitsOnly) {
  struct Case {
    const char* digits;
    int sign;
    bool zero;
  } cases[] = {{"000", 1, true}, {"010", 1, false}, {"", 1, true}, {"0", -1, true}, {"9", -1, false}};
  for (const auto& c : cases) {
    ZeroLines log;
    EXPECT_EQ(is_zero(my_floatII(c.digits, c.sign, 0)), c.zero) << c.digits;
    const std::string line = std::string("all zeros?? ") + c.digits + "\n";
    EXPECT_EQ(log.lines, DECIMAL_HARNESS && c.zero ? line : "");
  }
  my_floatII failed;  // no digit string at all
  ZeroLines log;
  EXPECT_TRUE(is_zero(failed));
}

TEST(FloatIICompare, EqualityAndOrderingOfWorkedPairs) {
  struct Case {
    my_floatII a, b;
    bool equal, greater;
  } cases[] = {
      {my_floatII("2.25"), my_floatII("2250", 1, 3), true, false},
      {my_floatII("2.25"), my_floatII("-2.25"), false, true},
      {my_floatII("-0"), my_floatII("0"), true, false},
      {my_floatII("0"), my_floatII("-0"), true, true},  // the signs decide
      {my_floatII("0"), my_floatII("0"), true, false},
      {my_floatII("-3"), my_floatII("-2.5"), false, false},
      {my_floatII("-2.5"), my_floatII("-3"), false, true},
      {my_floatII("0.10"), my_floatII("0.1000000000000001"), false, false},
      {my_floatII("-0.00"), my_floatII("-0"), true, false},
      {my_floatII("007"), my_floatII("7.000"), true, false},
  };
  ZeroLines log;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.a.minus ? "-" : "") << c.a.digits << "p" << c.a.point_pos_r
                                    << " vs " << (c.b.minus ? "-" : "") << c.b.digits << "p"
                                    << c.b.point_pos_r);
    quietly([&] {
      EXPECT_EQ(c.a == c.b, c.equal);
      EXPECT_EQ(c.a > c.b, c.greater);
    });
  }
}

// == and > agree with exact comparison, the sign of zero included.
TEST(FloatIICompare, RandomComparisonsAgreeWithExactValues) {
  const unsigned long seed = floatII_test::test_seed() + 2;
  std::cout << "seed " << seed << " (FLOATII_SEED replays)" << std::endl;
  floatII_test::literal_source source(seed);
  ZeroLines log;
  quietly([&] {
    for (int i = 0; i < 3000; ++i) {
      std::string la = source.next(6), lb = source.next(6);
      if (i % 5 == 0) lb = la;  // equal pairs, often in other widths below
      if (i % 10 == 0) lb = lb + (lb.find('.') == std::string::npos ? ".00" : "00");
      SCOPED_TRACE(la + " vs " + lb);
      const my_floatII a(la.c_str()), b(lb.c_str());
      const exact ea(a), eb(b);
      const int cmp = mpq_cmp(ea.q, eb.q);
      EXPECT_EQ(a == b, cmp == 0);
      // A non-negative zero is greater than a negative zero.
      const bool zero_signs = cmp == 0 && mpq_sgn(ea.q) == 0 && !a.minus && b.minus;
      EXPECT_EQ(a > b, cmp > 0 || zero_signs);
    }
  });
}

struct ApproxCase {
  int fx, fy, fd;
  my_floatII value;
  int extra;
  bool minus;
  const char* digits;
  int point_pos_r;
  int kept;
};

TEST(FloatIICompare, ApproxCutsWithoutRounding) {
  const ApproxCase cases[] = {
      // A value of at least one unit of the 10^-m place: cut to m + extra.
      {2, 1, 0, my_floatII("0001234567", 1, 8), 2, false, "000123", 4, 5},
      {0, 0, 0, my_floatII("-1.99999"), 2, true, "199", 2, 3},
      // Smaller values keep their first significant digit and extra more.
      {3, 0, 1, my_floatII("00000012345", -1, 10), 2, true, "000000123", 8, 9},
      {3, 0, 1, my_floatII("0000000123", 1, 10), 2, false, "0000000123", 10, 0},
      // All zeros beyond the working length: the plain zero.
      {1, 0, 0, my_floatII("-0.0000000"), 2, false, "0", 0, 0},
      // Nothing beyond the working length: unchanged.
      {2, 0, 0, my_floatII("-1.2345"), 2, true, "12345", 4, 0},
      {5, 0, 0, my_floatII("1.2345"), 0, false, "12345", 4, 0},
      {0, 0, 0, my_floatII("12"), 16, false, "12", 0, 0},
  };
  for (const ApproxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value.digits << " p" << c.value.point_pos_r);
    quietly([&] {
      int kept = 99;
      const my_floatII r = floatII_test::approx_kept(c.fx, c.fy, c.fd, c.value, c.extra, &kept);
      EXPECT_EQ(r.minus, c.minus);
      EXPECT_EQ(digits_text(r), c.digits);
      EXPECT_EQ(r.point_pos_r, c.point_pos_r);
      if (DECIMAL_HARNESS) {
        EXPECT_EQ(kept, c.kept);
      }
      EXPECT_NE(r.digits, c.value.digits);
    });
  }
}

// On random values the cut keeps a prefix of the digits, the sign, and the
// value truncated toward zero at the kept point.
TEST(FloatIICompare, RandomApproxIsATruncation) {
  const unsigned long seed = floatII_test::test_seed() + 3;
  std::cout << "seed " << seed << " (FLOATII_SEED replays)" << std::endl;
  floatII_test::literal_source source(seed);
  quietly([&] {
    for (int i = 0; i < 2000; ++i) {
      const std::string literal = source.next(30);
      SCOPED_TRACE(literal);
      const my_floatII v(literal.c_str());
      const int m = source.pick(6), extra = source.pick(8);
      int kept = 0;
      const my_floatII r = floatII_test::approx_kept(m, 0, source.pick(m + 1), v, extra, &kept);
      const exact ev(v), er(r);
      if (mpq_sgn(ev.q) == 0 && v.point_pos_r > m + extra) {
        EXPECT_STREQ(r.digits, "0");
        continue;
      }
      EXPECT_EQ(std::string(v.digits).rfind(r.digits, 0), 0u) << r.digits;
      EXPECT_EQ(r.minus, v.minus);
      EXPECT_LE(r.point_pos_r, v.point_pos_r);
      EXPECT_GE(r.point_pos_r, std::min(v.point_pos_r, m + extra));
      // value - result has the value's sign and is below one unit of the last kept place.
      mpq_t rest, unit;
      mpq_init(rest);
      mpq_init(unit);
      mpq_sub(rest, ev.q, er.q);
      mpq_abs(rest, rest);
      mpz_set_ui(mpq_numref(unit), 1);
      mpz_ui_pow_ui(mpq_denref(unit), 10, static_cast<unsigned long>(r.point_pos_r));
      EXPECT_LT(mpq_cmp(rest, unit), 0);
      if (DECIMAL_HARNESS) {
        EXPECT_EQ(kept, r.point_pos_r == v.point_pos_r ? 0 : r.point_pos_r + 1);
      }
      mpq_clear(rest);
      mpq_clear(unit);
    }
  });
}

#if DECIMAL_HARNESS
TEST(FloatIICompare, HarnessAppendsEachZeroToLogZeroFile) {
  floatII_test::temp_workdir dir;
  quietly([] {
    EXPECT_TRUE(my_floatII("2.25") == my_floatII("2250", 1, 3));
    EXPECT_FALSE(my_floatII("1") == my_floatII("2"));
    EXPECT_TRUE(is_zero(my_floatII("-0.00")));
  });
  EXPECT_EQ(floatII_test::file_text("log_zero.txt"), "all zeros?? 0\nall zeros?? 000\n");
}

TEST(FloatIICompare, UnwritableLogZeroFileChangesNoResult) {
  floatII_test::temp_workdir dir;
  std::filesystem::create_directory("log_zero.txt");  // cannot be opened for appending
  quietly([] {
    EXPECT_TRUE(my_floatII("2.25") == my_floatII("2.250"));
    EXPECT_TRUE(is_zero(my_floatII("0")));
    EXPECT_FALSE(my_floatII("0") > my_floatII("0"));
  });
  EXPECT_TRUE(std::filesystem::is_directory("log_zero.txt"));
}
#endif

}  // namespace
