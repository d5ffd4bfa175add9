// The orbit that replays its cycle against the plain orbit it stands for: every
// round's values and the escape the same bits, in each format, over points that
// settle on cycles (of one, two and three z's, at zero with its sign), settle
// slowly, wander without settling, or escape.
#include <quadmath.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cycling_orbit.h"

namespace {

struct orbit_case {
  double re, im;
  int rounds;
  bool settles;  // on a cycle short enough to replay within the rounds
  const char* what;
};

const orbit_case cases[] = {
    {0, 0, 200, true, "c = 0: z stays 0"},
    {-0.0, -0.0, 200, true, "c = −0 − 0i: signed zeros"},
    {-1, 0, 200, true, "c = −1: the cycle 0, −1"},
    {-0.1225611668766536, 0.7448617666197442, 3000, true, "the rabbit's centre: a cycle of three"},
    {-0.12, 0.72, 3000, true, "inside the rabbit"},
    {0.3, 0.5, 3000, true, "a fixed point turning"},
    {0.24, 0, 5000, true, "near the cusp: slow to settle"},
    {-0.75, 0.01, 3000, false, "the neck: escapes late"},
    {-1.7548776662466927, 0, 3000, false, "the airplane's centre, wandering in float128"},
    {-2, 0, 3000, false, "c = −2: chaos on the real line"},
    {0.5, 0.5, 100, false, "escapes at once"},
};

// Whether two values are the same bits (long double's padding left out).
template <typename T>
bool same_bits(T a, T b) {
  if constexpr (sizeof(T) == 16 && !std::is_same_v<T, __float128>) {
    return std::memcmp(&a, &b, 10) == 0;
  } else {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
}

template <typename T>
void compare(const orbit_case& t, const char* format) {
  SCOPED_TRACE(std::string(t.what) + " in " + format);
  format_orbit<T> plain(static_cast<T>(t.re), static_cast<T>(t.im));
  cycling_orbit<T> cycling(static_cast<T>(t.re), static_cast<T>(t.im));
  for (int k = 0; k < t.rounds; ++k) {
    plain.step();
    cycling.step();
    ASSERT_TRUE(same_bits(plain.re, cycling.re) && same_bits(plain.im, cycling.im) && same_bits(plain.z2, cycling.z2))
        << "round " << k;
    ASSERT_EQ(plain.escape, cycling.escape) << "round " << k;
    ASSERT_EQ(plain.next_round, cycling.next_round);
  }
  if (t.settles) {
    EXPECT_TRUE(cycling.replaying()) << "the cycle is found and read back";
  }
}

TEST(CyclingOrbit, ReplaysTheSameRoundsAsThePlainOrbitInEveryFormat) {
  for (const orbit_case& t : cases) {
    compare<float>(t, "float");
    compare<double>(t, "double");
    compare<long double>(t, "long double");
    compare<__float128>(t, "binary128");
  }
}

}  // namespace
