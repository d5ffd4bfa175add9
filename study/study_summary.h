#pragma once
// The counts study.json and the page's headline rest on, added up block by
// block in the order the rows are written, so that they are the same for any
// number of workers.
#include <array>
#include <string>

#include "point_study.h"

struct format_summary {
  long long early = 0, late = 0, never = 0;  // wrong decisions (never: a late one that never escaped)
  long long undecided = 0;                   // points whose truth is undecided
  int first_wrong_round = round_never;       // the earliest round of a wrong decision
  long long below_3 = 0;                     // points that fell below 3 correct digits
  long long closest_below_1 = 0;             // points whose closest call is under 1
  long long own_c_explains = 0;              // wrong points whose own c's truth is the format's answer
  long long wrong() const { return early + late; }
};

struct study_summary {
  long long points = 0, undecided = 0, escaped = 0, never_escaped = 0;
  long long bits_total = 0;
  long max_bits = 0;
  std::array<format_summary, format_count> formats{};

  void add(const point_result& r, const study_parameters& p);
  void add(const study_summary& other);
};

// The summary as the members of a JSON object, indented by `indent`.
std::string summary_json(const study_summary& s, const study_parameters& p, const std::string& indent);
