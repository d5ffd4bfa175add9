// The frame on its own: the size test and the machine-only walk (the
// walk_extensions defaults), captured in memory.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "frame.h"
#include "output.h"
#include "test_support.h"
#include "walk_config.h"

namespace {

TEST(Frame, UnsupportedSizeIsRefusedBeforeAnythingIsLogged) {
  walk_extensions machine_only;
  walk_config config;
  config.width = 300;
  config.wait_for_key = false;
  captured_run run = capture_run([&] { return run_walk(plan_walk(config), machine_only); });
  EXPECT_EQ(run.code, -1);
  EXPECT_EQ(run.output.out, std::string(banner_text) + "\nwidth and height not supported\n");
  EXPECT_EQ(run.output.log, "");
}

// Without decimal work every point runs ten machine rounds; an escaped machine
// z repeats its line in the later rounds.
TEST(Frame, MachineOnlyPointRunsTenRoundsAndFreezesAnEscapedZ) {
  walk_extensions machine_only;
  walk_config config;
  config.first_column = 22;
  config.end_column = 23;
  config.end_row = 2;
  config.wait_for_key = false;
  captured_run run = capture_run([&] { return run_walk(plan_walk(config), machine_only); });
  ASSERT_EQ(run.code, 0);
  std::vector<std::string> out = split_lines(run.output.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], banner_text);
  EXPECT_EQ(out[1], "(i,j)(22 0)");
  EXPECT_EQ(out[2], "  -- k = 0");
  EXPECT_EQ(out[11], "  -- k = 9");
  EXPECT_EQ(out[12], " Iterate 10 rounds.");
  EXPECT_EQ(out.back(), "Hit any key to exit...");

  std::vector<std::string> log = split_lines(run.output.log);
  // Point (22, 0): c = 22 * 0.016 - 2.25 + 2i in double (x0 lands one unit of
  // the last place away from -1.898) escapes in the machine round 0.
  const std::string round0 =
      "[machine float(k = 0)]real:-1.89800000000000013145040611561853, "
      "imag:2.00000000000000000000000000000000,z2:7.60240399999999993951860233210027";
  ASSERT_GE(log.size(), 12u);
  EXPECT_EQ(log[0], "(i,j)(22 0)");
  EXPECT_EQ(log[1], round0);
  EXPECT_EQ(log[10], "[machine float(k = 9)]" + round0.substr(22));
  EXPECT_EQ(log[11], " Iterate 10 rounds.");
  // Row 1 starts at y0 = 2.0 - 0.016.
  EXPECT_EQ(log[15], "(i,j)(22 1)");
  EXPECT_NE(log[16].find("imag:1.98399999999999998578914528479800,"), std::string::npos) << log[16];
}

}  // namespace
