#pragma once
// Figures derived from the points of a run.
#include <array>
#include <string>
#include <vector>

#include "report_data.h"

// Survivors after each round: points whose escape round is later than it.
struct survivor_counts {
  std::array<long, rounds_per_point> exact{};
  std::array<long, rounds_per_point> machine{};
};
survivor_counts count_survivors(const std::vector<point_record>& points);

// Agreement digits of one round over the points that logged it; exact matches
// are counted apart and left out of the minimum, mean and maximum.
struct round_agreement {
  long points = 0;
  long exact = 0;
  int min = 0, max = 0;
  double mean = 0.0;
};
std::array<round_agreement, rounds_per_point> agreement_by_round(const std::vector<point_record>& points);

// The points whose machine-double escape round differs from the exact one.
std::vector<point_record> wrong_points(const std::vector<point_record>& points);

// Agreement at the point's last logged round.
int last_agreement(const point_record& p);

// Text of an agreement count: the number, or "exact".
std::string agreement_text(int digits);

// The grid in the complex plane, in thousandths: Re c = x_min + pitch i,
// Im c = y_max - pitch j.
constexpr long grid_x_min_thousandths = -2250;
constexpr long grid_y_max_thousandths = 2000;
constexpr long grid_pitch_thousandths = 16;

// The point's coordinates as exact decimals: x = -2.25 + 0.016 i, y = 2 - 0.016 j.
std::string point_x(int i);
std::string point_y(int j);

// Names of the twelve length series, as growth.csv heads them.
extern const char* const length_series_names[length_series];
