// binary128's operations on the bits against libgcc's software routines: the
// same bits for operands of every kind, near ties, exponents far apart and
// cancellations, and for the zeros, subnormals, infinities and NaN passed on.
#include <quadmath.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary128_arithmetic.h"

namespace {

using binary128::word;

std::string hex(__float128 x) {
  char text[64];
  quadmath_snprintf(text, sizeof text, "%.36Qa", x);
  return text;
}

bool same(__float128 a, __float128 b) {
  if (isnanq(a) && isnanq(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Operands drawn to reach every branch: random significands, significands
// with long runs of ones or zeros (ties and carries), exponents near each
// other, far apart, and at the ends of the normal range.
class operands {
 public:
  explicit operands(unsigned seed) : random_(seed) {}
  __float128 next(int base_exponent) {
    const std::uint64_t hi = random_(), lo = random_();
    word fraction = ((static_cast<word>(hi) << 64) | lo) & binary128::fraction_mask;
    switch (random_() % 4) {
      case 0: fraction &= ~((binary128::word(1) << (random_() % 112)) - 1); break;  // trailing zeros
      case 1: fraction |= (binary128::word(1) << (random_() % 112)) - 1; break;     // trailing ones
      default: break;
    }
    const int spread = static_cast<int>(random_() % 4 == 0 ? random_() % 240 : random_() % 4);
    const int exponent = base_exponent + (random_() % 2 ? spread : -spread);
    const word sign = random_() % 2 ? binary128::sign_bit : 0;
    return binary128::value_of(sign | (static_cast<word>(exponent) << 112) | fraction);
  }

 private:
  std::mt19937_64 random_;
};

TEST(Binary128Arithmetic, MatchesLibgccOnNormalOperands) {
  operands draw(20270103);
  for (int base : {16383, 16383 - 60, 16383 + 60, 300, 32766 - 300}) {
    for (int n = 0; n < 300000; ++n) {
      const __float128 a = draw.next(base), b = draw.next(base);
      ASSERT_TRUE(same(binary128::mul(a, b), a * b)) << hex(a) << " * " << hex(b);
      ASSERT_TRUE(same(binary128::add(a, b), a + b)) << hex(a) << " + " << hex(b);
      ASSERT_TRUE(same(binary128::sub(a, b), a - b)) << hex(a) << " - " << hex(b);
    }
  }
}

TEST(Binary128Arithmetic, MatchesLibgccAtTheEdges) {
  const __float128 tiny = binary128::value_of(binary128::word(1) << 112);
  const __float128 huge = binary128::value_of((binary128::word(0x7ffe) << 112) | binary128::fraction_mask);
  const __float128 inf = binary128::value_of(binary128::word(0x7fff) << 112);
  const __float128 epsilon = ldexpq(1, -112);
  const std::vector<__float128> values = {0,     -__float128(0), 1,     -1,    2,      0.5,          tiny,
                                          -tiny, tiny / 3,       huge,  -huge, inf,    -inf,         nanq(""),
                                          1 + epsilon,    1 - epsilon / 2, 3, __float128(1) / 3,
                                          huge / 2,              tiny * 2, sqrtq(huge), sqrtq(tiny)};
  for (__float128 a : values) {
    for (__float128 b : values) {
      EXPECT_TRUE(same(binary128::mul(a, b), a * b)) << hex(a) << " * " << hex(b);
      EXPECT_TRUE(same(binary128::add(a, b), a + b)) << hex(a) << " + " << hex(b);
      EXPECT_TRUE(same(binary128::sub(a, b), a - b)) << hex(a) << " - " << hex(b);
    }
  }
}

}  // namespace
