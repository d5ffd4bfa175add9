// The word-based kernels against the digit-by-digit algorithms: every sum,
// difference and product must agree to the byte (sign, digit string, point). The random part
// prints its seed (a fixed one unless FAST_KERNELS_SEED gives another), so that a failure
// replays with the same operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "fast_limbs.h"
#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"
#include "my_floatI_internal.h"
#include "zero_log.h"

namespace {

std::string text_of(bool minus, const char* digits, int point) {
  return std::string(minus ? "-" : "+") + (digits ? digits : "(null)") + " @" + std::to_string(point);
}
std::string text_of(const my_floatI& v) { return text_of(v.minus, v.digits, v.point_pos); }
std::string text_of(const my_floatII& v) { return text_of(v.minus, v.digits, v.point_pos_r); }

my_floatI value_I(bool minus, const std::string& digits) {
  my_floatI v(digits.c_str(), minus ? -1 : 1, static_cast<int>(digits.find('.')));
  return v;
}
my_floatII value_II(bool minus, const std::string& digits, int point_pos_r) {
  return my_floatII(digits.c_str(), minus ? -1 : 1, point_pos_r);
}

// Compares the sum, difference, product and the first one's square of one pair of type I values, kernels
// against digit algorithms; returns false on a mismatch (reported through gtest
// with the operands).
bool same_I(const my_floatI& a, const my_floatI& b) {
  const std::string got[] = {text_of(fast_add(a, b)), text_of(fast_subtract(a, b)),
                             text_of(fast_multiply(a, b)), text_of(fast_multiply(a, a))};
  const std::string want[] = {text_of(literal_add(a, b)), text_of(literal_subtract(a, b)),
                              text_of(literal_multiply(a, b)), text_of(literal_multiply(a, a))};
  const char* const names[] = {"sum", "difference", "product", "square of the first"};
  bool same = true;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(got[k], want[k]) << names[k] << " of " << text_of(a) << " and " << text_of(b);
    same = same && got[k] == want[k];
  }
  return same;
}

// The same for type II (its difference is the sum with the negated operand).
bool same_II(const my_floatII& a, const my_floatII& b) {
  const std::string got[] = {text_of(fast_add(a, b)), text_of(fast_multiply(a, b)),
                             text_of(fast_multiply(a, a))};
  const std::string want[] = {text_of(literal_add(a, b)), text_of(literal_multiply(a, b)),
                              text_of(literal_multiply(a, a))};
  const char* const names[] = {"sum", "product", "square of the first"};
  bool same = true;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(got[k], want[k]) << names[k] << " of " << text_of(a) << " and " << text_of(b);
    same = same && got[k] == want[k];
  }
  return same;
}

// The operators use the kernels only while the trace is off: each test here
// switches it off (a library without the trace has it off anyway) and back.
struct TraceOff {
  TraceOff() { set_decimal_trace(false); }
  ~TraceOff() { set_decimal_trace(true); }
};

// Operands whose shapes exercise every width rule: empty parts, a point with
// nothing behind it, leading and trailing zeros, zeros of both signs, carries.
const char* const shapes_I[] = {"",     ".",     "0",      "00",    "5.",      ".5",
                                "0.0",  "00.50", "9.99",   "12",    "1.25",    "0.10",
                                "999",  "100.001", "0.000", "099",  "4.50",    "0.001",
                                "9",    "99.9",  "10",     "005.0", "0.0009",  "7.000"};
struct shape_II {
  const char* digits;
  int point_pos_r;
};
const shape_II shapes_II[] = {{"", 0},    {"0", 0},   {"00", 1},  {"000", 3}, {"5", 1},
                              {"05", 1},  {"050", 2}, {"999", 2}, {"12", 0},  {"125", 2},
                              {"010", 2}, {"999", 0}, {"100001", 3}, {"0099", 0}, {"450", 2},
                              {"0001", 3}, {"9", 0},  {"999", 1}, {"10", 0},  {"50", 1}};

// Malformed values (from literals with other characters, or from a failed
// allocation: no digits, but a fraction length) give what the digit
// algorithms give.
TEST(FastKernelsTest, MalformedOperandsGiveWhatTheDigitAlgorithmsGive) {
  const TraceOff trace_off;
  for (const char* x : {"1e5", "12.3.4", "-", "9a.5"})
    for (const char* y : {"2.5", "1e5", "0"}) same_I(value_I(false, x), value_I(true, y));
  my_floatII no_digits;
  no_digits.point_pos_r = 3;
  for (const my_floatII& x : {my_floatII("12a", 1, 0), my_floatII("5", 1, 4), no_digits})
    for (const my_floatII& y : {my_floatII("25", -1, 1), my_floatII("0", 1, 0)}) {
      same_II(x, y);
      same_II(y, x);
    }
}

TEST(FastKernelsTest, EveryPairOfSmallShapesMatchesBothTypes) {
  const TraceOff trace_off;
  for (const char* x : shapes_I)
    for (const char* y : shapes_I)
      for (int signs = 0; signs < 4; ++signs)
        if (!same_I(value_I(signs & 1, x), value_I(signs & 2, y))) return;
  for (const shape_II& x : shapes_II)
    for (const shape_II& y : shapes_II)
      for (int signs = 0; signs < 4; ++signs)
        if (!same_II(value_II(signs & 1, x.digits, x.point_pos_r),
                     value_II(signs & 2, y.digits, y.point_pos_r)))
          return;
}

// Random digits in runs: plain random digits, long runs of 0s or of 9s.
class digit_source {
 public:
  explicit digit_source(std::uint64_t seed) : rng_(seed) {}

  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  std::string digits(int n) {
    std::string s;
    const int style = below(8);
    if (style == 0) return std::string(n, '0');
    while (static_cast<int>(s.size()) < n) {
      const int run = 1 + below(n);
      const int kind = below(4);
      for (int k = 0; k < run && static_cast<int>(s.size()) < n; ++k)
        s.push_back(kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + below(10)));
    }
    return s;
  }

  // A length up to max, small lengths (0 included) much more often.
  int length(int max) {
    const int scale = below(4);
    const int cap = scale == 0 ? 2 : scale == 1 ? 8 : scale == 2 ? max / 8 + 1 : max;
    return below(cap + 1);
  }

 private:
  std::mt19937_64 rng_;
};

my_floatI random_I(digit_source& src, int max_len) {
  const int int_len = src.length(max_len), frac_len = src.length(max_len);
  std::string text = src.digits(int_len);
  if (frac_len > 0 || src.below(4) == 0) text += "." + src.digits(frac_len);
  return value_I(src.below(2) == 0, text);
}

my_floatII random_II(digit_source& src, int max_len) {
  const std::string digits = src.digits(src.length(max_len));
  const int point_pos_r = src.below(static_cast<int>(digits.size()) + 1);
  return value_II(src.below(2) == 0, digits, point_pos_r);
}

// FAST_KERNELS_SEED when set, else a fixed seed: every run draws the same operands.
std::uint64_t test_seed() {
  if (const char* s = std::getenv("FAST_KERNELS_SEED")) return std::strtoull(s, nullptr, 10);
  return 20261221;
}

// What the comparisons of a pair answer, with the zero lines they log.
struct comparison_answers {
  std::string answers;
  std::string zero_lines;
};

template <typename Compare>
comparison_answers compare_with_kernels(bool on, Compare compare) {
  comparison_answers a;
  set_word_kernels(on);
  zero_log_capture(&a.zero_lines);
  a.answers = compare();
  zero_log_capture(nullptr);
  set_word_kernels(true);
  return a;
}

// The ordering and the consistency test read from the digits give what the
// arithmetic gives, zero lines included, for every pair of small shapes and
// signs (zeros of both signs, leading and trailing zeros, unequal widths) and
// for malformed values.
TEST(FastKernelsTest, ComparisonsFromDigitsGiveWhatTheArithmeticGives) {
  const TraceOff trace_off;
  std::vector<my_floatI> values_I;
  for (const char* x : shapes_I)
    for (bool minus : {false, true}) values_I.push_back(value_I(minus, x));
  values_I.push_back(my_floatI("1.2.5"));
  values_I.push_back(my_floatI("-4a"));
  std::vector<my_floatII> values_II;
  for (const shape_II& x : shapes_II)
    for (bool minus : {false, true}) values_II.push_back(value_II(minus, x.digits, x.point_pos_r));
  values_II.push_back(my_floatII("12a", 1, 0));
  values_II.push_back(my_floatII("5", 1, 4));
  for (const my_floatI& a : values_I) {
    for (const my_floatI& b : values_I) {
      const auto greater = [&] { return std::string(a > b ? "greater" : "not greater"); };
      EXPECT_EQ(compare_with_kernels(true, greater).answers, compare_with_kernels(false, greater).answers)
          << text_of(a) << " > " << text_of(b);
    }
    for (const my_floatII& b : values_II) {
      const auto consistent = [&] { return std::string(is_consistent(a, b) ? "same" : "differ"); };
      const comparison_answers fast = compare_with_kernels(true, consistent);
      const comparison_answers literal = compare_with_kernels(false, consistent);
      EXPECT_EQ(fast.answers, literal.answers) << text_of(a) << " vs " << text_of(b);
      EXPECT_EQ(fast.zero_lines, literal.zero_lines) << text_of(a) << " vs " << text_of(b);
    }
  }
  for (const my_floatII& a : values_II) {
    for (const my_floatII& b : values_II) {
      const auto greater = [&] { return std::string(a > b ? "greater" : "not greater"); };
      const comparison_answers fast = compare_with_kernels(true, greater);
      const comparison_answers literal = compare_with_kernels(false, greater);
      EXPECT_EQ(fast.answers, literal.answers) << text_of(a) << " > " << text_of(b);
      EXPECT_EQ(fast.zero_lines, literal.zero_lines) << text_of(a) << " > " << text_of(b);
    }
  }
}

// Random operands of many sizes; stops at the first mismatching pair so that a
// failure prints one case with the seed.
TEST(FastKernelsTest, RandomOperandsMatchTheDigitAlgorithms) {
  const TraceOff trace_off;
  const std::uint64_t seed = test_seed();
  std::cout << "FAST_KERNELS_SEED=" << seed << std::endl;
  SCOPED_TRACE("FAST_KERNELS_SEED=" + std::to_string(seed));
  digit_source src(seed);
  struct size_band {
    int max_len;
    int pairs;
  };
  const size_band bands[] = {{12, 30000}, {60, 5000}, {400, 250}, {3000, 6}};
  for (const size_band& band : bands) {
    for (int n = 0; n < band.pairs; ++n) {
      if (!same_I(random_I(src, band.max_len), random_I(src, band.max_len))) return;
      if (!same_II(random_II(src, band.max_len), random_II(src, band.max_len))) return;
    }
  }
}

// Long operands: one long and one short, both long, with carries through 9s,
// and both longer than one column sum may hold (256 limbs), so that the
// product goes in slices.
TEST(FastKernelsTest, LongOperandsMatchTheDigitAlgorithms) {
  const TraceOff trace_off;
  const std::string nines(1500, '9');
  const std::string mixed = "1" + std::string(700, '0') + "37" + std::string(900, '9');
  const std::string beyond = "3" + std::string(2400, '9') + "1" + std::string(2400, '0') + "7";
  same_II(value_II(false, beyond + "5", 2000), value_II(true, beyond + nines, 10));
  same_II(value_II(true, beyond, 40), value_II(true, beyond, 40));
  same_II(value_II(false, nines, 700), value_II(true, nines, 3));
  same_II(value_II(true, mixed, 1000), value_II(false, "0" + mixed, 1600));
  same_II(value_II(false, "7", 0), value_II(false, mixed, 10));
  same_I(value_I(true, nines + "." + mixed), value_I(false, "00" + mixed.substr(0, 40)));
  same_I(value_I(false, "0." + nines), value_I(false, "0." + nines));
}

// all_digits against a character-by-character test: one offending character
// (just outside '0' to '9', a point, a high byte) at every place of runs that
// cover the eight-character steps and their tails.
TEST(FastKernelsTest, AllDigitsFindsEveryOffendingCharacter) {
  const char offenders[] = {'/', ':', '.', ' ', static_cast<char>(0x80), static_cast<char>(0xB0),
                            static_cast<char>(0xFF), 'a'};
  for (std::size_t n = 0; n <= 27; ++n) {
    std::string run(n, '0');
    for (std::size_t k = 0; k < n; ++k) run[k] = static_cast<char>('0' + (k * 7 + n) % 10);
    EXPECT_TRUE(fast_limbs::all_digits(run.data(), n)) << run;
    for (std::size_t at = 0; at < n; ++at) {
      for (char bad : offenders) {
        std::string broken = run;
        broken[at] = bad;
        EXPECT_FALSE(fast_limbs::all_digits(broken.data(), n)) << n << " " << at << " " << int(bad);
      }
    }
  }
}

// The digits of a times b by the digit algorithm (leading zeros dropped).
std::string literal_product_digits(const std::string& a, const std::string& b) {
  const my_floatII p = literal_multiply(value_II(false, a, 0), value_II(false, b, 0));
  const std::string text = p.digits ? p.digits : "";
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? "" : text.substr(first);
}

// The kept products: a sequence with repeats right away, repeats after more
// products than the memo keeps, equal operands in separate strings (a square)
// and swapped operands, each written at two widths, gives the digit
// algorithm's product every time.
TEST(FastKernelsTest, KeptProductsAnswerRepeatsAndEvictions) {
  const TraceOff trace_off;
  digit_source src(7);
  std::vector<std::string> values;
  // Lengths repeat, so that operands of one length differ in their digits only.
  for (int k = 0; k < 12; ++k) values.push_back("1" + src.digits(40 + 150 * (k % 3)));
  std::vector<std::pair<std::size_t, std::size_t>> order;
  for (std::size_t k = 0; k < values.size(); ++k) order.push_back({k, (k + 1) % values.size()});
  for (std::size_t k = 0; k < values.size(); ++k) order.push_back({k, k});
  for (std::size_t k = 0; k < values.size(); ++k) order.push_back({k, (k + 3) % values.size()});
  for (std::size_t k = values.size(); k-- > 0;) order.push_back({(k + 1) % values.size(), k});
  for (int round = 0; round < 2; ++round) {
    for (const auto& pair : order) {
      const std::string a = values[pair.first], b = values[pair.second];
      const std::string want = literal_product_digits(a, b);
      for (std::size_t width : {want.size(), want.size() + 5}) {
        std::size_t n = 0;
        const std::uint64_t* limbs =
            fast_limbs::product_of_digits(a.data(), a.size(), b.data(), b.size(), &n);
        std::string got(width, '?');
        fast_limbs::product_to_digits(limbs, n, &got[0], width);
        EXPECT_EQ(got, std::string(width - want.size(), '0') + want) << a << " * " << b;
      }
    }
  }
}

// Operands that share their length and every digit but one in the middle:
// each product asked for after the others is its own, not a kept one of a
// neighbour, whichever operand (or the square's) differs.
TEST(FastKernelsTest, KeptProductsTellApartOperandsThatDifferInOneDigit) {
  const TraceOff trace_off;
  digit_source src(11);
  const std::string base = "7" + src.digits(79);
  const auto changed = [&base](std::size_t at) {
    std::string v = base;
    v[at] = static_cast<char>('0' + (v[at] - '0' + 5) % 10);
    return v;
  };
  const std::string a = base, a_mid = changed(40), a_late = changed(70);
  const std::pair<const std::string*, const std::string*> order[] = {
      {&a, &a},     {&a, &a_mid},     {&a_mid, &a},      {&a_mid, &a_mid}, {&a, &a_late},
      {&a_late, &a}, {&a_mid, &a_late}, {&a_late, &a_mid}, {&a, &a},
  };
  for (const auto& [x, y] : order) {
    const std::string want = literal_product_digits(*x, *y);
    std::size_t n = 0;
    const std::uint64_t* limbs = fast_limbs::product_of_digits(x->data(), x->size(), y->data(), y->size(), &n);
    std::string got(want.size(), '?');
    fast_limbs::product_to_digits(limbs, n, &got[0], want.size());
    EXPECT_EQ(got, want) << *x << " * " << *y;
  }
}

}  // namespace
