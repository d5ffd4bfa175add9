#include "precision_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>

#include "report_stats.h"

namespace {

// The value at nearest rank p (percent) of the sorted values.
int rank_value(const std::vector<int>& sorted, int p) {
  std::size_t n = sorted.size();
  std::size_t rank = (static_cast<std::size_t>(p) * n + 99) / 100;
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// Sorts digit counts, which take few distinct values: by counting them.
void sort_counts(std::vector<int>& digits) {
  auto [low, high] = std::minmax_element(digits.begin(), digits.end());
  const int first = *low;
  std::vector<std::size_t> count(static_cast<std::size_t>(*high - first) + 1, 0);
  for (int v : digits) ++count[static_cast<std::size_t>(v - first)];
  auto at = digits.begin();
  for (std::size_t k = 0; k < count.size(); ++k) at = std::fill_n(at, count[k], first + static_cast<int>(k));
}

digits_distribution distribution_of(std::vector<int>& digits) {
  digits_distribution d;
  d.values = static_cast<long>(digits.size());
  if (digits.empty()) return d;
  sort_counts(digits);
  d.exact = static_cast<long>(digits.end() - std::lower_bound(digits.begin(), digits.end(), agree_exact));
  d.min = digits.front();
  d.p1 = rank_value(digits, 1);
  d.p10 = rank_value(digits, 10);
  d.median = rank_value(digits, 50);
  return d;
}

double median_of(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  std::size_t rank = (v.size() + 1) / 2 - 1;  // nearest rank 50
  std::nth_element(v.begin(), v.begin() + static_cast<long>(rank), v.end());
  return v[rank];
}

constexpr double no_error = -std::numeric_limits<double>::infinity();

// Collects one error of a round, as log10 of its size: its absolute size and,
// where the exact value is not zero, its relative size.
struct error_collector {
  long values = 0;
  double max_abs = no_error, max_rel = no_error;
  std::vector<double> rel;
  void add_log(double error_lg, double exact) {
    ++values;
    max_abs = std::max(max_abs, error_lg);
    if (exact != 0.0) {
      double r = error_lg - std::log10(std::fabs(exact));
      max_rel = std::max(max_rel, r);
      rel.push_back(r);
    }
  }
  error_sizes sizes() {
    return {values, max_abs, max_rel, median_of(rel)};
  }
};

round_place place_of(const round_detail& d) { return {d.i, d.j, d.round, d.line}; }

// Closer call first; equal ones in the order of the log.
bool closer(const escape_call& a, const escape_call& b) {
  return a.ratio < b.ratio || (a.ratio == b.ratio && a.at.line < b.at.line);
}

// The digits of every round of one format, per round and overall; its fewest
// and its calls.
void format_figures(const std::vector<round_detail>& rounds, int f, format_findings& out) {
  std::array<std::vector<int>, lab::rounds_per_point> per_round;
  std::vector<int> all;
  std::vector<escape_call> calls;  // the closest so far, a heap with the farthest of them on top
  bool first = true;
  for (const round_detail& d : rounds) {
    int digits = d.agree[f];
    if (digits == agree_none) continue;
    per_round[d.round].push_back(digits);
    all.push_back(digits);
    if (first || digits < out.fewest.digits) out.fewest = {place_of(d), digits};
    first = false;
    double error = d.z2_error[f];
    double ratio = error == 0.0 ? std::numeric_limits<double>::infinity() : std::fabs(d.margin / error);
    ++out.calls[call_class(ratio)];
    if (calls.size() < closest_kept || ratio < calls.front().ratio) {
      calls.push_back({place_of(d), d.margin, error, ratio});
      std::push_heap(calls.begin(), calls.end(), closer);
      if (calls.size() > closest_kept) {
        std::pop_heap(calls.begin(), calls.end(), closer);
        calls.pop_back();
      }
    }
  }
  for (int r = 0; r < lab::rounds_per_point; ++r) out.by_round[r] = distribution_of(per_round[r]);
  out.digits = distribution_of(all);
  std::sort_heap(calls.begin(), calls.end(), closer);
  out.closest = std::move(calls);
}

void wrong_escapes(const std::vector<point_record>& points, int f, format_findings& out) {
  for (const point_record& p : points) {
    if (p.format_escape_round[f] != p.escape_round) {
      out.wrong.push_back({p.i, p.j, p.escape_round, p.format_escape_round[f], p.line});
    }
  }
}

// Each point's fewest double digits over its rounds, the worst points first
// (in walk order among equals, as the headline's).
std::vector<worst_point> worst_points(const std::vector<round_detail>& rounds) {
  std::vector<worst_point> per_point;
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    const round_detail& d = rounds[n];
    int digits = d.agree[format_double];
    if (digits == agree_none) continue;
    bool same_point = !per_point.empty() && per_point.back().at.i == d.i && per_point.back().at.j == d.j;
    if (!same_point) per_point.push_back({place_of(d), digits});
    else if (digits < per_point.back().digits) per_point.back() = {place_of(d), digits};
  }
  std::size_t kept = std::min(worst_kept, per_point.size());
  std::stable_sort(per_point.begin(), per_point.end(),
                   [](const worst_point& a, const worst_point& b) { return a.digits < b.digits; });
  per_point.resize(kept);
  return per_point;
}

// log10 of an error's size; no_error for none.
double log_size(double error) { return error == 0.0 ? no_error : std::log10(std::fabs(error)); }

// A component of a round: where its figures go, its error as log10 of its size
// and the exact value the error is relative to.
struct component_of {
  error_sizes round_components::*figures;
  double (*error_lg)(const round_detail&);
  double (*exact)(const round_detail&);
};

const component_of components[] = {
    {&round_components::re, [](const round_detail& d) { return log_size(d.re_error); },
     [](const round_detail& d) { return d.re_exact; }},
    {&round_components::im, [](const round_detail& d) { return log_size(d.im_error); },
     [](const round_detail& d) { return d.im_exact; }},
    {&round_components::z2, [](const round_detail& d) { return log_size(d.z2_error[format_double]); },
     [](const round_detail& d) { return d.z2_exact; }},
    {&round_components::approx, [](const round_detail& d) { return d.approx_log10; },
     [](const round_detail& d) { return d.z2_exact; }},
};

// One component's figures per round, over the rounds whose parts were all logged.
void component_figures(const std::vector<round_detail>& rounds, const component_of& component, lab_findings& out) {
  std::array<error_collector, lab::rounds_per_point> c;
  for (const round_detail& d : rounds) {
    if (d.parts_logged) c[d.round].add_log(component.error_lg(d), component.exact(d));
  }
  for (int r = 0; r < lab::rounds_per_point; ++r) out.components[r].*component.figures = c[r].sizes();
}

// A number for a sentence, three significant digits.
std::string short_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

std::string place_text(const round_place& at) {
  return "point (" + std::to_string(at.i) + ", " + std::to_string(at.j) + ") = (" + point_x(at.i) + ", " +
         point_y(at.j) + "), round " + std::to_string(at.round) + " (log.txt line " + std::to_string(at.line) + ")";
}

}  // namespace

std::string size_from_log10(double lg) {
  if (std::isinf(lg)) return "0";
  double e = std::floor(lg);
  double m = std::pow(10.0, lg - e);
  if (m >= 9.995) {
    m /= 10.0;
    e += 1.0;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.2fe%+.0f", m, e);
  return text;
}

int call_class(double ratio) {
  if (std::isinf(ratio)) return call_classes - 1;
  if (ratio < 1.0) return 0;
  int k = static_cast<int>(std::floor(std::log10(ratio)));
  return std::clamp(k, 0, top_call_power) + 1;
}

std::string call_class_label(int c, bool html) {
  auto power = [html](int k) {
    if (k == 0) return std::string("1");
    if (k == 1) return std::string("10");
    return html ? "10<sup>" + std::to_string(k) + "</sup>" : "10^" + std::to_string(k);
  };
  if (c == 0) return "below 1";
  if (c == call_classes - 1) return "exact";
  if (c == call_classes - 2) return power(top_call_power) + " and more";
  return power(c - 1) + " to " + power(c);
}

int lived_minimum(const point_record& p) {
  int lived = std::min(p.escape_round, p.logged_rounds);
  int m = agree_none;
  for (int r = 0; r < lived; ++r) {
    if (p.agree[r] != agree_none && (m == agree_none || p.agree[r] < m)) m = p.agree[r];
  }
  return m;
}

lab_findings analyse_run(const log_summary& log) {
  lab_findings out;
  out.rounds = static_cast<long>(log.rounds.size());
  // Each figure a thread of its own (each writes its own part of `out`); where
  // no thread can be had, the work runs when waited for.
  std::vector<std::future<void>> parts;
  auto beside = [&parts](auto work) { parts.push_back(std::async(std::launch::async | std::launch::deferred, work)); };
  for (int f = 0; f < format_count; ++f) {
    beside([&log, &out, f] {
      format_figures(log.rounds, f, out.formats[f]);
      wrong_escapes(log.points, f, out.formats[f]);
    });
  }
  const std::vector<round_detail>& rounds = log.rounds;
  for (const component_of& c : components) beside([&rounds, &c, &out] { component_figures(rounds, c, out); });
  beside([&] { out.worst = worst_points(rounds); });
  for (const round_detail& d : rounds) {
    int digits = d.agree[format_double];
    if (digits == agree_none) continue;
    ++out.histogram[digits == agree_exact ? top_digit_class + 1 : std::min(digits, top_digit_class)];
  }
  for (auto& part : parts) part.get();
  return out;
}

std::string headline(const lab_findings& f) {
  const format_findings& d = f.formats[format_double];
  if (d.digits.values == 0) return "No round was compared: the run has no complete point.";
  std::string s = "Over " + std::to_string(f.rounds) + " rounds compared, machine double's |z|\u00b2 ";
  if (d.digits.min == agree_exact) {
    s += "equalled the exact value every time. ";
  } else {
    s += "kept at least " + std::to_string(d.digits.min) + " significant digits everywhere, the fewest at " +
         place_text(d.fewest.at) + ". ";
  }
  s += d.wrong.empty() ? "Double never escaped in another round than the exact value. "
                       : "Double escaped in another round than the exact value at " + std::to_string(d.wrong.size()) +
                             " points. ";
  if (!d.closest.empty() && !std::isinf(d.closest.front().ratio)) {
    const escape_call& c = d.closest.front();
    s += "Its closest call: at " + place_text(c.at) + " the exact |z|\u00b2 \u2212 4 = " + short_number(c.margin) +
         " was " + short_number(c.ratio) + " times double's error in |z|\u00b2 (" + short_number(c.error) + ").";
  }
  return s;
}

std::string formats_headline(const lab_findings& f) {
  std::string s = "Beside it:";
  const char* separator = " ";
  for (int k : {format_float, format_long_double, format_binary128}) {
    const format_findings& g = f.formats[k];
    if (g.digits.values == 0) continue;
    s += separator + std::string(format_names[k]) + " kept at least " + agreement_text(g.digits.min) + " digits";
    s += g.wrong.empty() ? ", never escaped in another round"
                         : ", escaped in another round at " + std::to_string(g.wrong.size()) + " points";
    if (k == format_float && !g.closest.empty() && !std::isinf(g.closest.front().ratio)) {
      const escape_call& c = g.closest.front();
      s += " and came closest at point (" + std::to_string(c.at.i) + ", " + std::to_string(c.at.j) + "), round " +
           std::to_string(c.at.round) + ", with a margin " + short_number(c.ratio) + " times its error";
    }
    separator = "; ";
  }
  return s + ".";
}
