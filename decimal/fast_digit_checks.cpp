// Checks on digit runs for the word-based kernels and their callers: whether a
// run is digits only, and whether a product of two runs is a given run, both
// without building any decimal value.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fast_limbs.h"

namespace fast_limbs {

// Sixteen characters are tested at a time as a vector of bytes (the compiler
// keeps it in one SIMD register): a byte is a digit when its distance above
// '0', taken without sign, is at most 9.
bool all_digits(const char* s, std::size_t n) {
  typedef unsigned char bytes16 __attribute__((vector_size(16)));
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    bytes16 v;
    std::memcpy(&v, s + i, 16);
    const bytes16 above = (v - static_cast<unsigned char>('0')) > static_cast<unsigned char>(9);
    std::uint64_t halves[2];
    std::memcpy(halves, &above, 16);
    if ((halves[0] | halves[1]) != 0) return false;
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
