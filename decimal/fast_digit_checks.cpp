// Checks on digit runs for the word-based kernels and their callers: whether a
// run is digits only, and whether a product of two runs is a given run, both
// without building any decimal value.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fast_limbs.h"

namespace fast_limbs {

// Eight characters are tested at a time: with every byte below 0x80, adding
// 0x50 sets a byte's top bit exactly when it is at least '0', and adding 0x46
// exactly when it is above '9', and neither sum carries into the next byte.
bool all_digits(const char* s, std::size_t n) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x80 * ones;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, s + i, 8);
    if ((v & high) != 0 || ((v + 0x50 * ones) & high) != high || ((v + 0x46 * ones) & high) != 0)
      return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(s[i] - '0') > 9) return false;
  return true;
}

namespace {

// Drops the leading zeros of the run s[0 .. n).
void skip_zeros(const char*& s, std::size_t& n) {
  while (n > 0 && *s == '0') {
    ++s;
    --n;
  }
}

}  // namespace

// The product is formed in limbs and written back as digits once, which is
// compared with c; a digit count that differs decides without the writing.
bool product_equals(const char* a, std::size_t na, const char* b, std::size_t nb, const char* c,
                    std::size_t nc, std::size_t zeros) {
  skip_zeros(a, na);
  skip_zeros(b, nb);
  skip_zeros(c, nc);
  if (na == 0 || nb == 0 || nc == 0) return (na == 0 || nb == 0) && nc == 0;
  // The product of an na-digit and an nb-digit number has na + nb - 1 or
  // na + nb digits.
  const std::size_t width = nc + zeros;
  if (width + 1 < na + nb || width > na + nb) return false;

  thread_local std::vector<std::uint64_t> la, lb, lr;
  thread_local std::vector<char> text;
  const std::size_t la_n = limbs_for_digits(na), lb_n = limbs_for_digits(nb);
  la.resize(la_n);
  lb.resize(lb_n);
  lr.resize(la_n + lb_n);
  from_digits(a, na, la.data());
  from_digits(b, nb, lb.data());
  multiply(la.data(), la_n, lb.data(), lb_n, lr.data());
  if (count_digits(lr.data(), lr.size()) != width) return false;
  text.resize(width);
  to_digits(lr.data(), lr.size(), text.data(), width);
  if (std::memcmp(text.data(), c, nc) != 0) return false;
  for (std::size_t k = nc; k < width; ++k)
    if (text[k] != '0') return false;
  return true;
}

}  // namespace fast_limbs
