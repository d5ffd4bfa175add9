#include "text_format.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {
// Room given to a line at first: most lines fit; a longer one is formatted a
// second time at its exact size.
constexpr std::size_t kFirstRoom = 512;
}  // namespace

// Formats straight onto the end of the string (growing it as std::string
// grows, so appending stays linear).
void appendf(std::string& out, const char* format, ...) {
  const std::size_t at = out.size();
  const std::size_t room = kFirstRoom;
  out.resize(at + room);
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(&out[at], room, format, args);
  va_end(args);
  if (n < 0) {
    out.resize(at);
  } else if (static_cast<std::size_t>(n) < room) {
    out.resize(at + static_cast<std::size_t>(n));
  } else {
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

void append_piece(std::string& out, int number) {
  char text[12];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, number);
  out.append(text, end.ptr);
}

namespace {

__extension__ typedef unsigned __int128 u128;  // GCC and Clang both have it

constexpr std::uint64_t kTenTo16 = 10000000000000000ull;

// Writes the 16 digits of v (below 10^16), leading zeros included, at out.
void write_16_digits(char* out, std::uint64_t v) {
  for (int k = 15; k >= 0; --k) {
    out[k] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

// |v| * 10^32 rounded to the nearest integer, ties to even, into n; false
// when that does not fit the shortcut (very large or very small v).
bool scaled_by_ten_to_32(double v, u128& n) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);  // |v| = fraction * 2^exponent
  const std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  // |v| * 10^32 = mantissa * 5^32 * 2^(exponent - 53 + 32).
  u128 five_32 = 1;
  for (int k = 0; k < 32; ++k) five_32 *= 5;
  const u128 product = static_cast<u128>(mantissa) * five_32;  // below 2^128
  const int shift = exponent - 53 + 32;
  if (shift >= 0) {
    if (shift >= 128 || (shift > 0 && (product >> (128 - shift)) != 0)) return false;
    n = product << shift;
    return true;
  }
  const int down = -shift;
  if (down >= 127) return false;
  const u128 kept = product >> down;
  const u128 rest = product & ((u128{1} << down) - 1);
  const u128 half = u128{1} << (down - 1);
  n = kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0);
  return true;
}

}  // namespace

// The digits come from the exact product of the double's mantissa with
// 10^32, so they are the ones printf's exact conversion gives.
void append_fixed32(std::string& out, double v) {
  u128 n = 0;
  if (!std::isfinite(v) || (v != 0.0 && !scaled_by_ten_to_32(v, n))) {
    appendf(out, "%.32lf", v);
    return;
  }
  const u128 scale = static_cast<u128>(kTenTo16) * kTenTo16;
  const u128 whole = n / scale;
  const u128 part = n % scale;
  if (std::signbit(v)) out.push_back('-');
  char digits[40];
  char* end = digits + sizeof digits;
  char* at = end;
  u128 w = whole;
  do {
    *--at = static_cast<char>('0' + static_cast<int>(w % 10));
    w /= 10;
  } while (w != 0);
  out.append(at, static_cast<std::size_t>(end - at));
  out.push_back('.');
  char fraction[32];
  write_16_digits(fraction, static_cast<std::uint64_t>(part / kTenTo16));
  write_16_digits(fraction + 16, static_cast<std::uint64_t>(part % kTenTo16));
  out.append(fraction, sizeof fraction);
}
