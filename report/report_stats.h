#pragma once
// Figures derived from the points of a run.
#include <array>
#include <string>
#include <vector>

#include "report_data.h"

// Survivors after each round: points whose escape round is later than it.
struct survivor_counts {
  std::array<long, lab::rounds_per_point> exact{};
  std::array<long, lab::rounds_per_point> machine{};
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
std::array<round_agreement, lab::rounds_per_point> agreement_by_round(const std::vector<point_record>& points);

// The points whose machine-double escape round differs from the exact one.
std::vector<point_record> wrong_points(const std::vector<point_record>& points);

// Agreement at the point's last logged round.
int last_agreement(const point_record& p);

// Text of an agreement count: the number, or "exact".
std::string agreement_text(int digits);

// The grid in the complex plane (lab_constants.h), in thousandths:
// Re c = x_min + pitch i, Im c = y_max - pitch j, the pitch being the larger
// of the two per-axis steps.
constexpr long thousandths_of(double v) { return static_cast<long>(v * 1000 + (v < 0 ? -0.5 : 0.5)); }
constexpr long grid_x_min_thousandths = thousandths_of(lab::x_min.value);
constexpr long grid_y_max_thousandths = thousandths_of(lab::y_max.value);
constexpr long grid_x_span_thousandths = thousandths_of(lab::x_max.value) - grid_x_min_thousandths;
constexpr long grid_y_span_thousandths = grid_y_max_thousandths - thousandths_of(lab::y_min.value);
static_assert(grid_x_span_thousandths % lab::grid_width == 0 && grid_y_span_thousandths % lab::grid_height == 0,
              "the report writes every point's coordinates in thousandths");
constexpr long grid_pitch_thousandths = grid_x_span_thousandths / lab::grid_width > grid_y_span_thousandths / lab::grid_height
                                            ? grid_x_span_thousandths / lab::grid_width
                                            : grid_y_span_thousandths / lab::grid_height;

// units / 10^fraction_digits as the shortest exact decimal: no trailing zeros,
// no point when it is whole ("-2.25", "0.016", "2").
std::string short_decimal(long units, int fraction_digits = 3);

// The point's coordinates as exact decimals with three fraction digits:
// x = -2.25 + 0.016 i, y = 2 - 0.016 j.
std::string point_x(int i);
std::string point_y(int j);

// Names of the twelve length series, as growth.csv heads them.
extern const char* const length_series_names[length_series];
