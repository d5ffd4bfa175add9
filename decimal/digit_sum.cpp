#include "digit_sum.h"

#include <cstdint>
#include <cstring>

#include "my_floatI.h"

namespace {

constexpr std::uint64_t kZeros = 0x3030303030303030ull;   // '0' in every byte
constexpr std::uint64_t kHigh = 0x8080808080808080ull;
constexpr std::uint64_t kPastNine = 0x4646464646464646ull;  // '9' + this has the high bit clear
constexpr std::uint64_t kTenAway = 0xF6F6F6F6F6F6F6F6ull;   // 256 - 10 in every byte

// Eight characters at p, the rightmost in the lowest byte.
std::uint64_t load_columns(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_bswap64(v);
}

void store_columns(char* p, std::uint64_t v) {
  v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

// Whether all eight bytes are '0' to '9'. ASCII bytes first, so that the
// additions below cannot carry from one byte into the next.
bool all_digits(std::uint64_t v) {
  if (v & kHigh) return false;
  return (((v - kZeros) | (v + kPastNine)) & kHigh) == 0;
}

// One column of the digit-by-digit sum.
char add_column(char x, char y, int& carry) {
  int s = char_to_digit(x) + char_to_digit(y) + carry;
  carry = 0;
  if (s >= 10) {
    carry = 1;
    s -= 10;
  }
  return digit_to_char(s);
}

// Eight columns of digits: each byte holds a digit sum plus 256 - 10, so a
// column of 10 or more carries into the next byte by plain binary addition
// and keeps its digit; the others lose the 256 - 10 again.
std::uint64_t add_eight(std::uint64_t x, std::uint64_t y, int& carry) {
  const std::uint64_t sum = (x - kZeros) + (y - kZeros);  // at most 18 per byte
  std::uint64_t biased = 0;
  std::uint64_t with_carry = 0;
  const bool out1 = __builtin_add_overflow(sum, kTenAway, &biased);
  const bool out2 = __builtin_add_overflow(biased, static_cast<std::uint64_t>(carry), &with_carry);
  carry = (out1 || out2) ? 1 : 0;
  const std::uint64_t kept_bias = (with_carry & kHigh) >> 7;  // columns without a carry out
  return with_carry - kept_bias * 0xF6 + kZeros;
}

}  // namespace

int add_digit_columns(const char* a, const char* b, std::size_t w, char* out) {
  int carry = 0;
  std::size_t end = w;
  while (end >= 8) {
    const std::size_t at = end - 8;
    const std::uint64_t x = load_columns(a + at);
    const std::uint64_t y = load_columns(b + at);
    if (all_digits(x) && all_digits(y)) {
      store_columns(out + at, add_eight(x, y, carry));
    } else {
      for (std::size_t k = end; k-- > at;) out[k] = add_column(a[k], b[k], carry);
    }
    end = at;
  }
  while (end-- > 0) out[end] = add_column(a[end], b[end], carry);
  return carry;
}
