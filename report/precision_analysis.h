#pragma once
// The researcher's figures of a run: how many digits each machine format kept,
// how close it came to deciding an escape wrongly, how large the errors of each
// component and of the approx cut are, all from the points' round records.
#include <array>
#include <string>
#include <vector>

#include "error_findings.h"
#include "palette.h"
#include "report_data.h"

// Percentiles are nearest-rank: the p-th of n sorted values is the one at
// position ceil(p n / 100) (from 1), so every one is a value that occurred.
// Exact agreement counts as more digits than any other value.
struct digits_distribution {
  long values = 0;
  long exact = 0;
  int min = agree_none, p1 = agree_none, p10 = agree_none, median = agree_none;
};

// The fewest agreement digits of one point over its logged rounds.
struct worst_point {
  round_place at;
  int digits = 0;
};

// One round's escape test seen by a format: the exact margin |z|² - 4 against
// the format's error in |z|². ratio = |margin| / |error| (infinite when the
// format is exact); below 1 the error could cross the threshold.
struct escape_call {
  round_place at;
  double margin = 0.0, error = 0.0, ratio = 0.0;
};

// Classes of log10(ratio): "below 1", then [10^k, 10^(k+1)) for k = 0 to
// top_call_power - 1, then 10^top_call_power and above, then exact (no error at
// all). The top reaches past __float128's 34 digits.
constexpr int top_call_power = 36;
constexpr int call_classes = top_call_power + 3;
int call_class(double ratio);
// The class's range in words: "below 1", "10^3 to 10^4", "exact" (^ as is, or as
// <sup> for the page).
std::string call_class_label(int c, bool html);

// The sizes of one error over a round's points as log10: largest absolute,
// largest and median relative (|error| / |exact|); -infinity for no error.
struct error_sizes {
  long values = 0;
  double max_abs = 0.0, max_rel = 0.0, median_rel = 0.0;
};

// "3.72e-1045" from the log10 of a size; "0" for -infinity.
std::string size_from_log10(double lg);

// Double's errors of the real part, the imaginary part and |z|², and the
// approx cut's error in |z|², for one round.
struct round_components {
  error_sizes re, im, z2, approx;
};

// A point where a format escapes in another round than the exact value.
struct wrong_escape {
  int i = 0, j = 0;
  int exact_round = 0, format_round = 0;
  long line = 0;  // the point's line
};

// Everything said of one format.
struct format_findings {
  digits_distribution digits;               // over every round it was compared
  std::array<digits_distribution, lab::rounds_per_point> by_round{};
  worst_point fewest;                       // its fewest digits and where
  std::vector<escape_call> closest;         // its closest calls, closest first
  std::array<long, call_classes> calls{};   // its escape tests by class
  std::vector<wrong_escape> wrong;          // its wrong escape decisions
};

// How many of the closest calls and worst points are kept.
constexpr std::size_t closest_kept = 10;
constexpr std::size_t worst_kept = 20;

struct lab_findings {
  std::array<format_findings, format_count> formats{};
  std::array<long, top_digit_class + 2> histogram{};               // double: digits 0..top (top and more), exact
  std::array<round_components, lab::rounds_per_point> components{};
  long rounds = 0;                                                 // rounds compared
  long points = 0;                                                 // points compared
  std::array<format_errors, format_count> errors{};                // each format's errors themselves
  std::vector<worst_round> worst_relative;                         // double's, by relative error of |z|²
  std::array<ranked_round, component_count> largest_relative{};    // double's, per component
};

lab_findings analyse_run(const log_summary& log);

// The sentences at the top of the page: their scope, double's largest relative
// errors of |z|², of each part and of z (with their digits and ties), whether it
// decided an escape wrongly, its closest call, which of c's rounding and the
// arithmetic dominates, what its bound certifies; and the other formats in one more.
std::string headline(const lab_findings& f);
std::string formats_headline(const lab_findings& f);

// The point's fewest agreement digits over the rounds it stayed inside
// (|z|² <= 4 after them): agree_none for a point that escapes in round 0.
int lived_minimum(const point_record& p);
