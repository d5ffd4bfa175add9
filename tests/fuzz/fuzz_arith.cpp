// Fuzz target: arithmetic of both decimal types on pairs of values made of digit
// characters, checked against exact GMP rationals.
//
// The input is split at its first blank or newline (else in the middle) into two
// operands. Each becomes a well-formed literal: a leading '+' or '-' is kept, the
// first '.' is kept, every other byte b becomes the digit b % 10; an operand
// without digits gets a "0". For every pair it checks that
//  - sums, differences and products of both types equal the exact result, are
//    well formed and have the widths the arithmetic promises;
//  - == and > agree with the exact comparison (> decides by the sign flags alone
//    when they differ, so +0 > -0);
//  - the conversions keep the number, and is_consistent is true exactly when the
//    two numbers are equal;
//  - approx only truncates: never rounds, never grows, keeps the working length,
//    gives the same number in both types, and (harness build) reports in kept_out
//    what it kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "exact_value.h"
#include "zero_log.h"

namespace {

std::string current_a, current_b;

[[noreturn]] void fail(const char* what, int line) {
  std::fprintf(stderr, "fuzz_arith: %s (line %d) for a=\"%s\" b=\"%s\"\n", what, line,
               current_a.c_str(), current_b.c_str());
  std::abort();
}

#define CHECK(cond)                       \
  do {                                    \
    if (!(cond)) fail(#cond, __LINE__);   \
  } while (0)

std::string to_literal(const std::uint8_t* p, std::size_t n) {
  std::string s;
  bool point = false, digit = false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(p[i]);
    if (i == 0 && (c == '-' || c == '+')) {
      s.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      s.push_back('.');
    } else {
      s.push_back(static_cast<char>('0' + p[i] % 10));
      digit = true;
    }
  }
  if (!digit) s.push_back('0');
  return s;
}

// Expected operator>: different sign flags decide alone, else the exact order.
bool expected_greater(bool a_minus, bool b_minus, const mpq_class& a, const mpq_class& b) {
  if (a_minus != b_minus) return !a_minus;
  return a > b;
}

int max_int(int a, int b) { return a > b ? a : b; }

#if DECIMAL_HARNESS
my_floatII approx_II(int fx, int fy, int fd, const my_floatII& v, int extra, int* kept) {
  return approx(fx, fy, fd, v, extra, kept);
}
#else
my_floatII approx_II(int fx, int fy, int fd, const my_floatII& v, int extra, int* kept) {
  *kept = -1;  // not reported by this build
  return approx(fx, fy, fd, v, extra);
}
#endif

// approx of one exact result in both types, with the operands as the current
// parts and "0.016" as the step, as the programs call it.
void check_approx(const my_floatI& aI, const my_floatI& bI, const my_floatII& aII,
                  const my_floatII& bII, const my_floatI& vI, const my_floatII& vII, int extra) {
  static const my_floatI deltaI("0.016");
  const int m = max_int(max_int(exact::fraction_length(aI), exact::fraction_length(bI)), 3);
  my_floatI rI = approx(aI, bI, deltaI, vI, extra);
  int kept = 0;
  my_floatII rII = approx_II(aII.point_pos_r, bII.point_pos_r, 3, vII, extra, &kept);
  CHECK(exact::well_formed(rI));
  CHECK(exact::well_formed(rII));
  const mpq_class v = exact::of(vII);
  CHECK(exact::is_truncation(v, exact::fraction_length(vI), exact::of(rI),
                             exact::fraction_length(rI), m + extra));
  CHECK(exact::is_truncation(v, vII.point_pos_r, exact::of(rII), rII.point_pos_r, m + extra));
  CHECK(std::strlen(rI.digits) <= std::strlen(vI.digits));
  CHECK(std::strlen(rII.digits) <= std::strlen(vII.digits));
  CHECK(exact::of(rI) == exact::of(rII));
  CHECK(is_consistent(rI, rII));
  if (kept >= 0) {
    // Nothing cut, and a zero turned into "0", report 0.
    const bool cut = std::strlen(rII.digits) < std::strlen(vII.digits) && exact::of(rII) != 0;
    CHECK(kept == (cut ? rII.point_pos_r + 1 : 0));
  }
}

// One operation's results in both types against the exact value.
void check_result(const my_floatI& rI, const my_floatII& rII, const mpq_class& expected) {
  CHECK(exact::well_formed(rI));
  CHECK(exact::well_formed(rII));
  CHECK(exact::of(rI) == expected);
  CHECK(exact::of(rII) == expected);
  CHECK(is_consistent(rI, rII));
}

// Widths of a sum: the wider fraction of the operands (a point exactly when that
// is not 0), except the one-digit "0" of two equal magnitudes of different signs.
void check_sum_shape(const my_floatI& aI, const my_floatI& bI_added, const my_floatI& rI,
                     const my_floatII& aII, const my_floatII& bII_added, const my_floatII& rII,
                     const mpq_class& result) {
  if (aI.minus != bI_added.minus && result == 0) {
    CHECK(std::strcmp(rI.digits, "0") == 0 && rI.point_pos == -1 && !rI.minus);
    CHECK(std::strcmp(rII.digits, "0") == 0 && rII.point_pos_r == 0 && !rII.minus);
    return;
  }
  const int frac = max_int(exact::fraction_length(aI), exact::fraction_length(bI_added));
  CHECK(exact::fraction_length(rI) == frac);
  CHECK((rI.point_pos >= 0) == (frac > 0));
  CHECK(rII.point_pos_r == max_int(aII.point_pos_r, bII_added.point_pos_r));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The viewer build traces every allocation through printf: keep it off the
  // terminal. Error lines go through std::cout and are discarded the same way.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string zero_lines;
  zero_log_capture(&zero_lines);  // the harness build's zero test writes here

  std::size_t split = size / 2;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] == ' ' || data[i] == '\n') {
      split = i;
      break;
    }
  const std::size_t b_start = split < size && (data[split] == ' ' || data[split] == '\n')
                                  ? split + 1 : split;
  current_a = to_literal(data, split);
  current_b = to_literal(data + b_start, size - b_start);
  const mpq_class qa = exact::of_literal(current_a), qb = exact::of_literal(current_b);

  const my_floatI aI(current_a.c_str()), bI(current_b.c_str());
  const my_floatII aII(current_a.c_str()), bII(current_b.c_str());
  CHECK(exact::of(aI) == qa && exact::of(bI) == qb);
  CHECK(exact::of(aII) == qa && exact::of(bII) == qb);

  const my_floatI sumI = aI + bI, diffI = aI - bI, prodI = aI * bI;
  const my_floatII sumII = aII + bII, diffII = aII - bII, prodII = aII * bII;
  check_result(sumI, sumII, qa + qb);
  check_result(diffI, diffII, qa - qb);
  check_result(prodI, prodII, qa * qb);
  check_sum_shape(aI, bI, sumI, aII, bII, sumII, qa + qb);
  check_sum_shape(aI, negate_float(bI), diffI, aII, negate_float(bII), diffII, qa - qb);

  // Product widths: my_floatI's fraction is the left operand's plus the wider
  // one; my_floatII's point_pos_r is the sum of both. A zero product of a
  // negative left operand is the one-digit zero in both types.
  if (qa * qb == 0 && aI.minus) {
    CHECK(std::strcmp(prodI.digits, "0") == 0 && prodI.point_pos == -1);
    CHECK(std::strcmp(prodII.digits, "0") == 0 && prodII.point_pos_r == 0);
  } else {
    CHECK(exact::fraction_length(prodI) ==
          exact::fraction_length(aI) +
              max_int(exact::fraction_length(aI), exact::fraction_length(bI)));
    CHECK(prodII.point_pos_r == aII.point_pos_r + bII.point_pos_r);
  }
  CHECK(prodI.minus == (aI.minus != bI.minus));
  CHECK(prodII.minus == (aII.minus != bII.minus));

  CHECK((aI == bI) == (qa == qb));
  CHECK((aII == bII) == (qa == qb));
  CHECK((aI > bI) == expected_greater(aI.minus, bI.minus, qa, qb));
  CHECK((aII > bII) == expected_greater(aII.minus, bII.minus, qa, qb));
  CHECK((bI > aI) == expected_greater(bI.minus, aI.minus, qb, qa));
  CHECK((bII > aII) == expected_greater(bII.minus, aII.minus, qb, qa));

  const my_floatII aI_as_II(aI);
  const my_floatI bII_as_I(bII);
  CHECK(exact::well_formed(aI_as_II) && exact::of(aI_as_II) == qa);
  CHECK(exact::well_formed(bII_as_I) && exact::of(bII_as_I) == qb);
  CHECK(is_consistent(aI, bII) == (qa == qb));
  CHECK(is_consistent(bI, aII) == (qa == qb));

  // The programs' extra of 16, and a small one that reaches the paths for
  // values below one unit of the working place.
  const int small_extra = size > 0 ? data[0] % 4 : 0;
  for (int extra : {16, small_extra}) {
    check_approx(aI, bI, aII, bII, sumI, sumII, extra);
    check_approx(aI, bI, aII, bII, diffI, diffII, extra);
    check_approx(aI, bI, aII, bII, prodI, prodII, extra);
  }

  zero_log_capture(nullptr);
  return 0;
}
