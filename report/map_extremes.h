#pragma once
// The points a map marks: the ten most extreme of what it shows, each with the
// figure that puts it there.
#include <array>
#include <string>
#include <vector>

#include "report_data.h"

constexpr std::size_t marked_per_map = 10;

struct marked_point {
  int i = 0, j = 0;
  int round = 0;       // the round of the figure
  std::string figure;  // what the map shows there, as the page writes it
};

// The points with the fewest digits in a precision view (see maps.h), in
// order: ties broken by the larger relative error of double's |z|² in the
// round that gives the digits, then by walk order.
std::vector<marked_point> fewest_digit_points(const log_summary& log, int view);

// The points with the smallest closest call of double (margin / error), in
// order; points where double was exact in every round are never marked.
std::vector<marked_point> closest_call_points(const log_summary& log);

// The marks of every map that has them, worked out once for the maps' figures
// and the page.
struct map_marks {
  std::vector<marked_point> lived, inside, closest;               // precision_map, precision_inside, closest_call_map
  std::array<std::vector<marked_point>, lab::rounds_per_point> rounds;  // precision_round_<r>
};

// Every map's marks, each list on a thread of its own.
map_marks all_map_marks(const log_summary& log);
