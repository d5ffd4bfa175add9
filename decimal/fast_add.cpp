// Sums and differences of both decimal types, computed on the aligned digit
// strings in one pass each, with the result widths of the digit-by-digit
// algorithms: the widest integer and fraction of the operands, one more
// integer digit on a final carry, and the positive one-digit zero when the
// signs differ and the magnitudes are equal.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "digit_sum.h"
#include "fast_kernels.h"
#include "fast_operand.h"

namespace {

// Writes v's digits aligned to lint integer and lfrac fraction places (zeros in
// front of the integer digits and behind the fraction digits) into dst.
void align_digits(const fast_operand& v, int lint, int lfrac, char* dst) {
  const int lead = lint - v.int_len;
  std::memset(dst, '0', lead);
  std::memcpy(dst + lead, v.int_digits, v.int_len);
  std::memcpy(dst + lint, v.frac_digits, v.frac_len);
  std::memset(dst + lint + v.frac_len, '0', lfrac - v.frac_len);
}

// The magnitude of a sum: `width` digits in `digits` (after `carry`, which is
// '1' or absent), its sign, or `equal` when it is the equal-magnitude zero.
struct sum_digits {
  const char* digits;
  int width;
  bool carry;
  bool minus;
  bool equal;
};

// Eight digit characters at a time. A chunk is loaded with its least
// significant digit in the lowest byte, and each byte is biased so that a
// decimal carry or borrow is the byte's own overflow: the word's add or
// subtract then carries between digits by itself. Bytes that did borrow
// hold their digit plus 0xF6; they are the bytes with the top bit set, and the
// bias is taken back from them. (Sums go through add_digit_columns, which
// works the same way.)
constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t zeros_text = '0' * ones;

// The chunk of digit characters s[0 .. 8) as digit values, least significant first.
inline std::uint64_t load_digits(const char* s) {
  std::uint64_t v;
  std::memcpy(&v, s, 8);
  return __builtin_bswap64(v) - zeros_text;
}

// Takes the bias back from the bytes that hold it and stores the chunk as text.
inline void store_digits(std::uint64_t v, char* dst) {
  v -= ((v >> 7) & ones) * 0xF6;
  v = __builtin_bswap64(v + zeros_text);
  std::memcpy(dst, &v, 8);
}

// r[0 .. w) = a + b for digit runs of w characters; returns the carry out.
bool add_digit_runs(const char* a, const char* b, int w, char* r) {
  return add_digit_columns(a, b, static_cast<std::size_t>(w), r) != 0;
}

// r[0 .. w) = a - b for digit runs of w characters with a >= b.
void subtract_digit_runs(const char* a, const char* b, int w, char* r) {
  int borrow = 0;
  int k = w;
  for (; k >= 8; k -= 8) {
    const std::uint64_t x = load_digits(a + k - 8);
    const std::uint64_t y = load_digits(b + k - 8) + static_cast<std::uint64_t>(borrow);
    borrow = x < y;
    store_digits(x - y, r + k - 8);
  }
  for (--k; k >= 0; --k) {
    int column = (a[k] - '0') - (b[k] - '0') - borrow;
    borrow = column < 0;
    column += 10 * borrow;
    r[k] = static_cast<char>('0' + column);
  }
}

// Adds a and b aligned to lint + lfrac places. The digits live in per-thread
// scratch and stay valid until the next call on the same thread.
sum_digits add_aligned(const fast_operand& a, const fast_operand& b, int lint, int lfrac) {
  thread_local std::string pa, pb, result;
  const int w = lint + lfrac;
  pa.resize(w + 1);
  pb.resize(w + 1);
  result.resize(w + 1);
  align_digits(a, lint, lfrac, &pa[0]);
  align_digits(b, lint, lfrac, &pb[0]);
  char* r = &result[1];
  sum_digits s{r, w, false, a.minus, false};

  if (a.minus == b.minus) {
    if (add_digit_runs(pa.data(), pb.data(), w, r)) {
      result[0] = '1';
      s.digits = &result[0];
      s.carry = true;
    }
    return s;
  }

  const int order = std::memcmp(pa.data(), pb.data(), w);
  if (order == 0) {
    s.equal = true;
    return s;
  }
  const char* minuend = order > 0 ? pa.data() : pb.data();
  const char* subtrahend = order > 0 ? pb.data() : pa.data();
  s.minus = order > 0 ? a.minus : b.minus;
  subtract_digit_runs(minuend, subtrahend, w, r);
  return s;
}

}  // namespace

void fast_add_I(bool a_minus, const char* a_digits, bool b_minus, const char* b_digits,
                fast_result& out) {
  const fast_operand a = fast_operand_I(a_minus, a_digits);
  const fast_operand b = fast_operand_I(b_minus, b_digits);
  const int lint = std::max(a.int_len, b.int_len);
  const int lfrac = std::max(a.frac_len, b.frac_len);
  const sum_digits s = add_aligned(a, b, lint, lfrac);
  if (s.equal) {
    out.minus = false;
    out.digits.assign("0");
    out.point = -1;
    return;
  }
  const int int_digits = lint + (s.carry ? 1 : 0);
  out.minus = s.minus;
  set_result_I(out, s.digits, int_digits, lfrac);
}

void fast_add_II(bool a_minus, const char* a_digits, int a_point_pos_r, bool b_minus,
                 const char* b_digits, int b_point_pos_r, fast_result& out) {
  const fast_operand a = fast_operand_II(a_minus, a_digits, a_point_pos_r);
  const fast_operand b = fast_operand_II(b_minus, b_digits, b_point_pos_r);
  const int lint = std::max(a.int_len, b.int_len);
  const int lfrac = std::max(a.frac_len, b.frac_len);
  const sum_digits s = add_aligned(a, b, lint, lfrac);
  if (s.equal) {
    out.minus = false;
    out.digits.assign("0");
    out.point = 0;
    return;
  }
  out.minus = s.minus;
  out.digits.assign(s.digits, s.width + (s.carry ? 1 : 0));
  out.point = lfrac;
}
