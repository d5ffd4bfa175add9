// The log groups of a decimal round, fed directly with chosen values.
#include <string>

#include <gtest/gtest.h>

#include "my_floatI.h"
#include "my_floatII.h"
#include "round_log.h"
#include "test_support.h"

namespace {

TEST(RoundLog, InconsistentPartsAreLoggedAndReported) {
  struct Case {
    round_part part;
    const char* log;
    const char* err;
  } cases[] = {
      {round_part::real,
       "my floatI approx: real_I(len:6): -1.8980, \n"
       "my floatII approx: real_II(len:5): -18981, \n"
       "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n",
       "ERROR: (approx of) real_I and real_II NOT consistent!"},
      {round_part::imaginary,
       "my floatI approx: imaginary_I(len:6): -1.8980, \n"
       "my floatII approx: imaginary_II(len:5): -18981, \n"
       "---ERROR---: imaginary_I_approx and imaginary_II_approx NOT consistent.\n\n",
       "ERROR: (approx of) imaginary_I and imaginary_II NOT consistent!"},
  };
  // The lengths in the expected lines leave out the sign: 1.8980 is six characters with its point,
  // while my_floatII holds the bare digits 18981, so five. The exact value appears in neither
  // expected text.
  my_floatI exact_I("-1.89800"), approx_I("-1.8980");
  // Differs from approx_I by one in the fourth fraction digit, -1.8981 against -1.8980, which is
  // enough to count as inconsistent.
  my_floatII approx_II("-1.8981");
  for (const Case& c : cases) {
    captured_run run = capture_run([&] {
      log_part_comparison(c.part, exact_I, approx_I, approx_II);
      return 0;
    });
    // The whole text is compared, so spacing, line order and the closing blank line are part of
    // what is checked.
    EXPECT_EQ(run.output.log, c.log);
    EXPECT_EQ(run.output.err, c.err);
    // Without a log file the group's lines are lost, the check is not.
    captured_run unlogged = capture_run(
        [&] {
          log_part_comparison(c.part, exact_I, approx_I, approx_II);
          return 0;
        },
        false);
    EXPECT_EQ(unlogged.output.log, "");
    EXPECT_EQ(unlogged.output.err, c.err);
  }
}

// A z2 longer than 200 digits shows its full length and its first 200
// characters; inconsistent truncated values add the error line.
TEST(RoundLog, Z2GroupCutsLongDigitStringsAndReportsInconsistency) {
  std::string long_digits = "7." + std::string(250, '5');  // 252 characters
  // The my_floatI text keeps its point and counts 252 characters; my_floatII drops it, leaving 251
  // digits with 250 behind the point.
  my_floatI z2_I(long_digits.c_str());
  my_floatI z2_I_approx("7.55");
  my_floatII z2_II(long_digits.c_str());
  // Same digits as z2_I_approx with the opposite sign, so the error line here depends on the sign
  // alone.
  my_floatII z2_II_approx("-7.55");
  captured_run run = capture_run([&] {
    log_z2_group(z2_I, z2_I_approx, z2_II, z2_II_approx);
    return 0;
  });
  // Both cuts are 200 characters long but hold different digits: the first spends one on the point
  // and shows 198 fives, the second shows 199. The short approximations appear whole.
  std::string expected = " z2_I(len:252): " + long_digits.substr(0, 200) + "\n" +
                         " z2_I_approx(len:4): 7.55\n" +
                         " z2_II(len:251, point_pos_r:250): " + ("7" + std::string(199, '5')) +
                         "\n" + " z2_II_approx(len:3, point_pos_r:2):-755\n\n" +
                         "---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n";
  EXPECT_EQ(run.output.log, expected);
  EXPECT_EQ(run.output.err, "ERROR: (approx of) z2_I and z2_II NOT consistent!");
  captured_run unlogged = capture_run(
      [&] {
        log_z2_group(z2_I, z2_I_approx, z2_II, z2_II_approx);
        return 0;
      },
      false);
  EXPECT_EQ(unlogged.output.log, "");
  EXPECT_EQ(unlogged.output.err, "ERROR: (approx of) z2_I and z2_II NOT consistent!");
}

}  // namespace
