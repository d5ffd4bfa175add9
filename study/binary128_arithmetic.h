#pragma once
// binary128 multiplication, addition and subtraction rounded to nearest (ties
// to even), computed on the bits for normal operands and results: libgcc's
// software routines give the same values but consult the rounding mode and the
// exception flags on every call, and binary128 is a study's most costly format.
// Anything else (zeros, subnormals, infinities, NaN, a result that is not
// normal) goes to those routines.
#include <quadmath.h>

#include <cstdint>
#include <cstring>

namespace binary128 {

__extension__ typedef unsigned __int128 word;

constexpr int fraction_bits = 112;
constexpr int max_exponent = 0x7fff;
constexpr word one = 1;
constexpr word fraction_mask = (one << fraction_bits) - 1;
constexpr word sign_bit = one << 127;

inline word bits_of(__float128 x) {
  word w;
  std::memcpy(&w, &x, sizeof w);
  return w;
}
inline __float128 value_of(word w) {
  __float128 x;
  std::memcpy(&x, &w, sizeof x);
  return x;
}
inline int exponent_of(word w) { return static_cast<int>((w >> fraction_bits) & max_exponent); }

// The significand `kept` (113 bits, the leading one included) with `rest`
// below it of which `half` is the halfway point, rounded to nearest even, as the
// value of sign and exponent; 0 with *fits false when the exponent leaves the normal range.
inline word round_and_pack(word sign, int exponent, word kept, word rest, word half, bool& fits) {
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  if (kept >> (fraction_bits + 1)) {
    kept >>= 1;
    ++exponent;
  }
  fits = exponent > 0 && exponent < max_exponent;
  return sign | (static_cast<word>(exponent) << fraction_bits) | (kept & fraction_mask);
}

inline __float128 mul(__float128 a, __float128 b) {
  const word x = bits_of(a), y = bits_of(b);
  const int ex = exponent_of(x), ey = exponent_of(y);
  if (ex == 0 || ey == 0 || ex == max_exponent || ey == max_exponent) return a * b;
  const word mx = (x & fraction_mask) | (one << fraction_bits), my = (y & fraction_mask) | (one << fraction_bits);
  // The 226-bit product in two words, from 64-bit halves.
  const word xl = static_cast<std::uint64_t>(mx), xh = mx >> 64, yl = static_cast<std::uint64_t>(my), yh = my >> 64;
  const word ll = xl * yl, mid = xl * yh + xh * yl, hh = xh * yh;
  const word lo = ll + (mid << 64);
  const word hi = hh + (mid >> 64) + (lo < ll ? 1 : 0);
  // The product lies in [2^224, 2^226): its leading one is bit 224 or 225.
  const bool top = (hi >> 97) != 0;
  const int shift = top ? 113 : 112;
  const word kept = (hi << (128 - shift)) | (lo >> shift);
  const word rest = lo & ((one << shift) - 1), half = one << (shift - 1);
  bool fits;
  const word r = round_and_pack((x ^ y) & sign_bit, ex + ey - 16383 + (top ? 1 : 0), kept, rest, half, fits);
  return fits ? value_of(r) : a * b;
}

inline __float128 add(__float128 a, __float128 b) {
  word x = bits_of(a), y = bits_of(b);
  int ex = exponent_of(x), ey = exponent_of(y);
  if (ex == 0 || ey == 0 || ex == max_exponent || ey == max_exponent) return a + b;
  if ((y & ~sign_bit) > (x & ~sign_bit)) {  // |a| ≥ |b| from here on
    const word w = x;
    x = y;
    y = w;
    const int e = ex;
    ex = ey;
    ey = e;
  }
  // Three bits below each significand: guard, round and sticky.
  const word big = ((x & fraction_mask) | (one << fraction_bits)) << 3;
  word small = ((y & fraction_mask) | (one << fraction_bits)) << 3;
  const int d = ex - ey;
  if (d > 116) {
    small = 1;
  } else if (d > 0) {
    const bool sticky = (small & ((one << d) - 1)) != 0;
    small = (small >> d) | (sticky ? 1 : 0);
  }
  word sum;
  int exponent = ex;
  if ((x ^ y) & sign_bit) {
    sum = big - small;
    if (sum == 0) return a + b;  // an exact zero takes its sign from the rounding rule
    // Leading one back to bit 115; a shift of more than one happens only when nothing was shifted out.
    while (!(sum >> 115)) {
      sum <<= 1;
      --exponent;
    }
  } else {
    sum = big + small;
    if (sum >> 116) {
      sum = (sum >> 1) | (sum & 1);
      ++exponent;
    }
  }
  bool fits;
  const word r = round_and_pack(x & sign_bit, exponent, sum >> 3, sum & 7, 4, fits);
  return fits ? value_of(r) : a + b;
}

// a − b is a + (−b), zeros' signs included; a NaN or an infinity is left to libgcc.
inline __float128 sub(__float128 a, __float128 b) {
  const word y = bits_of(b);
  if (exponent_of(y) == max_exponent) return a - b;
  return add(a, value_of(y ^ sign_bit));
}

}  // namespace binary128
