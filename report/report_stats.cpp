/*
 * Reduces the point records to per-round figures and turns digit counts and grid positions into
 * text. The figures are built in passes over the points, with each round's entry indexed by the
 * round number. Coordinates stay whole thousandths until they are printed, so no floating-point
 * rounding reaches the text.
 */
#include "report_stats.h"

#include <algorithm>
#include <cstdio>

survivor_counts count_survivors(const std::vector<point_record>& points) {
  survivor_counts s;
  for (const point_record& p : points) {
    for (int r = 0; r < lab::rounds_per_point; ++r) {
      // A point escaping in round 3 counts for rounds 0 to 2; one that never escapes holds
      // rounds_per_point and so counts for every round.
      if (p.escape_round > r) ++s.exact[r];
      if (p.machine_escape_round > r) ++s.machine[r];
    }
  }
  return s;
}

std::array<round_agreement, lab::rounds_per_point> agreement_by_round(const std::vector<point_record>& points) {
  std::array<round_agreement, lab::rounds_per_point> out{};
  std::array<double, lab::rounds_per_point> sum{};
  for (const point_record& p : points) {
    for (int r = 0; r < p.logged_rounds; ++r) {
      round_agreement& a = out[r];
      int d = p.agree[r];
      ++a.points;
      if (d == agree_exact) {
        ++a.exact;
        continue;
      }
      // Already includes this point, so 1 means the first inexact value: it must replace the
      // initial 0, which would otherwise stay the minimum.
      long counted = a.points - a.exact;
      a.min = counted == 1 ? d : std::min(a.min, d);
      a.max = counted == 1 ? d : std::max(a.max, d);
      sum[r] += d;
    }
  }
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    long counted = out[r].points - out[r].exact;
    out[r].mean = counted > 0 ? sum[r] / static_cast<double>(counted) : 0.0;
  }
  return out;
}

std::vector<point_record> wrong_points(const std::vector<point_record>& points) {
  std::vector<point_record> out;
  std::copy_if(points.begin(), points.end(), std::back_inserter(out),
               [](const point_record& p) { return p.machine_escape_round != p.escape_round; });
  return out;
}

int last_agreement(const point_record& p) { return p.logged_rounds > 0 ? p.agree[p.logged_rounds - 1] : agree_none; }

std::string agreement_text(int digits) {
  if (digits == agree_exact) return "exact";
  // A round that was not logged gives empty text, not -1.
  if (digits == agree_none) return "";
  return std::to_string(digits);
}

namespace {

// n / 1000 as an exact decimal with three fraction digits.
std::string thousandths(long n) {
  char text[32];
  // The sign is printed apart because the quotient can lose it: -250 / 1000 is 0, yet the text
  // must be "-0.250".
  long a = n < 0 ? -n : n;
  std::snprintf(text, sizeof text, "%s%ld.%03ld", n < 0 ? "-" : "", a / 1000, a % 1000);
  return text;
}

}  // namespace

std::string short_decimal(long units, int fraction_digits) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  // Pads so that at least one digit is left before the point: 16 with three fraction digits
  // becomes "0016", then "0.016".
  if (digits.size() <= static_cast<std::size_t>(fraction_digits))
    digits.insert(0, static_cast<std::size_t>(fraction_digits) + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(fraction_digits));
  std::string fraction = digits.substr(whole.size());
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (units < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string point_x(int i) { return thousandths(grid_x_min_thousandths + grid_pitch_thousandths * i); }
// Row 0 is the top edge, so y falls as j grows.
std::string point_y(int j) { return thousandths(grid_y_max_thousandths - grid_pitch_thousandths * j); }

const char* const length_series_names[length_series] = {
    "I_real",         "I_imag",         "I_z2",         "I_approx_real",  "I_approx_imag",
    "I_approx_z2",    "II_real",        "II_imag",      "II_z2",          "II_approx_real",
    "II_approx_imag", "II_approx_z2",
};
