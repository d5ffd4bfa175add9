#pragma once
// The figures of the errors themselves, beside the agreement digits: rankings
// by the relative error (ties named), errors in units in the last place, the
// split of each error into c's rounding and the arithmetic, and the running
// bound that proves escape decisions without the exact reference.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "report_data.h"

// A place in the log: a point's round.
struct round_place {
  int i = 0, j = 0, round = 0;
  long line = 0;  // the round's "MPFR value of z^2:" line
};

round_place place_of(const round_detail& d);

// The round with the largest value of a figure, and every other round whose
// value equals it exactly (in walk order).
struct ranked_round {
  round_place at;
  double value = 0.0;
  std::vector<round_place> ties;
  bool found = false;
};

// Double's components whose relative error is ranked: |z|², the real part,
// the imaginary part and the whole z (normwise |Δz| / |z|).
enum error_component : int { component_z2, component_re, component_im, component_z, component_count };
extern const char* const component_names[component_count];
// Their names in CSV files: "z2", "re", "im", "z".
extern const char* const component_file_names[component_count];

// A component's relative error in a round, NaN where it has none to rank (its
// exact value is zero, or the round's parts were not logged).
double relative_error(const round_detail& d, int component);

// The agreement digits a relative error leaves: the largest n with
// rel <= 10^-n (to double's precision of rel); 0 when rel >= 1.
int digits_of_relative(double rel);

// One point's round with its largest relative error of double's |z|², and the
// component with the largest relative error in that round.
struct worst_round {
  round_place at;
  double rel = 0.0, error = 0.0, ulps = 0.0;
  int digits = 0;
  int component = component_z2;  // the largest of |z|², Re, Im there
  double component_rel = 0.0;
  std::vector<round_place> ties;  // other points with the same relative error
};

// Classes of log10(|c's part| / |the arithmetic's part|): below -split_span,
// each unit from -split_span to split_span, above it; then "arithmetic exact"
// (all of the error is c's) and "no error".
constexpr int split_span = 6;
constexpr int split_classes = 2 * split_span + 4;
int split_class(double c_part, double arithmetic_part);
std::string split_class_label(int k);

// part / whole as a percentage with one decimal: "77.1 %".
std::string share_text(long part, long whole);

struct split_findings {
  long inexact = 0;     // compared rounds with an error
  long c_larger = 0;    // of them, where |c's part| > |the arithmetic's|
  std::array<long, split_classes> classes{};
};

struct bound_findings {
  long rounds = 0;          // rounds compared
  long certified = 0;       // escape tests with |own margin| > bound
  long violations = 0;      // rounds whose error exceeds the bound: each a bug
  round_place first_violation;
  double max_ratio = 0.0, median_ratio = 0.0, p90_ratio = 0.0;  // |error| / bound over inexact rounds
  round_place max_ratio_at;
  double min_margin_ratio = std::numeric_limits<double>::infinity();  // |own margin| / bound
  round_place min_margin_at;
};

// A format's |z|² errors in its own units in the last place, per round.
struct ulps_round {
  long values = 0;
  double median = 0.0, max = 0.0;
};

struct format_errors {
  split_findings split;
  bound_findings bound;
  std::array<ulps_round, lab::rounds_per_point> ulps{};
  ranked_round largest_ulps;
};

// |error| / ulp of a format's |z|² in a round.
double ulps_of(const round_detail& d, int format);
// The arithmetic's part of a format's |z|² error; NaN without c's part.
double arithmetic_part(const round_detail& d, int format);
// |own margin| / bound, the bound's certainty of the escape test.
double margin_over_bound(const round_detail& d, int format);

// The figures of one format over every round it was compared in.
format_errors error_figures(const std::vector<round_detail>& rounds, int format);

// The round with the largest value of `figure` (NaN values left out), with its ties.
template <typename Figure>
ranked_round largest_round(const std::vector<round_detail>& rounds, Figure figure) {
  ranked_round out;
  for (const round_detail& d : rounds) {
    double v = figure(d);
    if (v != v) continue;
    if (!out.found || v > out.value) {
      out = {place_of(d), v, {}, true};
    } else if (v == out.value) {
      out.ties.push_back(place_of(d));
    }
  }
  return out;
}

// Double's worst points by the relative error of |z|², largest first (walk
// order among equals), each with the points that tie with it.
std::vector<worst_round> worst_by_relative_error(const std::vector<round_detail>& rounds, std::size_t kept);

// Double's figures of one point over its compared rounds, for its row of
// points.csv and its pixel of the maps.
struct point_errors {
  bool compared = false;      // some round of it was compared
  double rel_max = 0.0;       // the largest relative error of |z|²
  int rel_round = 0;          // in this round
  double ulps_max = 0.0;      // the largest error of |z|² in ulps
  // |c's part| / |the arithmetic's part| in the round of rel_max: infinite
  // where the arithmetic was exact, NaN where there was no error.
  double c_to_arithmetic = std::numeric_limits<double>::quiet_NaN();
  double margin_bound_min = std::numeric_limits<double>::infinity();  // smallest |own margin| / bound
};

// Each point's figures, in the order of `points`; rounds holds every point's
// rounds in the same walk order.
std::vector<point_errors> per_point_errors(const std::vector<point_record>& points,
                                           const std::vector<round_detail>& rounds);
