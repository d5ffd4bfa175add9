// The maps' pixels: the viewer's round colours, black for never, grey where the
// run computed nothing, the scales fitted to each map's figures, the rings
// round the points where machine double escapes in another round, and the
// extreme points each map marks.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "map_extremes.h"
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

// The distance of two colours in RGB.
double distance(rgb a, rgb b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

TEST(Maps, PrecisionMapsShowEachRoundTheRoundsLivedAndTheSurvivorsOnTheirOwnClasses) {
  std::vector<point_record> points = {point(5, 6, 2, 2, {16, 13, agree_exact}), point(7, 8, 0, 0, {3}),
                                      point(9, 1, 10, 10, {17, 16, 16, 15, 15, 15, 14, 14, 13, 12})};
  // The classes each view holds: a round-0 escape and the escape round
  // itself count for nothing in the rounds lived.
  const struct {
    std::vector<int> views;
    int fewest, most;
  } fits[] = {{{lived_view}, 12, 13}, {{inside_view}, 12, 12}, {{1}, 13, 16}, {round_views(), 3, 17}};
  for (const auto& f : fits) {
    digit_scale s = precision_scale(points, f.views);
    EXPECT_EQ(s.fewest, f.fewest) << f.views.front();
    EXPECT_EQ(s.most, f.most) << f.views.front();
  }
  digit_scale scale{12, 16};
  rgb_image lived = precision_map(points, lived_view, scale), round1 = precision_map(points, 1, scale);
  rgb_image inside = precision_map(points, inside_view, scale);
  EXPECT_EQ(lived.at(5, 6), scale.colour(13));
  EXPECT_EQ(lived.at(7, 8), round_not_logged_colour);
  EXPECT_EQ(lived.at(9, 1), scale.colour(12));
  EXPECT_EQ(inside.at(9, 1), scale.colour(12));
  EXPECT_EQ(inside.at(5, 6), escaping_colour);
  EXPECT_EQ(round1.at(5, 6), scale.colour(13));
  EXPECT_EQ(round1.at(7, 8), round_not_logged_colour);
  EXPECT_EQ(round1.at(9, 9), not_computed_colour);
  EXPECT_EQ(precision_map(points, 2, scale).at(5, 6), exact_colour);
}

TEST(Maps, ScalesFittedToTheDataKeepNeighbouringValuesApart) {
  // Digits 11 to 18 (and more): eight classes, each clearly its own colour,
  // darkest for the fewest; values outside fall into the end classes.
  digit_scale digits = digit_scale::fitted({agree_none, 14, 11, 21, agree_exact, 16});
  EXPECT_EQ(digits.fewest, 11);
  EXPECT_EQ(digits.most, top_digit_class);
  for (int d = 11; d < 18; ++d) EXPECT_GT(distance(digits.colour(d), digits.colour(d + 1)), 30) << d;
  EXPECT_EQ(digits.colour(25), digits.colour(18));
  EXPECT_EQ(digits.colour(3), digits.colour(11));
  // Closest calls from 3e10 to 1e20 with their median at 5e15: the ramp from
  // 10^10 to 10^16, so that 10^10, 10^11 and 10^12 differ at a glance; the
  // safer half and what is below 1 or exact stay off the ramp's fit.
  std::vector<double> calls = {3e10, 2e11, 5e15, 7e15, 1e20, 0.5, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 9e14};
  decade_scale ratio = decade_scale::fitted(calls);
  EXPECT_EQ(ratio.lo, 10);
  EXPECT_EQ(ratio.hi, 16);
  for (double v : {1e10, 1e11}) EXPECT_GT(distance(ratio.colour(v), ratio.colour(v * 10)), 40) << v;
  EXPECT_EQ(ratio.colour(1e20), ratio.colour(1e16));
  // The map: each point's smallest ratio over its rounds on that scale.
  std::vector<point_record> points = {point(1, 1, 10, 10, {15, 15}), point(2, 1, 10, 10, {15}),
                                      point(3, 1, 10, 10, {15})};
  auto round = [](int i, int r, double margin, double error) {
    round_detail d;
    d.i = i, d.j = 1, d.round = r, d.margin = margin;
    d.z2_exact = margin + 4;
    d.agree.fill(15);
    d.z2_error.fill(error);
    return d;
  };
  std::vector<round_detail> rounds = {round(1, 0, -3, 1e-16), round(1, 1, -2e-4, 1e-15), round(2, 0, 1e-3, 0.0),
                                      round(3, 0, -1e-9, 2e-9)};
  std::vector<double> closest = closest_call_ratios(points, rounds);
  EXPECT_DOUBLE_EQ(closest[0], 2e11);
  EXPECT_TRUE(std::isinf(closest[1]));
  EXPECT_DOUBLE_EQ(closest[2], 0.5);
  rgb_image map = closest_call_map(points, rounds);
  EXPECT_EQ(map.at(1, 1), closest_call_scale(closest).colour(2e11));
  EXPECT_EQ(map.at(2, 1), exact_colour);
  EXPECT_EQ(map.at(3, 1), wrong_marker_colour);
}

TEST(Maps, ExtremesAreRankedByTheirFigureWithTiesToTheLargerError) {
  log_summary log;
  // Three points at 11 digits, one at 12: among the ties the larger relative
  // error of |z|² goes first, an equal one keeps walk order.
  const struct {
    int i, digits;
    double error;  // z2_error at z2_exact = 1
  } cases[] = {{10, 12, 4e-13}, {11, 11, 1.5e-12}, {12, 11, 2.2e-12}, {13, 11, 1.5e-12}};
  for (const auto& c : cases) {
    log.points.push_back(point(c.i, 5, 10, 10, {15, c.digits}));
    for (int r = 0; r < 2; ++r) {
      round_detail d;
      d.i = c.i, d.j = 5, d.round = r, d.z2_exact = 1.0, d.margin = -3.0;
      d.agree.fill(static_cast<std::int16_t>(r == 0 ? 15 : c.digits));
      d.z2_error.fill(r == 0 ? 1e-16 : c.error);
      log.rounds.push_back(d);
    }
  }
  std::vector<marked_point> fewest = fewest_digit_points(log, lived_view);
  ASSERT_EQ(fewest.size(), 4u);
  const int order[] = {12, 11, 13, 10};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(fewest[n].i, order[n]) << n;
  EXPECT_EQ(fewest[0].round, 1);
  EXPECT_EQ(fewest[0].figure, "11 digits, relative error 2.2e-12 at round 1");
  // The closest calls: the margin over the error, smallest first.
  std::vector<marked_point> calls = closest_call_points(log);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].i, 12);
  EXPECT_EQ(calls[3].i, 10);
  // No more than ten marks a map.
  for (int i = 20; i < 40; ++i) log.points.push_back(point(i, 5, 10, 10, {15, 14}));
  EXPECT_EQ(fewest_digit_points(log, 1).size(), marked_per_map);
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
