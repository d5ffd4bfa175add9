#pragma once
// What the study page shows, read from a study folder: the parameters from
// study.json, and from points.csv the counts and the maps (one pixel per point,
// or per block of points on grids wider or taller than the largest map).
#include <array>
#include <string>
#include <vector>

#include "png_image.h"

constexpr int study_map_limit = 1000;  // pixels per side at most

struct study_format_view {
  std::string name;
  long long early = 0, late = 0, never = 0, undecided = 0, below_3 = 0, closest_below_1 = 0;
  long long c_share = 0, arithmetic_share = 0;  // wrong points whose own c's truth is / is not the answer
  int first_wrong = -1;                          // the earliest round of a wrong decision, -1 for none
  int first_below_3 = -1, last_below_3 = -1;     // the earliest and latest rounds below 3 correct digits
  rgb_image wrong_map{1, 1, rgb{0, 0, 0}}, below_3_map{1, 1, rgb{0, 0, 0}}, share_map{1, 1, rgb{0, 0, 0}};
  std::vector<int> below_3_rounds;  // per map pixel: the round, -1 never, -2 undecided, -4 no point
  long long wrong() const { return early + late; }
};

struct study_view {
  // From study.json, as written there.
  std::string pitch, center_re, center_im, corner_re, corner_im, stopped;
  int width = 0, height = 0, rounds = 0;
  bool complete = false;
  // From points.csv.
  long long points = 0, escaped = 0, never = 0, undecided = 0;
  int map_width = 1, map_height = 1, block = 1;  // grid points per map pixel, each way
  rgb_image truth_map{1, 1, rgb{0, 0, 0}};
  std::vector<int> truth_rounds;  // per map pixel, as below_3_rounds
  int first_escape = -1, last_escape = -1;  // the range the truth's map colours spread over
  std::vector<study_format_view> formats;
};

// Reads the folder into `view`; false with `error` ("points.csv:12: ...") when
// a file is missing or not what pellinor-study writes.
bool read_study(const std::string& folder, study_view& view, std::string& error);

// Map colours, shared by the maps and their legends.
constexpr rgb study_right_colour{224, 224, 224}, study_early_colour{214, 39, 40}, study_late_colour{31, 119, 180},
    study_never_colour{255, 190, 0}, study_undecided_colour{255, 0, 255}, study_c_colour{255, 127, 14},
    study_arithmetic_colour{148, 103, 189}, study_never_below_colour{255, 255, 255};
// The colour of escape (or digit-loss) round k between rounds first and last,
// on a logarithmic scale.
rgb study_round_colour(int k, int first, int last);
