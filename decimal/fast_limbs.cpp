// Base 10^18 limb arithmetic for the word-based products: conversion from and
// to digit characters and a column-wise (Comba) schoolbook product with 128-bit
// column sums, taken in slices of the shorter operand where its columns would
// hold more products than a sum can.
#include "fast_limbs.h"

#include <cstring>
#include <vector>

namespace fast_limbs {
namespace {

__extension__ typedef unsigned __int128 u128;

// Column sums hold at most this many limb products: 256 * (10^18)^2 plus the
// carry from the column before stays below 2^128.
constexpr std::size_t max_column_terms = 256;

// Splits a 128-bit column sum into its limb (returned) and the carry to the
// next column (in *carry).
inline std::uint64_t split_column(u128 s, u128* carry) {
  const std::uint64_t hi = static_cast<std::uint64_t>(s >> 64);
  const std::uint64_t lo = static_cast<std::uint64_t>(s);
  const std::uint64_t q_hi = hi / base;
  const std::uint64_t r_hi = hi % base;
#if defined(__x86_64__)
  // (r_hi * 2^64 + lo) / base fits in 64 bits because r_hi < base.
  std::uint64_t q_lo, r_lo;
  __asm__("divq %4" : "=a"(q_lo), "=d"(r_lo) : "a"(lo), "d"(r_hi), "rm"(base));
#else
  const u128 rest = (static_cast<u128>(r_hi) << 64) | lo;
  const std::uint64_t q_lo = static_cast<std::uint64_t>(rest / base);
  const std::uint64_t r_lo = static_cast<std::uint64_t>(rest % base);
#endif
  *carry = (static_cast<u128>(q_hi) << 64) | q_lo;
  return r_lo;
}

// r[0 .. 2n) = a * a for n <= max_column_terms: each product of two different
// limbs appears twice in its column, so it is formed once and doubled.
void comba_square(const std::uint64_t* a, std::size_t n, std::uint64_t* r) {
  u128 carry = 0;
  const std::size_t columns = 2 * n - 1;
  for (std::size_t k = 0; k < columns; ++k) {
    const std::size_t i_lo = k >= n ? k - n + 1 : 0;
    u128 s = 0;
    std::size_t i = i_lo, j = k - i_lo;
    for (; i < j; ++i, --j) s += static_cast<u128>(a[i]) * a[j];
    s += s;
    if (i == j) s += static_cast<u128>(a[i]) * a[i];
    r[k] = split_column(s + carry, &carry);
  }
  r[columns] = static_cast<std::uint64_t>(carry);
}

// r[0 .. na + nb) = a * b for nb <= max_column_terms.
void comba(const std::uint64_t* a, std::size_t na, const std::uint64_t* b, std::size_t nb,
           std::uint64_t* r) {
  u128 carry = 0;
  const std::size_t columns = na + nb - 1;
  for (std::size_t k = 0; k < columns; ++k) {
    const std::size_t i_lo = k >= nb ? k - nb + 1 : 0;
    const std::size_t i_hi = k < na ? k : na - 1;
    u128 s = carry;
    for (std::size_t i = i_lo; i <= i_hi; ++i) s += static_cast<u128>(a[i]) * b[k - i];
    r[k] = split_column(s, &carry);
  }
  r[columns] = static_cast<std::uint64_t>(carry);
}

// r[0 .. n] += x[0 .. nx) with carry; returns the carry out of r[n - 1].
std::uint64_t add_into(std::uint64_t* r, std::size_t n, const std::uint64_t* x, std::size_t nx) {
  std::uint64_t carry = 0;
  std::size_t i = 0;
  for (; i < nx; ++i) {
    std::uint64_t v = r[i] + x[i] + carry;
    carry = v >= base;
    r[i] = carry ? v - base : v;
  }
  for (; carry && i < n; ++i) {
    std::uint64_t v = r[i] + 1;
    carry = v >= base;
    r[i] = carry ? 0 : v;
  }
  return carry;
}

void multiply_into(const std::uint64_t* a, std::size_t na, const std::uint64_t* b, std::size_t nb,
                   std::uint64_t* r) {
  if (na < nb) {
    const std::uint64_t* t = a;
    a = b;
    b = t;
    const std::size_t tn = na;
    na = nb;
    nb = tn;
  }
  // From here na >= nb: a column sums at most nb limb products.
  if (nb <= max_column_terms) {
    if (a == b && na == nb)
      comba_square(a, na, r);
    else
      comba(a, na, b, nb, r);
    return;
  }
  // Longer: b in slices short enough for the column sums, each slice's product
  // added in at its place.
  constexpr std::size_t slice = max_column_terms;
  for (std::size_t i = 0; i < na + nb; ++i) r[i] = 0;
  std::vector<std::uint64_t> part(na + slice);
  for (std::size_t off = 0; off < nb; off += slice) {
    const std::size_t len = nb - off < slice ? nb - off : slice;
    comba(a, na, b + off, len, part.data());
    add_into(r + off, na + nb - off, part.data(), na + len);
  }
}

}  // namespace

namespace {

// The value of the 8 digit characters at s, combined pairwise in one word: the
// lanes of two, four and eight digits are formed with one multiply each.
inline std::uint64_t parse_8_digits(const char* s) {
  std::uint64_t v;
  std::memcpy(&v, s, 8);
  v -= 0x3030303030303030ULL;  // little-endian: s[0] in the lowest byte
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
}

std::uint64_t parse_digits(const char* s, std::size_t n) {
  std::uint64_t v = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) v = v * 100000000ULL + parse_8_digits(s + i);
  for (; i < n; ++i) v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
  return v;
}

}  // namespace

void from_digits(const char* s, std::size_t n, std::uint64_t* limbs) {
  std::size_t end = n;
  std::size_t k = 0;
  while (end > 0) {
    const std::size_t begin = end >= digits_per_limb ? end - digits_per_limb : 0;
    limbs[k++] = parse_digits(s + begin, end - begin);
    end = begin;
  }
}

void multiply(const std::uint64_t* a, std::size_t na, const std::uint64_t* b, std::size_t nb,
              std::uint64_t* r) {
  multiply_into(a, na, b, nb, r);
}

std::size_t count_digits(const std::uint64_t* limbs, std::size_t n) {
  while (n > 0 && limbs[n - 1] == 0) --n;
  if (n == 0) return 0;
  std::size_t digits = (n - 1) * digits_per_limb;
  for (std::uint64_t top = limbs[n - 1]; top > 0; top /= 10) ++digits;
  return digits;
}

namespace {

// "00" to "99".
struct digit_pairs {
  char text[200];
  digit_pairs() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
const digit_pairs pairs;

// Writes the 18 digits of a limb (with its leading zeros) at dst.
inline void write_18_digits(std::uint64_t limb, char* dst) {
  std::uint32_t halves[2] = {static_cast<std::uint32_t>(limb / 1000000000u),
                             static_cast<std::uint32_t>(limb % 1000000000u)};
  for (int h = 0; h < 2; ++h) {
    std::uint32_t v = halves[h];
    char* end = dst + 9 * h + 9;
    for (int p = 0; p < 4; ++p) {
      end -= 2;
      std::memcpy(end, pairs.text + 2 * (v % 100), 2);
      v /= 100;
    }
    end[-1] = static_cast<char>('0' + v);
  }
}

}  // namespace

void to_digits(const std::uint64_t* limbs, std::size_t n, char* dst, std::size_t width) {
  std::size_t pos = width;
  std::size_t k = 0;
  for (; k < n && pos >= static_cast<std::size_t>(digits_per_limb); ++k) {
    pos -= digits_per_limb;
    write_18_digits(limbs[k], dst + pos);
  }
  for (; k < n && pos > 0; ++k) {
    // Two 9-digit halves so that the digit loop runs on 32-bit values.
    std::uint32_t halves[2] = {static_cast<std::uint32_t>(limbs[k] % 1000000000u),
                               static_cast<std::uint32_t>(limbs[k] / 1000000000u)};
    for (std::uint32_t v : halves) {
      for (int d = 0; d < 9 && pos > 0; ++d) {
        dst[--pos] = static_cast<char>('0' + v % 10);
        v /= 10;
      }
    }
  }
  while (pos > 0) dst[--pos] = '0';
}

}  // namespace fast_limbs
