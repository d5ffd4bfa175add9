/*
 * Reduces the per-round error records to summary figures: quantiles, class counts, bound checks
 * and rankings. Small helpers turn one record into one number, with NaN for a figure that cannot
 * be formed. error_figures gathers one format's figures in a single pass and takes the quantiles
 * at the end, while the two per-point functions look at double only and rely on a point's rounds
 * lying next to each other.
 */
#include "error_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* const component_names[component_count] = {"|z|\u00b2", "Re z", "Im z", "z (normwise)"};
const char* const component_file_names[component_count] = {"z2", "re", "im", "z"};

round_place place_of(const round_detail& d) { return {d.i, d.j, d.round, d.line}; }

namespace {

constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

double ratio_or_nan(double error, double exact) { return exact == 0.0 ? no_value : std::fabs(error / exact); }

// The value at nearest rank p (percent) of v, which it reorders.
double rank_of(std::vector<double>& v, int p) {
  if (v.empty()) return 0.0;
  // The rank is rounded up: 5 values at p = 50 give (250 + 99) / 100 = 3, so index 2 after the
  // next line, whose max keeps p = 0 from wrapping below zero.
  std::size_t rank = (static_cast<std::size_t>(p) * v.size() + 99) / 100;
  rank = std::max<std::size_t>(rank, 1) - 1;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(rank), v.end());
  return v[rank];
}

void count_split(const round_detail& d, int f, split_findings& s) {
  // A zero error has nothing to split, and a NaN part would reach split_class's cast of a
  // logarithm to int.
  if (d.z2_error[f] == 0.0 || std::isnan(d.z2_c_part[f])) return;
  ++s.inexact;
  double arith = arithmetic_part(d, f);
  if (std::fabs(d.z2_c_part[f]) > std::fabs(arith)) ++s.c_larger;
  ++s.classes[split_class(d.z2_c_part[f], arith)];
}

}  // namespace

double relative_error(const round_detail& d, int component) {
  switch (component) {
    case component_z2:
      return ratio_or_nan(d.z2_error[format_double], d.z2_exact);
    case component_re:
      return d.parts_logged ? ratio_or_nan(d.re_error, d.re_exact) : no_value;
    case component_im:
      return d.parts_logged ? ratio_or_nan(d.im_error, d.im_exact) : no_value;
    default:
      return d.parts_logged ? ratio_or_nan(std::hypot(d.re_error, d.im_error), std::hypot(d.re_exact, d.im_exact))
                            : no_value;
  }
}

int digits_of_relative(double rel) {
  if (rel == 0.0) return agree_exact;
  // The negated test also catches NaN, which must not reach the cast below.
  if (!(rel < 1.0)) return 0;
  // For example 0.003 has -log10 = 2.52, so 2 digits.
  return static_cast<int>(std::floor(-std::log10(rel)));
}

int split_class(double c_part, double arithmetic_part) {
  // The zero cases come first, because the quotient below would be zero, infinite or NaN for them.
  if (c_part == 0.0 && arithmetic_part == 0.0) return split_classes - 1;
  if (arithmetic_part == 0.0) return split_classes - 2;
  if (c_part == 0.0) return 0;
  double lg = std::log10(std::fabs(c_part / arithmetic_part));
  if (lg < -split_span) return 0;
  if (lg >= split_span) return split_classes - 3;
  // Logarithms from -6 up to but not including 6 fill classes 1 to 12: a ratio of 50 has lg = 1.70
  // and gets 1 + 6 + 1 = 8.
  return static_cast<int>(std::floor(lg)) + split_span + 1;
}

std::string split_class_label(int k) {
  auto power = [](int e) { return e == 0 ? std::string("1") : "10^" + std::to_string(e); };
  if (k == 0) return "below " + power(-split_span);
  if (k == split_classes - 3) return power(split_span) + " and more";
  if (k == split_classes - 2) return "arithmetic exact";
  if (k == split_classes - 1) return "no error";
  // Undoes split_class's shift: class 8 gives e = 1, labelled "10^1 to 10^2".
  int e = k - split_span - 1;
  return power(e) + " to " + power(e + 1);
}

std::string share_text(long part, long whole) {
  char text[32];
  double share = whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  std::snprintf(text, sizeof text, "%.1f %%", share);
  return text;
}

double ulps_of(const round_detail& d, int format) {
  // The exponent is that of the ulp, so an error of 3 * 2^-52 with exponent -52 gives 3.
  return std::ldexp(std::fabs(d.z2_error[format]), -d.z2_ulp_exponent[format]);
}

double arithmetic_part(const round_detail& d, int format) { return d.z2_error[format] - d.z2_c_part[format]; }

double margin_over_bound(const round_detail& d, int format) {
  return std::fabs(d.own_margin[format]) / d.z2_bound[format];
}

format_errors error_figures(const std::vector<round_detail>& rounds, int f) {
  format_errors out;
  std::array<std::vector<double>, lab::rounds_per_point> ulps;
  std::vector<double> ratios;
  bound_findings& b = out.bound;
  for (const round_detail& d : rounds) {
    if (d.agree[f] == agree_none) continue;
    ulps[d.round].push_back(ulps_of(d, f));
    count_split(d, f, out.split);
    ++b.rounds;
    double error = std::fabs(d.z2_error[f]);
    bool over = error > d.z2_bound[f];
    // A record holds errors and bounds of the real and imaginary parts for double alone, so other
    // formats are tested on |z|² only.
    if (f == format_double) {
      over = over || (d.parts_logged && (std::fabs(d.re_error) > d.re_bound || std::fabs(d.im_error) > d.im_bound));
    }
    // The post-increment lets only the first violation in walk order set the place, while every
    // one is counted.
    if (over && b.violations++ == 0) b.first_violation = place_of(d);
    if (error != 0.0) {
      double r = error / d.z2_bound[f];
      ratios.push_back(r);
      if (r > b.max_ratio) {
        b.max_ratio = r;
        b.max_ratio_at = place_of(d);
      }
    }
    double m = margin_over_bound(d, f);
    if (m > 1.0) ++b.certified;
    if (m < b.min_margin_ratio) {
      b.min_margin_ratio = m;
      b.min_margin_at = place_of(d);
    }
  }
  b.median_ratio = rank_of(ratios, 50);
  b.p90_ratio = rank_of(ratios, 90);
  for (int r = 0; r < lab::rounds_per_point; ++r) {
    out.ulps[r].values = static_cast<long>(ulps[r].size());
    if (ulps[r].empty()) continue;
    out.ulps[r].max = *std::max_element(ulps[r].begin(), ulps[r].end());
    out.ulps[r].median = rank_of(ulps[r], 50);
  }
  // NaN keeps uncompared rounds out, since largest_round skips it.
  out.largest_ulps =
      largest_round(rounds, [f](const round_detail& d) { return d.agree[f] == agree_none ? no_value : ulps_of(d, f); });
  return out;
}

std::vector<worst_round> worst_by_relative_error(const std::vector<round_detail>& rounds, std::size_t kept) {
  std::vector<worst_round> per_point;
  for (const round_detail& d : rounds) {
    if (d.agree[format_double] == agree_none) continue;
    double rel = relative_error(d, component_z2);
    if (std::isnan(rel)) continue;
    // Only the last entry is examined, so a point whose rounds were not consecutive would be
    // entered twice.
    bool same_point = !per_point.empty() && per_point.back().at.i == d.i && per_point.back().at.j == d.j;
    // The strict comparison keeps the earliest of a point's rounds with equal errors.
    if (same_point && !(rel > per_point.back().rel)) continue;
    worst_round w;
    w.at = place_of(d);
    w.rel = rel;
    w.error = d.z2_error[format_double];
    w.ulps = ulps_of(d, format_double);
    w.digits = d.agree[format_double];
    w.component_rel = rel;
    for (int c : {component_re, component_im}) {
      double v = relative_error(d, c);
      // A NaN from parts that were not logged compares false and leaves |z|² as the component.
      if (v > w.component_rel) {
        w.component = c;
        w.component_rel = v;
      }
    }
    if (same_point) per_point.back() = w;
    else per_point.push_back(w);
  }
  std::stable_sort(per_point.begin(), per_point.end(),
                   [](const worst_round& a, const worst_round& b) { return a.rel > b.rel; });
  // Ties: every point of the same relative error as one kept, beyond the kept
  // ones too, is named with the first of them.
  std::vector<worst_round> out;
  for (std::size_t n = 0; n < per_point.size(); ++n) {
    // Sorting has put equal errors side by side, and this test precedes the limit: with kept = 2,
    // errors 5, 5, 3, 3, 1 give two entries with one tie each.
    if (!out.empty() && per_point[n].rel == out.back().rel) {
      out.back().ties.push_back(per_point[n].at);
      continue;
    }
    if (out.size() == kept) break;
    out.push_back(per_point[n]);
  }
  return out;
}

std::vector<point_errors> per_point_errors(const std::vector<point_record>& points,
                                           const std::vector<round_detail>& rounds) {
  std::vector<point_errors> out(points.size());
  std::size_t next = 0;
  for (std::size_t n = 0; n < points.size(); ++n) {
    point_errors& e = out[n];
    // The cursor carries on from point to point, so both lists must share one order; a point
    // without rounds consumes nothing and keeps its defaults.
    for (; next < rounds.size() && rounds[next].i == points[n].i && rounds[next].j == points[n].j; ++next) {
      const round_detail& d = rounds[next];
      if (d.agree[format_double] == agree_none) continue;
      double rel = relative_error(d, component_z2);
      // The first compared round is taken even when its error is 0, so that the round and the
      // ratio get set.
      if (!e.compared || rel > e.rel_max) {
        e.rel_max = rel;
        e.rel_round = d.round;
        double arith = arithmetic_part(d, format_double);
        e.c_to_arithmetic = d.z2_error[format_double] == 0.0 ? no_value
                            : arith == 0.0                   ? std::numeric_limits<double>::infinity()
                                                             : std::fabs(d.z2_c_part[format_double] / arith);
      }
      e.compared = true;
      e.ulps_max = std::max(e.ulps_max, ulps_of(d, format_double));
      e.margin_bound_min = std::min(e.margin_bound_min, margin_over_bound(d, format_double));
    }
  }
  return out;
}
