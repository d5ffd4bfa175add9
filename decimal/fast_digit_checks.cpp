// The check on digit runs for the word-based kernels and their callers: whether
// a run is digits only, without building any decimal value.
#include <cstdint>
#include <cstring>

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

}  // namespace fast_limbs
