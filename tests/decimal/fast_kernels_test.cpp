// The word-based kernels against the digit-by-digit algorithms: every sum,
// difference and product must agree to the byte (sign, digit string, point). The random part
// prints its seed; set FAST_KERNELS_SEED to replay a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "fast_values.h"
#include "my_floatI.h"
#include "my_floatII.h"
#include "my_floatII_internal.h"
#include "my_floatI_internal.h"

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

std::uint64_t test_seed() {
  if (const char* s = std::getenv("FAST_KERNELS_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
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

// Long operands where the limb product splits into Karatsuba halves and
// slices: one long and one short, both long, with carries through 9s.
TEST(FastKernelsTest, LongOperandsMatchTheDigitAlgorithms) {
  const TraceOff trace_off;
  const std::string nines(1500, '9');
  const std::string mixed = "1" + std::string(700, '0') + "37" + std::string(900, '9');
  same_II(value_II(false, nines, 700), value_II(true, nines, 3));
  same_II(value_II(true, mixed, 1000), value_II(false, "0" + mixed, 1600));
  same_II(value_II(false, "7", 0), value_II(false, mixed, 10));
  same_I(value_I(true, nines + "." + mixed), value_I(false, "00" + mixed.substr(0, 40)));
  same_I(value_I(false, "0." + nines), value_I(false, "0." + nines));
}

}  // namespace
