// The escape of machine c's in complex disks against Arb's balls alone: the
// same rounds wherever the disks decide, an open answer (never a guess) where
// |z|² is exactly 4, and far fewer bits than Arb asks on deep points.
#include <quadmath.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "disk_escape.h"
#include "grid_point.h"
#include "point_study.h"
#include "study_parameters.h"

namespace {

study_parameters study(const std::vector<std::pair<const char*, const char*>>& options) {
  study_parameters p = default_study_parameters();
  for (const auto& [name, value] : options) EXPECT_EQ(apply_study_option(p, name, value), "");
  finish_study_parameters(p);
  return p;
}

// Each point's double c (the format whose own c is asked most), by disks and by Arb alone.
TEST(DiskEscape, AgreesWithArbAloneOnTheDeepStudyAndTheBoundary) {
  struct grid_case {
    study_parameters p;
    int step;  // every step-th column and row
    bool deep;  // Arb's rectangles need many more bits here than the disks
    const char* what;
  };
  const std::vector<grid_case> grids = {
      {study({{"--center", "-0.7436438870371587,0.1318259042053119"}, {"--pitch", "1e-14"}, {"--grid", "500x250"},
              {"--rounds", "3000"}}),
       23, true, "the deep study"},
      {study({{"--corner", "-0.8,0.3"}, {"--pitch", "0.004"}, {"--grid", "40x30"}, {"--rounds", "300"}}), 3, false,
       "a band through the boundary"},
  };
  for (const grid_case& t : grids) {
    int decided = 0, points = 0, pairs_decided = 0;
    long disk_bits_total = 0, arb_bits_total = 0;
    for (int i = 0; i < t.p.width; i += t.step) {
      for (int j = 0; j < t.p.height; j += t.step) {
        const grid_point g = make_grid_point(t.p, i, j);
        SCOPED_TRACE(std::string(t.what) + ", point (" + std::to_string(i) + ", " + std::to_string(j) + ")");
        long disk_bits = 0, arb_bits = 0;
        const int disk = disk_point_escape(g.c64[0], g.c64[1], t.p.rounds, t.p.precision_cap, &disk_bits);
        const int arb = binary_point_escape(g.c64[0], g.c64[1], t.p.rounds, t.p.precision_cap, 64, &arb_bits, false);
        ++points;
        // The pairs of doubles on their own, wherever they decide.
        const int pairs = double_double_disk_escape(g.c64[0], g.c64[1], 0, t.p.rounds);
        if (pairs != disk_open) {
          ++pairs_decided;
          EXPECT_EQ(pairs, arb == round_never ? disk_never : arb) << "pairs of doubles";
        }
        if (disk == disk_open) continue;
        ++decided;
        EXPECT_EQ(disk, arb == round_never ? disk_never : arb);
        disk_bits_total += disk_bits;
        arb_bits_total += arb_bits;
      }
    }
    SCOPED_TRACE(t.what);
    EXPECT_EQ(decided, points) << "every point is decided in disks";
    if (t.deep) {
      EXPECT_LT(disk_bits_total * 3, arb_bits_total) << "the disks take far fewer bits";
      EXPECT_GT(pairs_decided, points * 3 / 4) << "most of them in pairs of doubles";
    }
  }
}

// |z|² exactly 4 in every round (c = −2) or in round 0 (c = 2i): no disk
// decides it, and the answer says so at once rather than doubling to the cap.
TEST(DiskEscape, LeavesAnExactFourOpenAndTight) {
  for (const auto& [re, im] : {std::pair<double, double>{-2, 0}, {0, 2}, {2, 0}}) {
    SCOPED_TRACE(std::to_string(re) + " + " + std::to_string(im) + "i");
    bool tight = false;
    EXPECT_EQ(disk_escape(re, im, 50, 128, &tight), disk_open);
    EXPECT_TRUE(tight);
    EXPECT_EQ(double_double_disk_escape(re, im, 0, 50), disk_open);
    long bits = 0;
    EXPECT_EQ(disk_point_escape(re, im, 50, 16384, &bits), disk_open);
    EXPECT_EQ(bits, 128);
  }
  // Just past the bound the disks decide.
  EXPECT_EQ(disk_escape(2 + __float128(0x1p-60), 0, 50, 128), 0);
  EXPECT_EQ(disk_escape(0, 2 + __float128(0x1p-100), 50, 128), 0);
  EXPECT_EQ(disk_escape(0.25, 0, 500, 128), disk_never) << "c = 1/4, the cusp, converges to 1/2";
  EXPECT_EQ(double_double_disk_escape(2 + __float128(0x1p-80), 0, 0, 50), 0) << "beyond double, within the pairs";
  EXPECT_EQ(double_double_disk_escape(0, 2 - __float128(0x1p-90), 0, 2), 1) << "just inside at round 0";
}

}  // namespace
