#include "text_append.h"

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t ten_16 = 10000000000000000ULL;
constexpr u128 ten_32 = static_cast<u128>(ten_16) * ten_16;

// Magnitudes below this keep x * 10^32 below 2^128.
constexpr double direct_limit = 2097152.0;  // 2^21

// A natural number of three 64-bit words, least significant first.
struct wide {
  std::uint64_t w[3];
};

// m * 10^32 for m below 2^53.
wide times_ten_32(std::uint64_t m) {
  const std::uint64_t lo = static_cast<std::uint64_t>(ten_32);
  const std::uint64_t hi = static_cast<std::uint64_t>(ten_32 >> 64);
  const u128 low = static_cast<u128>(m) * lo;
  const u128 high = static_cast<u128>(m) * hi + (low >> 64);
  return wide{{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high),
               static_cast<std::uint64_t>(high >> 64)}};
}

// Bit k of n (0 beyond its words).
bool bit(const wide& n, int k) { return k < 192 && ((n.w[k / 64] >> (k % 64)) & 1) != 0; }

// Whether any bit of n below bit k is set.
bool any_below(const wide& n, int k) {
  for (int word = 0; word < 3 && word * 64 < k; ++word) {
    const int bits = k - word * 64;
    const std::uint64_t mask = bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
    if (n.w[word] & mask) return true;
  }
  return false;
}

// n >> s for s below 192, which must fit in 128 bits.
u128 shifted(const wide& n, int s) {
  const int word = s / 64, bits = s % 64;
  std::uint64_t out[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const int from = word + k;
    if (from >= 3) break;
    std::uint64_t v = n.w[from] >> bits;
    if (bits > 0 && from + 1 < 3) v |= n.w[from + 1] << (64 - bits);
    out[k] = v;
  }
  return (static_cast<u128>(out[1]) << 64) | out[0];
}

// round(m * 2^-s * 10^32), ties to even, for m below 2^53 and s at least 1.
u128 scaled_fraction(std::uint64_t m, int s) {
  if (s >= 192) return 0;  // m * 10^32 < 2^160 <= half a unit
  const wide n = times_ten_32(m);
  u128 q = shifted(n, s);
  const bool half = bit(n, s - 1);
  const bool rest = any_below(n, s - 1);
  if (half && (rest || (q & 1) != 0)) ++q;
  return q;
}

// Appends v as exactly `width` digits, zeros in front.
void append_digits(std::string& out, std::uint64_t v, int width) {
  char text[20];
  for (int k = width - 1; k >= 0; --k) {
    text[k] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(text, static_cast<std::size_t>(width));
}

void append_by_printf(std::string& out, double x) {
  char text[400];
  const int n = std::snprintf(text, sizeof text, "%.32lf", x);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof text) {
    out.append(text, static_cast<std::size_t>(n));
    return;
  }
  std::string big(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
  const int m = std::snprintf(&big[0], big.size(), "%.32lf", x);
  if (m > 0) out.append(big.data(), static_cast<std::size_t>(m));
}

}  // namespace

void append_fixed32(std::string& out, double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const double magnitude = negative ? -x : x;
  if (!(magnitude < direct_limit)) {  // also infinities and NaNs
    append_by_printf(out, x);
    return;
  }
  const int exponent_field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction_bits = bits & ((1ULL << 52) - 1);
  // x = m * 2^-s exactly; below 2^21 the scale s is always positive.
  const std::uint64_t m = exponent_field == 0 ? fraction_bits : fraction_bits | (1ULL << 52);
  const int s = exponent_field == 0 ? 1074 : 1075 - exponent_field;
  const u128 q = scaled_fraction(m, s);
  if (negative) out.push_back('-');
  append_int(out, static_cast<long long>(q / ten_32));  // below 2^21
  out.push_back('.');
  const u128 fraction = q % ten_32;
  append_digits(out, static_cast<std::uint64_t>(fraction / ten_16), 16);
  append_digits(out, static_cast<std::uint64_t>(fraction % ten_16), 16);
}

// Appends format with its arguments as printf would write them. %d, %s and %%
// are put in straight (strings copied into out); at any other conversion what
// was appended is taken back and the whole format goes through vsnprintf, via
// a per-thread scratch buffer that keeps the largest size seen.
void vappendf(std::string& out, const char* format, std::va_list args) {
  const std::size_t start = out.size();
  std::va_list simple;
  va_copy(simple, args);
  const char* text = format;
  const char* p = format;
  for (; *p; ++p) {
    if (*p != '%') continue;
    const char conversion = p[1];
    if (conversion != 'd' && conversion != 's' && conversion != '%') break;
    out.append(text, static_cast<std::size_t>(p - text));
    ++p;
    if (conversion == 'd') {
      append_int(out, va_arg(simple, int));
    } else if (conversion == 's') {
      const char* s = va_arg(simple, const char*);
      out.append(s ? s : "(null)");
    } else {
      out.push_back('%');
    }
    text = p + 1;
  }
  va_end(simple);
  if (!*p) {
    out.append(text, static_cast<std::size_t>(p - text));
    return;
  }
  out.resize(start);
  thread_local std::vector<char> scratch(4096);
  std::va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(scratch.data(), scratch.size(), format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) >= scratch.size()) {
    scratch.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(scratch.data(), scratch.size(), format, args);
  }
  out.append(scratch.data(), static_cast<std::size_t>(n));
}

void append_int(std::string& out, long long n) {
  char digits[24];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

void appendf(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vappendf(out, format, args);
  va_end(args);
}
