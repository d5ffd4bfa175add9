// The pixel iteration: its log groups, its round count and colour, what a
// disagreement between the decimal types does, and what an unwritable log
// leaves out.
#include <cstring>
#include <string>
#include <vector>

#include "lab_constants.h"
#include "paint_pixel.h"
#include "pixel_iteration.h"
#include "test_seam.h"
#include "viewer_constants.h"
#include "expected_logs.h"
#include "viewer_fixture.h"

namespace {

// Arguments of one pixel as a pass builds them. The pitches are given as
// literals with the digits the pass's arithmetic gives them: 0.0160 at
// 500 x 250 (the default here), 0.02250 at 200 x 200.
struct PixelArgs {
  double x0, y0;
  my_floatI x0I, y0I, delta_I, two_I{"2"}, four_I{"4.0"};
  my_floatII x0II, y0II, delta_II, two_II{"2"}, four_II{"4.0"};

  PixelArgs(double x, double y, const char* xs, const char* ys, const char* pitch = "0.0160")
      : x0(x), y0(y), x0I(xs), y0I(ys), delta_I(pitch), x0II(xs), y0II(ys), delta_II(pitch) {}
};

class PixelIterationTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    view_ = make_view(200, 200);
  }
  void TearDown() override {
    viewer_test_seam::set_real_part_perturbation(nullptr);
    ViewerTest::TearDown();
  }

  int run(int i, int j, const PixelArgs& a) {
    QuietStdout quiet;
    CClientDC dc(view_);
    return test_support::paint_pixel(dc, PixelInput{i, j, a.x0, a.y0, a.x0I, a.y0I, a.x0II, a.y0II, a.delta_I,
                                                     a.delta_II, a.two_I, a.four_I, a.two_II, a.four_II});
  }
  COLORREF pixel(int i, int j) const { return backend_.surface(view_->m_hWnd)->get(i, j); }

  CQuorvaneView* view_ = nullptr;
};

TEST_F(PixelIterationTest, TopLeftCornerEscapesInRoundZeroWithItsLogGroups) {
  EXPECT_EQ(run(0, 0, PixelArgs(-2.25, 2.0, "-2.25", "2.0")), 0);
  EXPECT_EQ(read_file("log.txt"), kTopLeftLog);
  EXPECT_EQ(pixel(0, 0), 0x0087B8DEu);
  EXPECT_EQ(pixel(0, 0), RGB(222, 184, 135));
  EXPECT_TRUE(backend_.message_boxes().empty());
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Lines of log.txt that start with prefix.
std::vector<std::string> lines_starting(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    if (log.compare(at, prefix.size(), prefix) == 0) out.push_back(log.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Pixel (17, 89) of a 200 x 200 pass: inside the set, and its digits grow
// every round.
PixelArgs inside_point() { return PixelArgs(-1.8675, -0.0025, "-1.86750", "-0.00250", "0.02250"); }

TEST_F(PixelIterationTest, PointInsideTheSetRunsTenRoundsAndIsBlack) {
  EXPECT_EQ(run(17, 89, inside_point()), 10);
  EXPECT_EQ(pixel(17, 89), RGB(0, 0, 0));
  const std::string log = read_file("log.txt");
  const auto machine = lines_starting(log, "[machine float(k = ");
  ASSERT_EQ(machine.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(machine[k].rfind("[machine float(k = " + std::to_string(k) + ")]", 0), 0u);
  }
  EXPECT_EQ(lines_starting(log, " z2_II(len:").size(), 10u);
  EXPECT_TRUE(ends_with(log, " Iterate 10 rounds.\n"));
  EXPECT_EQ(log.find("ERROR"), std::string::npos);
  EXPECT_TRUE(backend_.message_boxes().empty());
}

// c = -2: z goes 0, -2, 2, 2, ... and |z|^2 is exactly 4 from round 0 on, in
// all three arithmetics. None of them may count that as an escape: the machine
// z moves on to 2, type I stays consistent with type II, and the pixel runs
// all ten rounds.
TEST_F(PixelIterationTest, SquaredModulusOfExactlyFourDoesNotEscape) {
  EXPECT_EQ(run(25, 100, PixelArgs(-2.0, 0.0, "-2.0", "0.0")), 10);
  EXPECT_EQ(pixel(25, 100), RGB(0, 0, 0));
  EXPECT_TRUE(backend_.message_boxes().empty());
  const auto machine = lines_starting(read_file("log.txt"), "[machine float(k = ");
  ASSERT_EQ(machine.size(), 10u);
  EXPECT_NE(machine[0].find("real:-2.00000000000000000000000000000000,"), std::string::npos);
  EXPECT_NE(machine[0].find("z2:4.00000000000000000000000000000000"), std::string::npos);
  for (int k = 1; k < 10; ++k) {
    EXPECT_NE(machine[k].find("real:2.00000000000000000000000000000000,"), std::string::npos)
        << machine[k];
  }
}

TEST_F(PixelIterationTest, LongSquaredModuliAreLoggedWithFullLengthAndTwoHundredCharacters) {
  run(17, 89, inside_point());
  const std::string log = read_file("log.txt");
  int long_ones = 0;
  for (const std::string& line : lines_starting(log, " z2_I(len:")) {
    const int len = std::atoi(line.c_str() + std::string(" z2_I(len:").size());
    const std::string printed = line.substr(line.find("):") + 3);  // after "):" and the sign mark
    EXPECT_EQ(printed.size(), static_cast<std::size_t>(len < 200 ? len : 200)) << line;
    if (len > 200) ++long_ones;
  }
  EXPECT_GT(long_ones, 0) << "no squared modulus grew past 200 characters";
}

// Makes round 0's my_floatII real part of pixel (0, 0) one unit larger in its
// last digit: -2.25 becomes -2.26.
void perturb_first_real_part(int i, int j, int k, my_floatII& real_II_approx) {
  if (i == 0 && j == 0 && k == 0) {
    const std::size_t last = std::strlen(real_II_approx.digits) - 1;
    real_II_approx.digits[last] = static_cast<char>(real_II_approx.digits[last] + 1);
  }
}

TEST_F(PixelIterationTest, DisagreementShowsItsBoxesAndTheIterationGoesOn) {
  viewer_test_seam::set_real_part_perturbation(&perturb_first_real_part);
  std::vector<std::string> log_when_shown;
  backend_.set_box_handler([&](const platform::HeadlessBackend::RecordedBox&) {
    log_when_shown.push_back(read_file("log.txt"));
    return IDOK;
  });

  EXPECT_EQ(run(0, 0, PixelArgs(-2.25, 2.0, "-2.25", "2.0")), 0);

  std::vector<std::string> texts;
  for (const auto& box : backend_.message_boxes()) {
    texts.push_back(box.text);
    EXPECT_EQ(box.type, MB_OK);
  }
  // The perturbed real part also makes the squared moduli differ.
  EXPECT_EQ(texts, (std::vector<std::string>{"ERROR: (approx of) real_I and real_II NOT consistent!",
                                             "ERROR: (approx of) z2_I and z2_II NOT consistent!"}));
  const std::string log = read_file("log.txt");
  EXPECT_NE(log.find("my floatI approx: real_I(len:4): -2.25, \n"
                     "my floatII approx: real_II(len:3): -226, \n"
                     "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n"
                     "my floatI(==II) approx: imaginary_I_approx(len:3):  2.0, \n"),
            std::string::npos);
  EXPECT_NE(log.find(" z2_II(len:5, point_pos_r:4): 91076\n\n"
                     "---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n"),
            std::string::npos);
  // Each box came after its group's lines were in the file.
  ASSERT_EQ(log_when_shown.size(), 2u);
  EXPECT_TRUE(ends_with(log_when_shown[0],
                        "---ERROR---: real_I_approx and real_II_approx NOT consistent.\n\n"));
  EXPECT_TRUE(ends_with(log_when_shown[1],
                        "---ERROR---: z2_I_approx and z2_II_approx NOT consistent.\n\n"));
  EXPECT_TRUE(ends_with(log, " Iterate 0 rounds.\n"));
}

// Replaces the truncated my_floatII real part of round `replaced_round` by
// `replacement`, so that the two decimal types take different paths.
int replaced_round = -1;
const char* replacement = nullptr;
void replace_real_part(int, int, int k, my_floatII& real_II_approx) {
  if (k == replaced_round) real_II_approx = my_floatII(replacement);
}

// Only type II counts the rounds; a type I z that has escaped stays frozen
// while type II goes on.
TEST_F(PixelIterationTest, RoundsFollowTypeIIAloneAndAnEscapedTypeIStaysFrozen) {
  struct Case {
    const char* what;
    PixelArgs args;
    int round;
    const char* real_II;
    int rounds;
  } cases[] = {
      // Inside the set for type I; type II gets z = 3 + ... in round 2.
      {"type II escapes alone", PixelArgs(-0.5, 0.5, "-0.5", "0.5"), 2, "3", 2},
      // Both would escape in round 0; type II's |z|^2 becomes 0 + 2.0^2 = 4.
      {"type I escapes alone", PixelArgs(-2.25, 2.0, "-2.25", "2.0"), 0, "0", 1},
  };
  viewer_test_seam::set_real_part_perturbation(&replace_real_part);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("log.txt");
    replaced_round = c.round;
    replacement = c.real_II;
    EXPECT_EQ(run(0, 0, c.args), c.rounds);
    EXPECT_EQ(pixel(0, 0), lab::round_colour(c.rounds));
  }
  // In the second case type I repeats round 0 in round 1: its z stayed 0.
  const auto real_I = lines_starting(read_file("log.txt"), "my floatI approx: real_I(");
  EXPECT_EQ(real_I, (std::vector<std::string>(2, "my floatI approx: real_I(len:4): -2.25, ")));
}

TEST_F(PixelIterationTest, UnwritableLogSkipsTheChecksButNotTheColours) {
  // A directory of that name cannot be opened for appending.
  std::filesystem::create_directory("log.txt");
  viewer_test_seam::set_real_part_perturbation(&perturb_first_real_part);

  EXPECT_EQ(run(0, 0, PixelArgs(-2.25, 2.0, "-2.25", "2.0")), 0);
  EXPECT_EQ(run(3, 4, PixelArgs(-0.5, 0.5, "-0.5", "0.5")), 10);
  EXPECT_EQ(pixel(0, 0), 0x0087B8DEu);
  EXPECT_EQ(pixel(3, 4), RGB(0, 0, 0));
  EXPECT_TRUE(backend_.message_boxes().empty());
  EXPECT_TRUE(std::filesystem::is_empty("log.txt"));
}

}  // namespace
