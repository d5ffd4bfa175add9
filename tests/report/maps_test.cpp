// The maps' pixels: the viewer's round colours, black for never, grey where the
// run computed nothing, the agreement colours, and the rings round the points
// where machine double escapes in another round.
#include <gtest/gtest.h>

#include "maps.h"
#include "palette.h"
#include "report_stats.h"

namespace {

point_record point(int i, int j, int escape, int machine, std::initializer_list<int> agree) {
  point_record p;
  p.i = i;
  p.j = j;
  p.escape_round = escape;
  p.machine_escape_round = machine;
  p.format_escape_round.fill(static_cast<std::int8_t>(machine));
  p.agree.fill(agree_none);
  int r = 0;
  for (int a : agree) p.agree[r++] = static_cast<std::int16_t>(a);
  p.logged_rounds = r;
  return p;
}

TEST(Maps, EscapeMapUsesTheViewersRoundColours) {
  const struct {
    int escape;
    rgb colour;
  } cases[] = {
      {0, {222, 184, 135}}, {1, {0, 255, 255}}, {3, {0, 0, 255}}, {7, {0, 100, 0}}, {9, {233, 150, 122}},
      {10, {0, 0, 0}},
  };
  std::vector<point_record> points;
  for (const auto& c : cases) points.push_back(point(100 + c.escape, 20, c.escape, c.escape, {15}));
  rgb_image image = escape_map(points);
  ASSERT_EQ(image.width, 500);
  ASSERT_EQ(image.height, 250);
  for (const auto& c : cases) EXPECT_EQ(image.at(100 + c.escape, 20), c.colour) << "round " << c.escape;
  EXPECT_EQ(image.at(0, 0), not_computed_colour);
}

TEST(Maps, PrecisionMapsShowEachRoundTheRoundsLivedAndTheSurvivors) {
  std::vector<point_record> points = {point(5, 6, 2, 2, {16, 13, agree_exact}), point(7, 8, 0, 0, {3}),
                                      point(9, 1, 10, 10, {17, 16, 16, 15, 15, 15, 14, 14, 13, 12})};
  rgb_image lived = lived_precision_map(points), round1 = precision_map(points, 1);
  rgb_image inside = inside_precision_map(points);
  // The fewest digits of the rounds after which z stayed inside: the escape
  // round itself and a round-0 escape count for nothing.
  EXPECT_EQ(lived.at(5, 6), agreement_colour(13));
  EXPECT_EQ(lived.at(7, 8), round_not_logged_colour);
  EXPECT_EQ(lived.at(9, 1), agreement_colour(12));
  EXPECT_EQ(inside.at(9, 1), agreement_colour(12));
  EXPECT_EQ(inside.at(5, 6), escaping_colour);
  EXPECT_EQ(round1.at(5, 6), agreement_colour(13));
  EXPECT_EQ(round1.at(7, 8), round_not_logged_colour);
  EXPECT_EQ(round1.at(9, 9), not_computed_colour);
  // Every class of the scale has a colour of its own.
  for (int d = 0; d < top_digit_class; ++d) EXPECT_FALSE(agreement_colour(d) == agreement_colour(d + 1)) << d;
}

TEST(Maps, PointsWhereDoubleIsWrongAreRinged) {
  std::vector<point_record> points = {point(50, 50, 4, 5, {12}), point(60, 60, 3, 3, {14}),
                                      point(0, 0, 10, 9, {11}), point(70, 70, 2, 2, {15})};
  std::vector<point_record> wrong = wrong_points(points);
  ASSERT_EQ(wrong.size(), 2u);
  EXPECT_EQ(wrong[0].i, 50);
  EXPECT_EQ(wrong[1].i, 0);
  rgb_image image = wrong_map(points, format_double);
  EXPECT_EQ(image.at(50, 50), round_colour(4));  // the point keeps its colour inside the ring
  EXPECT_EQ(image.at(52, 50), wrong_marker_colour);
  EXPECT_EQ(image.at(48, 48), wrong_marker_colour);
  EXPECT_EQ(image.at(2, 2), wrong_marker_colour);  // clipped at the corner
  EXPECT_FALSE(image.at(62, 60) == wrong_marker_colour);
}

}  // namespace
